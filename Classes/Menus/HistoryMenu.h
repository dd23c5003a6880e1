#pragma once
// The history screen: for every level its best stars, how often it was
// played, a small chart of its last ten results and whether the player is
// getting better. Reached from the statistics screen's HISTORY block; Back
// returns there. Lives in the main menu scene like the other menu screens
// and flickers in and out the same way.
#include <string>

#include "General/TouchableSprite.h"
#include "History/LevelHistory.h"
#include "LevelTable.h"
#include "engine/Scene.h"

namespace eng {
class ColorLayer;
class Sprite;
class TextLabel;
} // namespace eng

class HistoryMenu : public eng::Layer {
  public:
    static constexpr int kLevels = kLevelCount;
    static constexpr int kDots = 5;

    // Created on first use and added to the main menu; null while there is
    // no main menu.
    static HistoryMenu* sharedInstance();
    static eng::RefPtr<HistoryMenu> create();
    bool init() override;
    ~HistoryMenu() override;

    // Reads the attempts afresh and brings the screen in.
    static void animateBlocksIn();
    void animateBlocksOut();
    void backPressed(eng::Ref* sender);
    // The phone's back key: Back, when the screen shows. False when it does not.
    static bool backKeyPressed();

    // --- what the screen shows (tests read these) -------------------------------------
    TouchableSprite* backButton() const { return m_back; }
    eng::Node* row(int level) const;
    // The trend word ("BETTER", "WORSE", "STEADY" or "") and the status text
    // of a level's row ("3 PLAYS", "LOCKED", "NOT PLAYED YET").
    std::string trendText(int level) const;
    std::string statusText(int level) const;
    // The chart's bars, oldest first (shown ones only).
    std::vector<eng::Node*> bars(int level) const;
    // Dots lit for the best stars.
    int litDots(int level) const;
    const LevelHistory::Summary& summary(int level) const { return m_summaries[level - 1]; }

  private:
    struct Row {
        eng::ColorLayer* block = nullptr;
        eng::TextLabel* number = nullptr;
        eng::Sprite* dots[kDots] = {};
        eng::TextLabel* status = nullptr;
        eng::Node* chart = nullptr;
        eng::TextLabel* trend = nullptr;
        eng::TextLabel* better = nullptr;
    };

    void initSceneGraphic();
    void refresh();
    void fillRow(Row& row, const LevelHistory::Summary& s);
    void blocksIn();
    std::vector<eng::Node*> elements() const;

    static HistoryMenu* m_sharedInstance;

    Row m_rows[kLevels];
    std::vector<LevelHistory::Summary> m_summaries;
    eng::TextLabel* m_title = nullptr;
    eng::TextLabel* m_caption = nullptr;
    eng::Sprite* m_backBlock = nullptr;
    TouchableSprite* m_back = nullptr;
    bool m_showing = false;
};
