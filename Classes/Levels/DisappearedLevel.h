#pragma once
// Level 20, "one block disappears", the last level: a pattern of red boxes
// pops up on a grid, all of them fade out and all but one come back; the
// player taps the place of the one that did not. The grid grows finer with
// every round. A tap anywhere but on the missing box is a mistake, marked by
// a grey box with a cross on the tapped cell.
//
//   eng::SceneManager::instance().replaceScene(DisappearedLevel::scene());
#include <cstdint>

#include "Levels/BoxSet.h"
#include "Levels/LevelLayer.h"

namespace eng {
class Sprite;
}
class TouchableSprite;

class DisappearedLevel : public Level<DisappearedLevel> {
  public:
    static constexpr const char* kName = "DisappearedLevel";

    struct IntPair {
        int x, y;
    };
    // Per round: boxes, the columns and rows the pattern may use, the cell
    // size and gap, the grid's left and top edge from the centre, and images.
    static constexpr int diffIncrease[3] = {15, 30, 41};
    static constexpr IntPair maxSizeIncrease[3] = {{8, 4}, {11, 6}, {13, 7}};
    static constexpr int sizeIncrease[3] = {114, 82, 70};
    static constexpr uint8_t stepIncrease[3] = {6, 4, 3};
    static constexpr IntPair leftEdgePointIncrease[3] = {{-477, 318}, {-471, 299}, {-473, 291}};
    static constexpr const char* bgNameIncrease[3] = {"8x5_114_background.png", "11x7_82_background.png",
                                                      "13x8_70_background.png"};
    static constexpr const char* blockNameIncrease[3] = {"whitebox_114x114_s.png", "whitebox_82x82_s.png",
                                                         "whitebox_70x70_s.png"};
    static constexpr int kMaxBlocks = 41;
    static constexpr const char* kInstructions = "Carefully watch the pattern of red boxes.\n"
                                                 "Suddenly one of the boxes will disappear.\n"
                                                 "Tap it\u2019s place on the screen.";

    static constexpr eng::Color3 kRed{255, 0, 0};
    static constexpr eng::Color3 kGreen{0, 200, 0};
    static constexpr eng::Color3 kWrongGrey{96, 96, 96};

    // --- the level frame's call-backs ----------------------------------------
    // A fresh round: a new pattern and missing box, then the demonstration.
    void newTurn() override;
    // The failed round again: the same pattern and the same missing box.
    void restartTurn() override;
    // The round number changed: that round's grid, boxes and images.
    void changeDiff() override;

    // Where the wrong-box mark goes for a tap: the centre of the grid cell
    // under it (the gap after a cell belongs to that cell; left of or above
    // the grid, the cell just outside).
    eng::Vec2 cellCentreUnder(eng::Vec2 touch) const;

  protected:
    void initSceneGraphic() override;
    // Every tap not taken by the missing box.
    bool levelTouchBegan(const eng::Touch& touch) override;

  private:
    void locateBlocks();
    void relocateBlocks();
    void showBlocks();
    void hideBlocks();
    void startMonitoringBlocks();
    // Began action of every box; only the missing one is ever unlocked.
    void blockPressed(TouchableSprite* box);
    int gridLeft() const;
    int gridTop() const;

    int blockCount = diffIncrease[0];
    int boxSize = sizeIncrease[0];
    int gap = stepIncrease[0];
    float boxScale = 1.0f;
    int missingBox = 0;
    IntPair gridSize = maxSizeIncrease[0];
    IntPair edgePoint = leftEdgePointIncrease[0];
    TouchableSprite* background = nullptr;
    eng::Sprite* wrongBox = nullptr;
    eng::Sprite* wrongCross = nullptr;
    BoxSet blocks;
    bool answerOpen = false;
};
