#pragma once
// The workout screen, from the main menu's WORKOUT block: today's levels
// (number, name, family, why each was chosen, a mark once finished today),
// the streak and a calendar of the last four weeks. Play opens the first
// level still to play; the result screen's Next then leads through the
// rest, and after the last the short "workout done" screen shows the
// streak. Back and the back key return to the main menu. Lives in the main
// menu scene like the other menu screens and flickers in and out the same
// way.
#include <string>
#include <vector>

#include "General/TouchableSprite.h"
#include "History/Workout.h"
#include "engine/ColorLayer.h"
#include "engine/Scene.h"

namespace eng {
class Sprite;
class TextLabel;
} // namespace eng

class WorkoutMenu : public eng::Layer {
  public:
    static constexpr int kWeeks = 4;

    // Created on first use and added to the main menu; null while there is
    // no main menu.
    static WorkoutMenu* sharedInstance();
    static eng::RefPtr<WorkoutMenu> create();
    bool init() override;
    ~WorkoutMenu() override;

    // Reads today's workout afresh and brings the screen in.
    static void animateBlocksIn();
    // The short screen after the workout's last level.
    static void showDone();
    void animateBlocksOut(eng::Node* pressed);
    void playPressed(eng::Ref* sender);
    void backPressed(eng::Ref* sender);
    // The phone's back key: Back, when a workout screen shows. False when none does.
    static bool backKeyPressed();
    // Next on the result screen of `level`, once the main menu scene is
    // back: the workout's next level, or the done screen after its last.
    // False when the level was not played from the workout.
    static bool goToNextLevel(int level);
    // Menu in a level, once the main menu scene is back: this screen again
    // when the level was played from the workout. False when it was not.
    static bool backFromLevel(int level);

    // --- what the screen shows (tests read these) ---------------------------------------
    const Workout::Day& day() const { return m_day; }
    bool isShowing() const { return m_showing; }
    bool isShowingDone() const { return m_showing && m_doneMode; }
    TouchableSprite* playButton() const { return m_play; }
    TouchableSprite* backButton() const { return m_back; }
    eng::Node* row(int i) const { return m_rows[i].block; }
    // The number, name, family and reason of row i (0..2), "" for an empty row.
    std::string rowText(int i) const;
    bool markShown(int i) const;
    std::string streakText() const;
    std::string doneStreakText() const;
    // Calendar cells filled as done, and the days they stand for.
    std::vector<int> filledDays() const;

  private:
    struct Row {
        eng::ColorLayer* block = nullptr;
        eng::TextLabel* number = nullptr;
        eng::TextLabel* name = nullptr;
        eng::TextLabel* family = nullptr;
        eng::TextLabel* reason = nullptr;
        // In a row no level fills yet.
        eng::TextLabel* hint = nullptr;
        eng::Sprite* mark = nullptr;
        eng::ColorLayer* markBox = nullptr;
    };
    struct Cell {
        eng::ColorLayer* frame = nullptr;
        eng::ColorLayer* face = nullptr;
        eng::TextLabel* date = nullptr;
        int day = 0;
    };

    void initSceneGraphic();
    void buildDayScreen();
    void buildDoneScreen();
    eng::ColorLayer* block(int col, int row, int cols, int rows, int grey, std::vector<eng::Node*>& group);
    eng::TextLabel* text(eng::Node* parent, const std::string& s, const char* font, float size,
                         eng::Color3 colour, eng::Vec2 at, eng::Vec2 anchor = {0, 0.5f});
    TouchableSprite* button(const std::string& stem, bool frame, eng::Node* on,
                            void (WorkoutMenu::*fn)(eng::Ref*), std::vector<eng::Node*>& group);
    void refresh();
    void blocksIn(bool done);
    void placeBack(bool done);
    std::vector<eng::Node*> elements() const;

    static WorkoutMenu* m_sharedInstance;

    eng::Size m_win;
    float m_left = 0, m_top = 0;
    Workout::Day m_day;
    bool m_showing = false;
    bool m_doneMode = false;

    // The day's screen.
    std::vector<eng::Node*> m_dayGroup;
    eng::TextLabel* m_date = nullptr;
    Row m_rows[Workout::kLevels];
    eng::TextLabel* m_streakNumber = nullptr;
    eng::TextLabel* m_streakWords = nullptr;
    Cell m_cells[kWeeks * 7];
    eng::ColorLayer* m_playBlock = nullptr;
    TouchableSprite* m_play = nullptr;
    eng::TextLabel* m_doneToday = nullptr;

    // The done screen.
    std::vector<eng::Node*> m_doneGroup;
    eng::TextLabel* m_doneLine = nullptr;
    eng::TextLabel* m_doneStreakNumber = nullptr;
    eng::TextLabel* m_doneStreakWords = nullptr;

    // Back: top right on the day's screen, under the done screen's blocks.
    eng::ColorLayer* m_backBlock = nullptr;
    TouchableSprite* m_back = nullptr;
};
