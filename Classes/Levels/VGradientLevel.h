#pragma once
// Level 17, "up gradient": a red line, the upper edge of a gradient that
// fills the screen below it, rises at constant speed from the bottom. A faint
// band marks a zone at three quarters of the height. Soon after the line has
// passed a quarter of the height it fades away and rises on unseen; the
// player taps when they judge it inside the zone. The line then shows where
// it really is: green inside the zone (round complete), grey outside
// (mistake). A line that reaches the top untapped is a mistake too. The zone
// gets thinner and the line slower from round to round.
//
//   eng::SceneManager::instance().replaceScene(VGradientLevel::scene());
#include "Levels/LevelLayer.h"

namespace eng {
class GradientLayer;
class Sprite;
} // namespace eng

class VGradientLevel : public Level<VGradientLevel> {
  public:
    static constexpr const char* kName = "VGradientLevel";

    static constexpr int kBackgroundTag = 10;
    static constexpr int kZoneTag = 12;
    static constexpr int kGradientTag = 13;

    static constexpr eng::Color3 kRed{255, 0, 0};
    static constexpr eng::Color3 kGreen{0, 200, 0};
    static constexpr eng::Color3 kGrey{120, 120, 120};

    // A line within `tolerance` of the zone's centre is inside; the limit
    // itself still counts.
    static bool lineInZone(float lineHeight, float zoneCenterY, float tolerance);

    // --- the level frame's call-backs -------------------------------------------
    // Fresh and failed rounds alike: the zone opens and the line starts rising.
    void newTurn() override;
    void changeDiff() override;
    // The zone band and the line stand still under the pause menu.
    void pauseLevel() override;
    void resumeLevel() override;

  protected:
    void initSceneGraphic() override;
    // Every touch shows the tap marker; the first one after the line has
    // passed a quarter of the height stops it.
    bool levelTouchBegan(const eng::Touch& touch) override;

  private:
    void resetElementsState();
    void openTheDoor();
    void startMonitoring();
    void setTapAllowed();
    void gradientEndMove();
    void stopMonitoring();
    void stopMonitoringPassed();
    void stopMonitoringFailed();
    // The line's height: the gradient's upper edge.
    float lineHeight() const;

    int difficulty = 1;
    float zoneCenterY = 0;
    bool tapAllowed = false;
    // A run is under way and not yet judged.
    bool watching = false;
    eng::Sprite* zone = nullptr;
    eng::GradientLayer* gradient = nullptr;
};
