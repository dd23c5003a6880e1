#pragma once
// Level 5, "box running": a red box flies again and again from the left edge
// to the right one above a grey platform; one tap anywhere drops it. A box
// that lands wholly on the platform completes the round, one that overhangs
// or misses it is a mistake. Every round is one drop.
//
//   eng::SceneManager::instance().replaceScene(BoxRunLevel::scene());
#include <cstdint>

#include "Levels/LevelLayer.h"

namespace eng {
class Sprite;
}

class BoxRunLevel : public Level<BoxRunLevel> {
  public:
    static constexpr const char* kName = "BoxRunLevel";

    // Per round: the platform's horizontal scale, the base time of one pass
    // and the divisor of the window height giving the platform's range.
    static constexpr float scaleIncrease[3] = {0.7f, 0.55f, 0.4f};
    static constexpr int velocityIncrease[3] = {750, 750, 750};
    static constexpr uint8_t heightIncrease[3] = {2, 3, 4};

    static constexpr eng::Color3 kRed{255, 0, 0};
    static constexpr eng::Color3 kGreen{0, 200, 0};
    static constexpr eng::Color3 kGrey{160, 160, 160};

    // Where a dropped box comes down; an edge exactly on the platform's edge
    // still lands wholly.
    enum class Landing { Whole, Overhang, Miss };
    static Landing judgeLanding(float boxLeft, float boxRight, float platLeft, float platRight);

    // --- the level frame's call-backs -------------------------------------------
    // A fresh round: a new platform place and a new pass time, then 3-2-1-go.
    void newTurn() override;
    // The failed round again with the same platform and pass time.
    void restartTurn() override;
    void onExit() override;

    // The red burst under a box that fell past the platform.
    void destroyBox();
    // The looping sound while an overhang shrinks, and its end.
    void beginScaleWrongBlock();
    void endScaleWrongBlock();

  protected:
    void initSceneGraphic() override;
    // Every touch drops a flying box.
    bool levelTouchBegan(const eng::Touch& touch) override;

  private:
    void startTurn();
    void reTurn();
    // The arrow bobs, the box waits at the left edge, the countdown runs and
    // `then` starts the flight.
    void prepareFlight(void (BoxRunLevel::*then)());
    void fly();

    float flightDuration = 0.75f;
    float platformX = 0, platformY = 0;
    eng::Sprite* runBox = nullptr;
    eng::Sprite* platform = nullptr;
    eng::Sprite* platformArrow = nullptr;
    eng::Sprite* landingGhost = nullptr;
    unsigned overhangSoundId = 0;
    bool overhangSounding = false;
    bool tapAllowed = false;
};
