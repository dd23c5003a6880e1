#pragma once
// Level 13, "minimum distance": red boxes fall one at a time towards a red
// line near the bottom of the screen. A tap stops the falling box and the
// gap between it and the line, in design units, is added to the round's
// total; the next box falls at once. A box that touches the line fails the
// round; after the last box the round is complete if the total stayed below
// the round's limit.
//
//   eng::SceneManager::instance().replaceScene(DistanceLevel::scene());
#include <cstdint>
#include <vector>

#include "Levels/LevelLayer.h"

namespace eng {
class BitmapLabel;
class Sprite;
class TextLabel;
} // namespace eng

class DistanceLevel : public Level<DistanceLevel> {
  public:
    static constexpr const char* kName = "DistanceLevel";

    // Per round: boxes, the base time of a box's fall, and the ratings row
    // handed to the frame (its first value is the limit on the total).
    static constexpr uint8_t diffIncrease[3] = {5, 7, 11};
    static constexpr int velocityIncrease[3] = {4000, 2500, 1000};
    static constexpr int timeRating[3][5] = {
        {75, 55, 10, 5, 1}, {120, 100, 45, 10, 1}, {220, 200, 50, 10, 1}};
    static constexpr int totalRatings[5] = {355, 375, 395, 415, 435};
    static constexpr int kBoxCount = 11;
    // The tag of the gap label on every box.
    static constexpr int kGapTag = 53;

    static constexpr eng::Color3 kRed{255, 0, 0};
    static constexpr eng::Color3 kGreen{0, 200, 0};

    // Units from a box's lower edge down to the line's upper edge, truncated:
    // a box stopped less than a unit into the line counts 0.
    static int gapOf(float boxBottom, float lineTop) { return static_cast<int>(boxBottom - lineTop); }

    // --- the level frame's call-backs -------------------------------------------
    // Play and restart: the boxes go, the total starts at 0, then the
    // countdown (round 1) or the go sign.
    void newTurn() override;
    void changeDiff() override;

  protected:
    void initSceneGraphic() override;
    // Every touch stops the falling box.
    bool levelTouchBegan(const eng::Touch& touch) override;

  private:
    void createBlocks(int count);
    void startTurn();
    // The next box starts falling from just above the top edge.
    void locateBlock();
    // A box reached the line.
    void blockOutLine(eng::Sprite* box);
    // Where the next box falls: drawn again while it would start on top of
    // an earlier box of this round still near the top.
    float drawStartX(float startY) const;
    bool placeTaken(float x, float y) const;
    eng::BitmapLabel* gapLabel(const eng::Sprite* box) const;

    eng::TextLabel* limitLabel = nullptr;
    eng::TextLabel* sumLabel = nullptr;
    int distanceSum = 0;
    eng::Sprite* redLine = nullptr;
    std::vector<eng::Sprite*> boxes;
    int launchedCount = 0;
    bool tapAllowed = false;
};
