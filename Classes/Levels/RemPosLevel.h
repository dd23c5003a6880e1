#pragma once
// Level 14, "remember positions": grey boxes appear at fixed places, light up
// red one after another, and the player taps them in the order they turned
// red. The level frame (DropMenu, a child at z-order 5) runs the rounds; this
// layer builds the boxes, plays the demonstration, judges the taps and
// reports mistakes and completed rounds.
//
//   eng::SceneManager::instance().replaceScene(RemPosLevel::scene());
#include "Levels/BoxSet.h"
#include "Levels/LevelLayer.h"

namespace eng {
class Sprite;
}
class TouchableSprite;

class RemPosLevel : public Level<RemPosLevel> {
  public:
    static constexpr const char* kName = "RemPosLevel";

    // Places (offsets from the screen centre) of rounds 1, 2 and 3.
    static constexpr int pos1[7][2] = {{-318, 53},  {-106, 53}, {106, 53}, {318, 53},
                                       {-212, -51}, {0, -51},   {212, -51}};
    static constexpr int pos2[9][2] = {{-190, 0},   {-132, 131}, {0, 186},     {131, 131}, {188, 0},
                                       {130, -129}, {0, -186},   {-133, -129}, {0, 0}};
    static constexpr int pos3[10][2] = {{0, 235},  {-106, 129}, {106, 129}, {-212, 23},   {0, 23},
                                        {212, 23}, {-106, -83}, {106, -83}, {-212, -189}, {212, -189}};
    // Boxes in play in rounds 1, 2 and 3.
    static constexpr int diffIncrease[3] = {7, 9, 10};
    static constexpr int kMaxBlocks = 10;

    static constexpr eng::Color3 kWaitingGrey{160, 160, 160};
    static constexpr eng::Color3 kShownRed{255, 0, 0};
    static constexpr eng::Color3 kCorrectGreen{0, 200, 0};
    static constexpr eng::Color3 kWrongGrey{96, 96, 96};

    // --- the level frame's call-backs ----------------------------------------
    // A fresh round: new places, then the demonstration.
    void newTurn() override;
    // The failed round again: same places and order, then the demonstration.
    void restartTurn() override;
    // The round number changed: take that round's number of boxes.
    void changeDiff() override;

  protected:
    void initSceneGraphic() override;

  private:
    void locateBlocks();
    void relocateBlocks();
    void showBlocks();
    void startMonitoringBlocks();
    // Began action of every box; the argument is the tapped box.
    void blockPressed(TouchableSprite* box);

    // The boxes of this round.
    int blockCount() const { return perRound(diffIncrease); }
    // Index = the order in which the boxes turn red.
    BoxSet blocks;
    eng::Sprite* cross = nullptr;
    int pressedCount = 0;
};
