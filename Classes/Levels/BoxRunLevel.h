#pragma once
// Level 5, "box running": a red box flies again and again from the left edge
// to the right one above a grey platform; one tap anywhere drops it. A box
// that lands wholly on the platform completes the round, one that overhangs
// or misses it is a mistake. Every round is one drop.
//
//   eng::SceneManager::instance().replaceScene(BoxRunLevel::scene());
#include <cstdint>

#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/Types.h"

namespace eng {
class Sprite;
}

class BoxRunLevel : public eng::Layer, public eng::TouchDelegate {
  public:
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<BoxRunLevel> create();
    bool init() override;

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
    void newTurn();
    // The failed round again with the same platform and pass time.
    void restartTurn();
    void pauseLevel();
    void resumeLevel();
    void changeDiff();

    // --- touches (priority 2, not swallowing; never claims) ------------------------
    bool touchBegan(const eng::Touch& touch) override;
    void onEnter() override;
    void onExit() override;

    // The tap marker under every touch.
    void showTap(const eng::Touch& touch);
    // The red burst under a box that fell past the platform.
    void destroyBox();
    // The looping sound while an overhang shrinks, and its end.
    void beginScaleWrongBlock();
    void endScaleWrongBlock();

  private:
    void initSceneGraphic();
    void startTurn();
    void reTurn();
    // The arrow bobs, the box waits at the left edge, the countdown runs and
    // `then` starts the flight.
    void prepareFlight(void (BoxRunLevel::*then)());
    void fly();
    void playLater(eng::Node* node, double delay, const char* sound);

    float platformScaleX = 0.7f;
    float flightDuration = 0.75f;
    float platformX = 0, platformY = 0;
    int flightTime = 750;
    int heightDivisor = 2;
    eng::Sprite* runBox = nullptr;
    eng::Sprite* platform = nullptr;
    eng::Sprite* platformArrow = nullptr;
    eng::Sprite* landingGhost = nullptr;
    eng::Size winSize;
    eng::Vec2 screenCenter;
    unsigned overhangSoundId = 0;
    bool overhangSounding = false;
    bool tapAllowed = false;
};
