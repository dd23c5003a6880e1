#include "Levels/VGradientLevel.h"

#include <cmath>

#include "LevelFlow/DropMenu.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/GradientLayer.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {
// Per round: seconds the line would take to rise through the whole height,
// and the zone band's vertical scale (200 units high at 1), which is also the
// judging tolerance in hundreds of units either side of its centre.
constexpr float moveDurationOnTurn[3] = {12, 15, 20};
constexpr float scaleSizeOnTurn[3] = {0.8f, 0.5f, 0.25f};

// Over the band, below the frame: a spark under the background would never show.
constexpr int kMarkerZ = 4;
} // namespace

// --- creation ------------------------------------------------------------------------

void VGradientLevel::initSceneGraphic() {
    addBackground(kBackground, false, 1)->setTag(kBackgroundTag);
    addLevelFrame("Continue red line\u2019s motion in your mind\nand stop it inside marked zone.");
    difficulty = 1;
    zoneCenterY = screenCenter.y * 1.5f;

    auto band = Sprite::create("whitestrip_1136x200_s.png");
    band->setPosition(Vec2(screenCenter.x, zoneCenterY));
    band->setColor(Color3(230, 230, 230));
    band->setOpacity(10);
    // Darkens what lies beneath it; the opacity plays no part.
    band->setBlendFunc(BlendFunc::modulate());
    band->setTag(kZoneTag);
    addChild(band, 3);
    zone = band.get();

    // Transparent at the bottom, red at the top: its upper edge is the line.
    auto rising = GradientLayer::create(Color4(100, 100, 100, 0), Color4(255, 0, 0, 255), Vec2(0, 1));
    rising->setAnchorPoint(Vec2(0, 0));
    rising->setContentSize(winSize);
    rising->setTag(kGradientTag);
    addChild(rising, 2);
    gradient = rising.get();

    watchTouches(1.0f, kMarkerZ);
    useEffects({"beep1.mp3"});
    resetElementsState();
}

void VGradientLevel::resetElementsState() {
    tapAllowed = false;
    watching = false;
    zone->stopAllActions();
    zone->setScaleY(0);
    zone->setVisible(true);
    gradient->stopAllActions();
    gradient->setAnchorPoint(Vec2(0, 0));
    // Its upper edge on the bottom edge of the screen.
    gradient->setPosition(Vec2(0, -winSize.height));
    gradient->setVisible(false);
    gradient->setEndColor(kRed);
    gradient->setOpacity(255);
}

// --- rounds ------------------------------------------------------------------------------

void VGradientLevel::newTurn() {
    resetElementsState();
    openTheDoor();
}

void VGradientLevel::openTheDoor() {
    Audio::device().playEffect("robot.mp3", false);
    zone->runAction(Sequence::create({CallBack::create([this] { startMonitoring(); }),
                                      ScaleTo::create(1.0, 1.0f, scaleSizeOnTurn[difficulty - 1])}));
}

void VGradientLevel::startMonitoring() {
    const float m = moveDurationOnTurn[difficulty - 1];
    const float h = winSize.height;
    DropMenu::go321(0.25f);
    tapAllowed = false;
    watching = true;
    gradient->setVisible(true);
    // H / M units a second all the way: to a quarter of the height in sight,
    // on to half the height fading out, then unseen to the top.
    gradient->runAction(Sequence::create(
        {Delay::create(1.0), MoveTo::create(m * 0.25, Vec2(0, h / 4 - h)),
         CallBack::create([this] { setTapAllowed(); }),
         Spawn::create({MoveTo::create(m * 0.25, Vec2(0, h / 2 - h)), FadeOut::create(m / 10)}),
         MoveTo::create(m * 0.5, Vec2(0, 0)), CallBack::create([this] { gradientEndMove(); })}));
}

void VGradientLevel::setTapAllowed() {
    tapAllowed = true;
}

float VGradientLevel::lineHeight() const {
    return gradient->getPosition().y + winSize.height;
}

// --- the tap -------------------------------------------------------------------------------

bool VGradientLevel::lineInZone(float height, float centreY, float tolerance) {
    return std::fabs(centreY - height) <= tolerance;
}

bool VGradientLevel::levelTouchBegan(const Touch&) {
    // While the pause menu rises the line stands still: a tap then stops
    // nothing.
    if (watching && tapAllowed && !isPaused()) {
        watching = false;
        tapAllowed = false;
        stopMonitoring();
    }
    return false;
}

void VGradientLevel::stopMonitoring() {
    gradient->stopAllActions();
    gradient->setOpacity(255);
    if (lineInZone(lineHeight(), zoneCenterY, scaleSizeOnTurn[difficulty - 1] * 100)) {
        gradient->setEndColor(kGreen);
        stopMonitoringPassed();
    } else {
        gradient->setEndColor(kGrey);
        stopMonitoringFailed();
    }
}

void VGradientLevel::stopMonitoringPassed() {
    Audio::device().playEffect("beep1.mp3", false);
    reportComplete(2.0);
}

void VGradientLevel::stopMonitoringFailed() {
    Audio::device().playEffect("error.mp3", false);
    reportMistake(1.0);
}

void VGradientLevel::gradientEndMove() {
    // The run is over: no later tap is judged.
    watching = false;
    tapAllowed = false;
    Audio::device().playEffect("error.mp3", false);
    gradient->stopAllActions();
    gradient->setOpacity(255);
    gradient->setEndColor(kGrey);
    reportMistake(0.5);
}

// --- difficulty and pause --------------------------------------------------------------------

void VGradientLevel::changeDiff() {
    const int r = currentRound();
    difficulty = r ? r : 1;
}

void VGradientLevel::pauseLevel() {
    pause();
}

void VGradientLevel::resumeLevel() {
    resume();
}
