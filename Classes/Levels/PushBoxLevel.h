#pragma once
// Level 18, "push square": a red box jumps step by step round a rectangle
// centred on the screen, clockwise or anticlockwise, with two grey copies
// trailing it. A window stands over the middle of the rectangle's top side.
// A tap anywhere while the box is wholly inside the window completes the
// round; a tap at any other moment is a mistake. Later rounds have narrower
// windows and a faster box.
//
//   eng::SceneManager::instance().replaceScene(PushBoxLevel::scene());
#include "Levels/LevelLayer.h"

namespace eng {
class Sprite;
}
class TouchableSprite;

class PushBoxLevel : public Level<PushBoxLevel> {
  public:
    static constexpr const char* kName = "PushBoxLevel";

    // The rectangle's corners from the centre, clockwise from the top left:
    // 848 x 424, eight jumps of 106 along a long side, four along a short one.
    static constexpr int boxPos[4][2] = {{-424, 212}, {424, 212}, {424, -212}, {-424, -212}};
    static constexpr int kStep = 106;
    static constexpr float kBoxHalf = 51;
    // Per round: the base time (ms) of nine jumps.
    static constexpr int velocityIncrease[3] = {1000, 500, 250};
    // The window of round r, centred above the top side.
    static constexpr const char* kWindowImage = "level_6-plashka%d.png";
    static constexpr float kWindowRise = 154;

    static constexpr eng::Color3 kRed{255, 0, 0};
    static constexpr eng::Color3 kTrailColour1{180, 180, 180};
    static constexpr eng::Color3 kTrailColour2{200, 200, 200};
    static constexpr eng::Color3 kMissGrey{120, 120, 120};

    // The box (offsets from the centre) wholly inside the window's width and
    // on the top side; a box edge on a window edge still counts.
    static bool boxInWindow(int boxX, int boxY, float windowLeft, float windowRight);

    // --- the level frame's call-backs -------------------------------------------
    // Fresh and failed rounds alike: the round's window, the boxes on a
    // random corner; a second later the box starts jumping.
    void newTurn() override;

  protected:
    void initSceneGraphic() override;

  private:
    void startTurn();
    // One jump, and the next one after stepDelay.
    void runTo();
    // Every tap on the screen.
    void buttonPressed(eng::Ref* sender);
    bool boxInWindow() const;
    void placeBox(int x, int y);

    float stepDelay = 0.1f;
    int cornerIndex = 0;
    // The corners in the order of travel, from the start corner.
    struct {
        int x[4] = {};
        int y[4] = {};
    } pathCorners;
    int fromCorner = 0, toCorner = 1;
    // Where the box stands, from the centre: whole units, so it lands on the
    // corners exactly whatever the window size.
    int boxX = 0, boxY = 0;
    eng::Node* overlay = nullptr;
    TouchableSprite* windowFrame = nullptr;
    eng::Sprite* redBox = nullptr;
    eng::Sprite* trailBox1 = nullptr;
    eng::Sprite* trailBox2 = nullptr;
    TouchableSprite* pushArrow = nullptr;
    TouchableSprite* pushButton = nullptr;
};
