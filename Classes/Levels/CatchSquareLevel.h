#pragma once
// Level 7, "catch square": a red square bounces at constant speed between
// two walls. Two front panels slide apart to show a marked zone in the
// middle. Once the player taps ready, the square fades at its next bounce
// and goes on unseen; after the countdown the player taps when it must be
// wholly inside the zone. The tap shows where it really is: wholly inside
// completes the round, anything else is a mistake. The zone narrows from
// round to round.
//
//   eng::SceneManager::instance().replaceScene(CatchSquareLevel::scene());
#include "Levels/LevelLayer.h"
#include "engine/Types.h"

namespace eng {
class BitmapLabel;
class Sprite;
} // namespace eng

class CatchSquareLevel : public Level<CatchSquareLevel> {
  public:
    static constexpr const char* kName = "CatchSquareLevel";

    // The level's children by tag.
    enum Tag {
        kSquareTag = 10,
        kLeftFrontTag = 11,
        kRightFrontTag = 12,
        kLeftGlowTag = 14,
        kRightGlowTag = 15,
        kReadyLabelTag = 16,
        kBackgroundTag = 17,
    };

    // The zone's half-width in square widths: 1.5 in round 1, then these
    // for rounds 2 and 3.
    static constexpr float scaleIncrease[2] = {1.0f, 0.75f};
    static float zoneFactor(int difficulty);
    // The walls stand this far left and right of the centre.
    static constexpr float kWallOffset = 470;
    static constexpr float kSquareRise = 159;
    // Each front covers this much of the zone's edge.
    static constexpr float kFrontOverlap = 17;
    static constexpr eng::Color3 kRed{255, 0, 0};
    static constexpr eng::Color3 kMissGrey{50, 50, 50};

    // Wholly inside: touching an edge of the zone is out.
    static bool whollyInside(float left, float right, float zoneLeft, float zoneRight);

    // --- the level frame's call-backs -------------------------------------------
    // Fronts closed, square in the middle; the fronts open and it starts to
    // bounce. A failed round is played the same way.
    void newTurn() override;
    void changeDiff() override;
    // Freezes the level and hides the square, so the pause shows nothing
    // of where it is.
    void pauseLevel() override;
    void resumeLevel() override;

  protected:
    void initSceneGraphic() override;
    // "tap when ready", or the tap that catches the square.
    bool levelTouchBegan(const eng::Touch& touch) override;

  private:
    void resetElementsState();
    void shiftFrontForDifficulty(int d);
    void startSquareMove();
    void moveSquareToRight(int tenths);
    void moveSquareToLeft(int tenths);
    // side +1: the square hit the left wall; -1: the right one.
    void enableStripeGlow(int side);
    void setGoReady();
    void readyTextLabelEnabled(bool on);
    void fadeOutSquare();
    void setWillStartMonitoring();
    // Every frame while armed: has the unseen square wholly passed the zone?
    void watchSquare();
    void startMonitoring();
    void stopMonitoring();
    // Full opacity, shown or not.
    void setSquareVisible(bool on);
    void judgeTap();

    eng::Size squareSize;
    int difficulty = 1;
    int squareDirection = 0;
    eng::Rect zoneRect;
    bool readyShown = false;
    bool readyTapped = false;
    bool watchArmed = false;
    bool tapWindowOpen = false;

    eng::Sprite* square = nullptr;
    eng::Sprite* leftFront = nullptr;
    eng::Sprite* rightFront = nullptr;
    eng::Sprite* leftGlow = nullptr;
    eng::Sprite* rightGlow = nullptr;
    eng::BitmapLabel* readyLabel = nullptr;
};
