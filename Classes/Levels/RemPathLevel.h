#pragma once
// Level 1, "remember path": a path of adjacent cells is drawn on a 9 x 4 grid
// as a trail of dots from a red start box to an end box; the dots fade away
// and the player retraces the path from start to end by tapping or sliding
// over its cells in order. The level frame (DropMenu, a child at z-order 5)
// runs the rounds; this layer draws the path, plays the demonstration, judges
// the touches and reports mistakes and completed rounds.
//
// The layer also watches every touch itself (priority 2, before the cells and
// the grid), so that a cell reacting to a touch can always read where the
// finger is now.
//
//   eng::SceneManager::instance().replaceScene(RemPathLevel::scene());
#include <string>
#include <vector>

#include "Levels/LevelLayer.h"
#include "engine/ObjectArray.h"

namespace eng {
class Sprite;
class TextLabel;
} // namespace eng
class TouchableSprite;

class RemPathLevel : public Level<RemPathLevel> {
  public:
    static constexpr const char* kName = "RemPathLevel";

    // Cells in the path (start and end included) in rounds 1, 2 and 3.
    static constexpr int diffIncrease[3] = {10, 15, 19};
    static constexpr int kMaxBlocks = 20;
    static constexpr int kColumns = 9;
    static constexpr int kRows = 4;
    // Marks the dot pulses that re-show the trail behind the player.
    static constexpr int kRevealTag = 28;
    static constexpr int kGlowTag = 37;

    static constexpr eng::Color3 kRed{255, 0, 0};
    static constexpr eng::Color3 kEndGrey{160, 160, 160};
    static constexpr eng::Color3 kTraceRed{255, 100, 100};
    static constexpr eng::Color3 kWrongGrey{96, 96, 96};

    struct Cell {
        int gx = 0, gy = 0;
        bool operator==(const Cell&) const = default;
    };
    // Draws a self-avoiding walk of orthogonal steps over the 9 x 4 cells,
    // starting again from a new start cell whenever it walks into a dead end.
    static std::vector<Cell> drawPath(int cellCount);

    // --- the level frame's call-backs ----------------------------------------
    // A fresh round: a new path, then the demonstration.
    void newTurn() override;
    // The failed round again: the same path, then the demonstration.
    void restartTurn() override;
    // The round number changed: take that round's path length.
    void changeDiff() override;

    // --- the layer's own touch watcher: where the finger is ---------------------
    void touchMoved(const eng::Touch& touch) override;
    void touchEnded(const eng::Touch& touch) override;

  protected:
    void initSceneGraphic() override;
    bool levelTouchBegan(const eng::Touch& touch) override;

  private:
    void createBlocks(int count);
    void locateBlocks();
    void relocateBlocks();
    void showBlocks();
    void hideBlocks();
    void startMonitoringBlocks();
    void lockAllBlocks();
    void unlockAllBlocks();
    // Began and moved actions of every cell; the argument is the cell.
    void blockPressed(TouchableSprite* block);
    void blockMoved(TouchableSprite* block);
    // Began and moved actions of the grid.
    void wrongBlockPressed(eng::Ref* object);
    void wrongBlockMoved(eng::Ref* object);
    void oneBlockAnimEnded();

    eng::Vec2 cellPosition(Cell cell) const;
    // Dot j (1..3) of block i.
    eng::Sprite* dot(int block, int j) const;
    eng::Sprite* glow(int block) const;
    // Shows dot j of a block after `delay` with the pulse 1.5, 0.7, 1 and
    // then looks whether more of the trail can be shown.
    void revealDot(eng::Sprite* dot, double delay);
    void failAt(eng::Vec2 position);
    void resetBlock(int i, uint8_t opacity);

    TouchableSprite* startBox = nullptr;
    TouchableSprite* endBox = nullptr;
    TouchableSprite* grid = nullptr;
    eng::Sprite* traceBox = nullptr;
    eng::Sprite* wrongBox = nullptr;
    eng::Touch lastTouch;
    eng::TextLabel* hintLabel = nullptr;
    // Path cell i is block i.
    eng::ObjectArray<TouchableSprite> blocks;
    int nextIndex = 0;
    // The boxes of this round.
    int blockCount() const { return perRound(diffIncrease); }
    bool active = false;
};
