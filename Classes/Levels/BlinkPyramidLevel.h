#pragma once
// Level 16, "pyramid blinking": a stack of bars, narrowest at the bottom,
// stands in the middle of the screen. The bottom bar is red; the bar above
// the last red one blinks grey, then red for a shorter while, again and
// again. A tap while it is red keeps it red and sets the next one blinking,
// a little faster; a tap while it is grey is a mistake. The round is complete
// when every bar is red.
//
//   eng::SceneManager::instance().replaceScene(BlinkPyramidLevel::scene());
#include <cstdint>

#include "Levels/LevelLayer.h"

namespace eng {
class Sprite;
}

class BlinkPyramidLevel : public Level<BlinkPyramidLevel> {
  public:
    static constexpr const char* kName = "BlinkPyramidLevel";

    // Bottom to top; 82 high, 86 apart.
    static constexpr int kMaxBars = 5;
    static constexpr const char* frameFileNames[kMaxBars] = {"whitebox_82x82_s.png", "whitebox_254x82_s.png",
                                                             "whitebox_426x82_s.png", "whitebox_598x82_s.png",
                                                             "whitebox_770x82_s.png"};
    static constexpr float kBarSpacing = 86;

    // Per round: bars in play, base grey time and base red time (ms).
    static constexpr uint8_t diffIncrease[3] = {3, 4, 5};
    static constexpr int stepIncrease[3] = {1500, 1000, 1000};
    static constexpr int velocityIncrease[3] = {500, 450, 400};

    static constexpr eng::Color3 kRed{255, 0, 0};
    static constexpr eng::Color3 kGrey{160, 160, 160};
    static constexpr uint8_t kFaint = 102;

    // A new bar blinks a tenth faster per bar index than the one before it:
    // both base times shrink by bar × 10 %, truncated to whole milliseconds.
    static void shortenTimes(int bar, int& redTime, int& greyTime);

    // --- the level frame's call-backs -------------------------------------------
    // Fresh and failed rounds alike: the bottom bar red, the others faint
    // grey, the table times again; the blinking begins after the go signal.
    void newTurn() override;

  protected:
    void initSceneGraphic() override;
    // Every touch is a try at the blinking bar.
    bool levelTouchBegan(const eng::Touch& touch) override;

  private:
    void startTurn();
    // Sets bar `currentBar` blinking, grey phase first.
    void locateBlock();
    // The colour on screen and isRed change together, so a tap is judged on
    // what the player sees.
    void blinkRed();
    void blinkGray();
    void playBlinkSound();
    eng::Sprite* blinkingBar() const;

    bool tapAllowed = false;
    bool isRed = false;
    int greyTime = 1500;
    int redTime = 500;
    int currentBar = 1;
    // Hidden; it only runs the level's timers.
    eng::Sprite* redLine = nullptr;
    eng::Node* pyramid = nullptr;
    eng::Sprite* bars[kMaxBars] = {};
};
