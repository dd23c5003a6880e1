#pragma once
// Level 11, "remember sequence": numbered red boxes appear one after another
// on random cells of an 8 × 5 grid, their numbers fade away, and the player
// taps the boxes in ascending order of their numbers. A wrong box shows its
// number on dark grey and the round is replayed on the same cells.
//
//   eng::SceneManager::instance().replaceScene(RemSeqLevel::scene());
#include <vector>

#include "Levels/BoxSet.h"
#include "Levels/LevelLayer.h"

namespace eng {
class Node;
}
class TouchableSprite;

class RemSeqLevel : public Level<RemSeqLevel> {
  public:
    static constexpr const char* kName = "RemSeqLevel";

    // Boxes in play in rounds 1, 2 and 3.
    static constexpr int diffIncrease[3] = {5, 7, 9};
    static constexpr int kMaxBlocks = 9;
    static constexpr int kColumns = 8;
    static constexpr int kRows = 5;
    // The number on a box is its child with this tag.
    static constexpr int kNumberTag = 53;

    static constexpr eng::Color3 kRed{255, 0, 0};
    static constexpr eng::Color3 kWrongGrey{96, 96, 96};

    // --- the level frame's call-backs ----------------------------------------
    // A fresh round: new cells, then the demonstration.
    void newTurn() override;
    // The failed round again on the same cells.
    void restartTurn() override;
    // The round number changed: take that round's number of boxes.
    void changeDiff() override;

  protected:
    void initSceneGraphic() override;

  private:
    void locateBlocks();
    void relocateBlocks();
    void showBlocks();
    void hideBlocks();
    void startMonitoringBlocks();
    // Began action of every box; the argument is the tapped box.
    void blockPressed(TouchableSprite* box);
    eng::Node* number(int i) const;
    // Every box hidden at full opacity with its number showing, ready to appear.
    void resetBlocks();

    // The boxes of this round.
    int blockCount() const { return perRound(diffIncrease); }
    // Index i carries the number i + 1.
    BoxSet blocks;
    int pressedCount = 0;
};
