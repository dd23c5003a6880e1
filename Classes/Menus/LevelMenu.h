#pragma once
// The level menu: twenty level blocks on two screens of ten (beginner 1-10,
// pro 11-20) with their numbers, star dots, star colours and award marks. It
// lives inside the main menu scene for the rest of the process and owns the
// player's progression: unlocked levels, best stars, opening a level and the
// next one, and the two congratulation windows.
//
// The level frame reaches it through the static functions:
//   LevelMenu::saveStars(level, stars);   // after every finished attempt
//   LevelMenu::unlockNextLevel(level);
//   LevelMenu::goToNextLevel();           // Next, once the main menu scene is back
#include <string>

#include "General/TouchableSprite.h"
#include "LevelFlow/Awards.h"
#include "LevelTable.h"
#include "engine/ObjectArray.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace eng {
class Sprite;
class TextLabel;
} // namespace eng
class AnimatedSprite;

class LevelMenu : public eng::Layer, public eng::TouchDelegate {
  public:
    static constexpr int kLevelCount = ::kLevelCount;
    static constexpr int kScreenLevels = 10;
    static constexpr int kPieceCount = 8;
    static constexpr int kCommandCount = 4;
    static constexpr int kFirstDotTag = 7;
    static constexpr int kMaxPoints = 50;

    // Offsets of the level blocks from the window centre, their grey levels,
    // and where each block's row of star dots sits.
    // Each level's place and look come from its row of the level table.
    static eng::Vec2 levelPosition(int level) { return levelRow(level).menuPlace; }
    static int numberBlockColor(int level) { return levelRow(level).menuGrey; }
    static eng::Vec2 starsDelta(int level) { return levelRow(level).starsDelta; }
    // The award kind of each level, for its small award icon (the level
    // frame's table).
    static constexpr const auto& awardsList2 = awardsList;

    // One entry per level, in level order: opens the level's scene.
    using LevelEntry = void (LevelMenu::*)();
    static const LevelEntry levelCallback[kLevelCount];

    // Created (hidden) on first use and added to the main menu; null while
    // there is no main menu.
    static LevelMenu* sharedInstance();
    static eng::RefPtr<LevelMenu> create();
    bool init() override;
    ~LevelMenu() override;
    void onEnter() override;
    void onExit() override;
    bool touchBegan(const eng::Touch& touch) override;

    // --- showing ---------------------------------------------------------------------
    // Brings the current screen in on the shared level menu.
    static void animateBlocksIn();
    // sender: the pressed frame piece, or null.
    void animateBlocksOut(eng::Ref* sender);
    void lockButtons();
    void unlockButtons();

    // --- buttons ---------------------------------------------------------------------
    void openLevel(eng::Ref* sender);
    void nextPressed(eng::Ref* sender);
    void menuPressed(eng::Ref* sender);
    // The back key: Menu, once it can be pressed. False when the level menu
    // is not showing.
    static bool backKeyPressed();
    void statsPressed(eng::Ref* sender);

    // --- progression (the level frame calls these) ---------------------------------------
    // Keeps the best star count of a level (1..20).
    static void saveStars(int level, int stars);
    // After every finished attempt, after saveStars: the next level opens.
    static void unlockNextLevel(int level);
    // Next on the result screen, after the main menu scene has been put back.
    static void goToNextLevel();
    // The screen of the level chosen last.
    static void setCurScreen();
    // 1..20: the level chosen last.
    static int getLevelNumber();
    // Levels among the unlocked ones with at least one star.
    static int getLevelsWithStars();
    // The stars of the ten levels starting at index first.
    int getCurScreenPoints(int first) const;
    // The stored cheat count (read again each time).
    static int getCheatsCount();
    static void addCheats(int n);
    static void reduceCheats(int n);

    // --- windows ---------------------------------------------------------------------
    void showCongratulation();
    void showFullCongratulation();
    void congShowWindow(eng::Node* window, float delay);
    void congBackPressed(eng::Ref* window);
    void congOkPressed(eng::Ref* window);
    void shareFacebookCompleteAll(eng::Ref* sender);
    // The pro-level requirement window's button (no path of the game opens it).
    void buyProLevelsPressed(eng::Ref* sender);

    // --- the level table's entries ----------------------------------------------------------
    void rememberPath();
    void watchThimbles();
    void removeSameBoxes();
    void colorBlocksCount();
    void boxRunning();
    void findNumber();
    void catchSquare();
    void choiseColorText();
    void buildTower();
    void calcEquation();
    void rememberSequence();
    void colorBlinking();
    void minDistance();
    void rememberPositions();
    void linesRunning();
    void pyramidBlinking();
    void upGradient();
    void pushSquare();
    void matchShape();
    void oneBlockDisappear();

    // --- what the screen shows (tests read these) -------------------------------------------
    int currentScreen() const { return m_curScreen; }
    int levelsCount() const { return m_levelsCount; }
    int starsOf(int level) const { return m_stars[level - 1]; }
    int totalPoints() const { return m_totalPoints; }
    bool isShowing() const { return m_showing; }
    TouchableSprite* levelBlock(int level) const;
    TouchableSprite* numberButton(int level) const;
    eng::Sprite* awardMark(int level) const;
    TouchableSprite* framePiece(int piece) const;
    eng::Sprite* greyCopy(int command) const { return m_greyCopies[command]; }
    TouchableSprite* commandButton(int command) const { return m_commandButtons[command]; }
    eng::TextLabel* pointsLabel() const { return m_pointsLabel; }
    AnimatedSprite* proLight() const { return m_proLight; }
    TouchableSprite* congratulationWindow() const { return m_congWindow; }
    TouchableSprite* fullCongratulationWindow() const { return m_fullCongWindow; }

  private:
    static LevelMenu* existing() { return m_sharedInstance; }
    void initSceneGraphic();
    void buildLevels();
    void buildFrame();
    void buildWindows();
    TouchableSprite* buildWindow(const char* title, float titleSize, const char* text, float lineGap,
                                 float textY);
    void loadProgress();
    void blocksIn();
    // The display-list indices shown on the current screen, in order.
    std::vector<int> screenElements() const;
    void callLevelEntry(int index);
    void openLevelScene(int level);
    void pulse(eng::Node* block, int grey);

    static LevelMenu* m_sharedInstance;

    eng::Size m_win;
    float m_cx = 0, m_cy = 0;
    int m_stars[kLevelCount] = {};
    int m_totalPoints = 0;
    int m_levelsCount = 1;
    int m_cheats = 0;
    int m_curScreen = 0;
    int m_curLevel = 0;
    bool m_showCongratulation = false;
    bool m_showFullCongratulation = false;
    bool m_showing = false;

    // 20 blocks, 8 frame pieces, the points label, two edge bars, 20 award marks.
    eng::ObjectArray<eng::Node> m_elements;
    eng::ObjectArray<eng::Node> m_numberButtons;
    eng::Sprite* m_greyCopies[kCommandCount] = {};
    TouchableSprite* m_commandButtons[kCommandCount] = {};
    eng::ObjectArray<eng::Node> m_awardMarks;
    eng::TextLabel* m_pointsLabel = nullptr;
    AnimatedSprite* m_proLight = nullptr;
    TouchableSprite* m_congWindow = nullptr;
    TouchableSprite* m_fullCongWindow = nullptr;
    TouchableSprite* m_requirementWindow = nullptr;
    eng::TextLabel* m_requirementPoints = nullptr;
    TouchableSprite* m_shortageWindow = nullptr;
    eng::TextLabel* m_shortageCount = nullptr;
};
