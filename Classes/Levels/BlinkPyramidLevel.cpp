#include "Levels/BlinkPyramidLevel.h"

#include <cmath>

#include "LevelFlow/DropMenu.h"
#include "Levels/JitteredTime.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Sprite.h"

using namespace eng;

// --- creation ------------------------------------------------------------------------

void BlinkPyramidLevel::initSceneGraphic() {
    addBackground();
    addLevelFrame("Tap the screen when flashing line is red.\nMake all lines red.");

    auto line = Sprite::create("level_3_redstriples_h.png");
    line->setVisible(false);
    addChild(line);
    redLine = line.get();

    auto stack = Node::create();
    for (int i = 0; i < kMaxBars; ++i) {
        auto bar = Sprite::create(frameFileNames[i]);
        bar->setPosition(Vec2(0, kBarSpacing * static_cast<float>(i)));
        bar->setOpacity(kFaint);
        bar->setColor(kGrey);
        bar->setVisible(false);
        stack->addChild(bar);
        bars[i] = bar.get();
    }
    stack->setPosition(Vec2(screenCenter.x, screenCenter.y - 172));
    addChild(stack);
    pyramid = stack.get();

    // The round-1 values: the frame sets the difficulty only when it moves
    // to another round.
    barCount = diffIncrease[0];
    greyTime = stepIncrease[0];
    redTime = velocityIncrease[0];
    tapAllowed = false;

    // The bars blink on their own actions; under the pause menu they stand
    // still with the rest of the level.
    watchTouches(0);
}

// --- rounds ------------------------------------------------------------------------------

void BlinkPyramidLevel::newTurn() {
    // The pause group (the timer line and the bars) has been cleared.
    tapAllowed = false;
    isRed = false;
    for (int i = 0; i < kMaxBars; ++i) {
        Sprite* bar = bars[i];
        if (i >= barCount) {
            bar->setVisible(false);
            continue;
        }
        bar->setColor(i == 0 ? kRed : kGrey);
        bar->setOpacity(i == 0 ? 255 : kFaint);
        bar->setVisible(true);
    }
    // A failed round starts again from the table times.
    greyTime = perRound(stepIncrease);
    redTime = perRound(velocityIncrease);
    // Centred vertically.
    pyramid->setPosition(Vec2(screenCenter.x, screenCenter.y - (static_cast<float>(barCount) * 43 - 43)));
    redLine->runAction(delayedCall(0.5, [this] { startTurn(); }));
}

void BlinkPyramidLevel::startTurn() {
    DropMenu::go(0, true);
    tapAllowed = true;
    currentBar = 1;
    redLine->runAction(delayedCall(0.3, [this] { locateBlock(); }));
}

void BlinkPyramidLevel::shortenTimes(int bar, int& red, int& grey) {
    const double f = bar * 0.1;
    red = static_cast<int>(std::trunc(red - f * red));
    grey = static_cast<int>(std::trunc(grey - f * grey));
}

void BlinkPyramidLevel::locateBlock() {
    shortenTimes(currentBar, redTime, greyTime);
    const double redPhase = jitteredTime(redTime);
    const double greyPhase = jitteredTime(greyTime);
    // The two phases keep their lengths for this bar.
    blinkingBar()->runAction(RepeatForever::create(
        Sequence::create({Delay::create(greyPhase), CallBack::create([this] { playBlinkSound(); }),
                          CallBack::create([this] { blinkRed(); }), Delay::create(redPhase),
                          CallBack::create([this] { blinkGray(); })})));
}

Sprite* BlinkPyramidLevel::blinkingBar() const {
    return bars[currentBar < kMaxBars ? currentBar : kMaxBars - 1];
}

void BlinkPyramidLevel::blinkRed() {
    Sprite* bar = blinkingBar();
    bar->setColor(kRed);
    bar->setOpacity(255);
    isRed = true;
}

void BlinkPyramidLevel::blinkGray() {
    Sprite* bar = blinkingBar();
    bar->setColor(kGrey);
    bar->setOpacity(kFaint);
    isRed = false;
}

void BlinkPyramidLevel::playBlinkSound() {
    Audio::device().playEffect("tick1.mp3", false);
}

// --- the tap -------------------------------------------------------------------------------

bool BlinkPyramidLevel::levelTouchBegan(const Touch&) {
    // While the pause menu rises the bars stand still: a bar frozen red is
    // no catch.
    if (!tapAllowed || isPaused())
        return false;
    blinkingBar()->stopAllActions();
    if (isRed) {
        // The caught bar stays red.
        Audio::device().playEffect("beep1.mp3", false);
        isRed = false;
        currentBar += 1;
        if (currentBar == barCount) {
            tapAllowed = false;
            reportComplete(1.0);
        } else {
            locateBlock();
        }
        return false;
    }
    tapAllowed = false;
    for (int i = currentBar; i < barCount; ++i)
        bars[i]->runAction(Spawn::create({TintTo::create(0.5, kGrey), FadeTo::create(0.5, 255)}));
    Audio::device().playEffect("error.mp3", false);
    reportMistake(1.0);
    return false;
}

// --- difficulty -----------------------------------------------------------------------------

void BlinkPyramidLevel::changeDiff() {
    if (!currentRound())
        return;
    barCount = perRound(diffIncrease);
    greyTime = perRound(stepIncrease);
    redTime = perRound(velocityIncrease);
}
