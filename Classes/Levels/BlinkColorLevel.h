#pragma once
// Level 12, "colour blinking": one big square above the centre flashes red
// or green again and again. When the flashes are over the level asks how
// many red flashes the player has seen and then how many green ones, typed
// on the keypad as in level 4.
//
//   eng::SceneManager::instance().replaceScene(BlinkColorLevel::scene());
#include <cstdint>

#include "Levels/ColourOrder.h"
#include "Levels/CountQuestions.h"
#include "Levels/LevelLayer.h"

namespace eng {
class Sprite;
}

class BlinkColorLevel : public Level<BlinkColorLevel> {
  public:
    static constexpr const char* kName = "BlinkColorLevel";

    // Per round: flashes (one fewer half the time, once the round is set),
    // the base length of a flash and the base time from one flash's start
    // to the next.
    static constexpr uint8_t diffIncrease[3] = {10, 15, 18};
    static constexpr int velocityIncrease[3] = {500, 350, 250};
    static constexpr int stepIncrease[3] = {1500, 1000, 1000};
    static constexpr int kMaxFlashes = 18;

    // --- the level frame's call-backs -------------------------------------------
    // New colours; the first flash comes a little over an interval after go.
    void newTurn() override;
    // The failed round again: as many red and green flashes, in a new order.
    void restartTurn() override;
    void changeDiff() override;

  protected:
    void initSceneGraphic() override;

  private:
    void startTurn();
    void locateBlock();
    // A flash has ended; after the last come the questions.
    void blockOutLine();

    int roundFlashCount = 10;
    // Never shown: it runs the flash timer.
    eng::Sprite* redLine = nullptr;
    // Around the square between flashes.
    eng::Sprite* panelFrame = nullptr;
    ColourOrder flashIsGreen{kMaxFlashes};
    CountQuestions questions;
    int launchedCount = 0;
    int landedCount = 0;
};
