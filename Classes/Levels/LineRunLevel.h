#pragma once
// Level 15, "lines running": a red bar slides in from the left edge and a
// green one rises from the bottom, both at once. The red button stops the
// red bar, the green button the green one; each bar's leading end must stop
// inside its own marked band. Both inside complete the round; a bar stopped
// outside its band, or one that reaches the end of its run, is a mistake.
// The bands get thinner from round to round.
//
//   eng::SceneManager::instance().replaceScene(LineRunLevel::scene());
#include "Levels/AnswerColours.h"
#include "Levels/LevelLayer.h"

namespace eng {
class Sprite;
}
class TouchableSprite;

class LineRunLevel : public Level<LineRunLevel> {
  public:
    static constexpr const char* kName = "LineRunLevel";

    // Per round: the base time of a bar's run and the thickness scale of
    // both bands (200, 100 and 50 units).
    static constexpr int velocityIncrease[3] = {2000, 1500, 1300};
    static constexpr float scaleIncrease[3] = {1.0f, 0.5f, 0.25f};

    static constexpr eng::Color3 kRed{255, 0, 0};
    static constexpr eng::Color3 kGreen{0, 200, 0};
    static constexpr eng::Color3 kGrey{160, 160, 160};

    // A leading end exactly on a band's edge is inside.
    static bool insideBand(float leadingEnd, float bandCentre, float bandHalf) {
        return leadingEnd >= bandCentre - bandHalf && leadingEnd <= bandCentre + bandHalf;
    }

    // --- the level frame's call-backs -------------------------------------------
    // Play and restart: both bars back at their edges, then the go sign.
    void newTurn() override;

  protected:
    void initSceneGraphic() override;

  private:
    TouchableSprite* makeButton(eng::Vec2 at, eng::Color3 colour, float arrowRotation);
    eng::Sprite* makeBand(float rotation, eng::Vec2 at, eng::Color3 glow);
    void startTurn();
    // Began action of both buttons.
    void buttonPressed(TouchableSprite* button);
    // A bar reached the end of its run.
    void lineRunOut(eng::Sprite* bar);

    // The bands' height in this round.
    float bandScale() const { return perRound(scaleIncrease); }
    bool redDone = false;
    bool greenDone = false;
    eng::Sprite* redBar = nullptr;
    eng::Sprite* redBand = nullptr;
    eng::Sprite* greenBar = nullptr;
    eng::Sprite* greenBand = nullptr;
    TouchableSprite* redButton = nullptr;
    TouchableSprite* greenButton = nullptr;
    // The bars', bands' and buttons' red and green (or colour-safe pair).
    AnswerColours colours = AnswerColours::standard();
};
