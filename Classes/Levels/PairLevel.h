#pragma once
// Level 3, "remove same boxes": a memory-pairs game against the clock. A grid
// of face-down tiles is dealt, every face (a coloured shape) on exactly two
// tiles; the player turns two at a time, a matching pair leaves the board, a
// non-matching pair turns back. The round is won when the board is empty and
// lost when the level frame's clock runs out; a round's result is the
// seconds it took.
//
//   eng::SceneManager::instance().replaceScene(PairLevel::scene());
#include "Levels/LevelLayer.h"

namespace eng {
class Sprite;
class TextLabel;
} // namespace eng
class VVTouchableSprite;

class PairLevel : public Level<PairLevel> {
  public:
    static constexpr const char* kName = "PairLevel";

    // One face: colour index 0..6 and shape index 0..7.
    struct _plTile {
        int color = 7;
        int shape = 8;
    };
    // Marks an empty cell and an unset selection.
    static constexpr _plTile emptyTile{7, 8};

    static constexpr int kMaxColumns = 7;
    static constexpr int kMaxRows = 4;
    static constexpr int kBackgroundTag = 10;
    static constexpr int kTilesTag = 12;
    // Backs are tagged 100 + 10 r + c, faces 200 + 10 r + c.
    static constexpr int kBackTag = 100;
    static constexpr int kFaceTag = 200;
    // Per round: clock seconds and tile size.
    static constexpr int roundTimes[3] = {25, 50, 85};
    static constexpr int tileSizeOnLevel[3] = {114, 102, 82};
    static constexpr const char* tileImages[3] = {"whitebox_114x114_s.png", "whitebox_102x102_s.png",
                                                  "whitebox_82x82_s.png"};
    static constexpr eng::Color3 tileColors[7] = {{255, 0, 0},   {0, 198, 255}, {13, 184, 5}, {229, 115, 209},
                                                  {0, 162, 152}, {253, 149, 1}, {33, 74, 253}};
    // With colour-safe colours the green face (2), which only its red twin
    // told apart, is a deep purple that stays apart from every other face.
    static constexpr int kGreenFace = 2;
    static constexpr eng::Color3 kColourSafeGreenFace{85, 0, 119};
    static constexpr const char* tileNames[8] = {"circle_82x82.png", "cross_82x82.png",   "minus_82x82.png",
                                                 "plus_82x82.png",   "rhomb_82x82.png",   "square_82x82.png",
                                                 "tick_82x82.png",   "triangle_82x82.png"};

    // --- the level frame's call-backs ----------------------------------------
    // A round: deal the board if a new one is due, count down, then accept taps.
    void newTurn() override;
    // Always a newly dealt board.
    void restartTurn() override;
    void changeDiff() override;
    // The round has ended (clock out or complete): taps only sound an error.
    void timeIsUp() override;

  protected:
    void initSceneGraphic() override;

  private:
    void resetElementsState();
    void startMonitoring();
    void stopMonitoring();
    void stopMonitoringPassed();
    // Ended action of every back; the argument is the back.
    void touchTile(VVTouchableSprite* back);
    void checkOpenedTiles();
    bool checkLevelPassed() const;
    void cleanTileActions();
    void openBackTile(eng::Node* face);
    void openFrontTile(VVTouchableSprite* back);
    void disableTouchedTile(VVTouchableSprite* back);
    void enableTouchedTile(VVTouchableSprite* back);

    eng::Sprite* cover = nullptr;
    eng::TextLabel* hintLabel = nullptr;
    int difficulty = 1;
    bool monitoring = false;
    bool newBoard = true;
    bool busy = false;
    bool timeUp = false;
    eng::Node* tilesLayer = nullptr;
};
