#pragma once
// Level 9, "build tower": a row of red blocks sweeps left and right near the
// top of the screen; a tap drops it onto the tower. Blocks that miss the row
// beneath fall off and the next row is narrower by as many; the tower steps
// down after every drop so its top stays at one height. The score is the
// number of blocks stacked; the level frame's clock ends the round and
// passes it when the score has reached the round's minimum.
//
//   eng::SceneManager::instance().replaceScene(TowerLevel::scene());
#include <cstdint>
#include <string>
#include <vector>

#include "Levels/LevelLayer.h"

namespace eng {
class TextLabel;
} // namespace eng

class TowerLevel : public Level<TowerLevel> {
  public:
    static constexpr const char* kName = "TowerLevel";

    // Per round: blocks in the first row, base time of one sweep across the
    // screen (for the first row's width), and the ratings row handed to the
    // frame (its first value is the pass mark).
    static constexpr uint8_t stepIncrease[3] = {3, 4, 5};
    static constexpr int velocityIncrease[3] = {1000, 750, 600};
    static constexpr int timeRating[3][5] = {
        {40, 66, 10, 5, 1}, {100, 126, 45, 10, 1}, {120, 136, 50, 10, 1}};
    static constexpr int roundTimes[3] = {20, 30, 45};
    static constexpr int totalRatings[5] = {328, 312, 298, 284, 270};

    static constexpr float kBlockSize = 82;
    // Where the base sits, and so where the top of the tower rests.
    static constexpr float kBaseY = 123;

    static constexpr eng::Color3 kRed{255, 0, 0};
    static constexpr eng::Color3 kGreen{0, 200, 0};
    static constexpr eng::Color3 kGrey{160, 160, 160};

    // The span [left, right] a row covers on screen.
    struct Span {
        float left, right;
    };
    // A block of a dropped row stays when it overlaps or touches the row
    // beneath by any amount; blocks are never cut.
    static bool blockStays(Span block, Span below) {
        return block.right >= below.left && block.left <= below.right;
    }

    // --- the level frame's call-backs -------------------------------------------
    // Play and restart: a new base, an empty tower, 3-2-1-go.
    void newTurn() override;
    void changeDiff() override;
    // The clock ran out: everything stops and the blocks that made it onto
    // the tower light up green.
    void timeIsUp() override;
    // Rows come and go during a round, so the whole tower pauses with the group.

  protected:
    void initSceneGraphic() override;
    // Every touch drops the sweeping row.
    bool levelTouchBegan(const eng::Touch& touch) override;

  private:
    void startTurn();
    // A new moving row of rowWidth blocks, sweeping from one end.
    void locateBlock();
    void dropDownOneStage();
    void playWallSound();
    // " / 40 min": the round's pass mark beside the score.
    std::string targetText() const;

    // Blocks whose top edge has gone below the screen leave the tower, and
    // rows left empty with them.
    void tidyTower();
    void removeRow(eng::Node* row);
    void removeAllRows();
    // Blocks (or the base platform) of a row that are still part of it.
    static std::vector<eng::Node*> standing(const eng::Node* row);
    static Span spanOf(const eng::Node* row);
    static float topEdgeOf(const eng::Node* row);
    // Tints green the blocks of `upper` that rest on `lower`; how many.
    static int lightRestingBlocks(eng::Node* upper, const eng::Node* lower);
    // Pauses or resumes every row and its blocks.

    eng::TextLabel* targetLabel = nullptr;
    eng::TextLabel* scoreLabel = nullptr;
    uint8_t rowStartWidth = 3;
    uint8_t rowWidth = 3;
    int minimumScore = 40;
    int score = 0;
    int sweepTime = 1000;
    bool tapAllowed = false;
    // Bottom first; the first is the base until it has stepped off the screen.
    std::vector<eng::Node*> rows;
    eng::Node* movingRow = nullptr;
    eng::Node* baseRow = nullptr;
    // The height the top row rests at once the tower has stepped down: a row
    // dropped while the tower still steps lands where it will stand.
    float towerTopY = kBaseY;
};
