/*
 * Runs a reaction round in which two bars cross the screen and the player stops each one with its
 * own button. newTurn() puts the bars back at their edges and schedules startTurn(), which unlocks
 * the buttons and sets both bars moving. A run then leads to buttonPressed(), which checks the
 * bar's leading end against its band, or to lineRunOut(). Stopping a bar's actions also drops the
 * call at the end of its run, so a stopped bar cannot run out later.
 */
#include "Levels/LineRunLevel.h"

#include "General/TouchableSprite.h"
#include "LevelFlow/DropMenu.h"
#include "Levels/JitteredTime.h"
#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {
constexpr const char* kBarImage = "whitestrip_1136x40_s.png";
constexpr const char* kBandImage = "whitestrip_1136x200_s.png";
constexpr int kArrowTag = 53;
} // namespace

// --- creation ------------------------------------------------------------------------

void LineRunLevel::initSceneGraphic() {
    const float w = winSize.width;
    const float h = winSize.height;

    addBackground();
    colours = AnswerColours::current();
    addLevelFrame(colours.named(
        "Tap red and green buttons\nwhen line of the corresponding color\nreaches marked zone."));

    // The arrows point the way each bar runs.
    redButton = makeButton(Vec2(100, h * 0.25f), colours.first, 180);
    greenButton = makeButton(Vec2(w - 100, h * 0.25f), colours.second, 90);
    // The centre lies 300 from the right edge. At 200 thick the band takes leading ends from w -
    // 400 to w - 200; at scale 0.25 only from w - 325 to w - 275.
    redBand = makeBand(-90, Vec2(w - 100 - 100 - 100, 568 - 200), colours.first);
    greenBand = makeBand(0, Vec2(568, h * 0.25f + screenCenter.y), colours.second);
    // The bands stand still through a round while the bars run over them:
    // the frame up to them is kept rather than drawn again.
    greenBand->setStaticLayer(true);

    auto red = Sprite::create(kBarImage);
    red->setColor(colours.first);
    addChild(red);
    redBar = red.get();

    auto green = Sprite::create(kBarImage);
    green->setRotation(90);
    green->setColor(colours.second);
    addChild(green);
    greenBar = green.get();

    redDone = greenDone = false;
    // The scale works along the band's own height, before rotation: it thins the red band along
    // the screen's x and the green one along y.
    redBand->setScaleY(bandScale());
    greenBand->setScaleY(bandScale());

    // Touches only leave the tap marker; the buttons take them as well.
    watchTouches(0.5f);
}

TouchableSprite* LineRunLevel::makeButton(Vec2 at, Color3 colour, float arrowRotation) {
    auto button = TouchableSprite::createWithFile("whitebox_102x102_s.png", 0, 250, 250, true, true,
                                                  TouchPriority::kWidget, true);
    button->setColor(colour);
    button->setPosition(at);
    TouchableSprite* raw = button.get();
    button->setBeganAction([this, raw](Ref*) { buttonPressed(raw); }, raw);
    auto arrow = Sprite::create("left_arrow_white.png");
    arrow->setPosition(Vec2(51, 51));
    arrow->setRotation(arrowRotation);
    button->addChild(arrow, 1, kArrowTag);
    // Live only while the bars run.
    button->setStatus(false);
    addChild(button);
    return raw;
}

Sprite* LineRunLevel::makeBand(float rotation, Vec2 at, Color3 glowColour) {
    auto band = Sprite::create(kBandImage);
    band->setRotation(rotation);
    band->setPosition(at);
    band->setOpacity(75);
    band->setColor(kGrey);
    auto glow = Sprite::create("whitegradient_1136x200.png");
    const Size s = band->getContentSize();
    glow->setPosition(Vec2(s.width / 2, s.height / 2));
    glow->setColor(glowColour);
    glow->setOpacity(50);
    band->addChild(glow);
    addChild(band);
    return band.get();
}

// --- rounds ------------------------------------------------------------------------------

void LineRunLevel::newTurn() {
    redDone = greenDone = false;
    redBand->setScaleY(bandScale());
    greenBand->setScaleY(bandScale());
    // A button left live by the round before must not judge this one
    // before its bars run.
    redButton->setStatus(false);
    greenButton->setStatus(false);

    // Stopping comes before the colours are set, since a running tint to grey would go on changing
    // them. On the red bar it also cancels a start still pending from an earlier newTurn().
    redBar->stopAllActions();
    greenBar->stopAllActions();
    redBar->setColor(colours.first);
    greenBar->setColor(colours.second);
    // Half a bar outside the edge puts the leading end exactly on it: a bar 1136 long starts with
    // its centre at x = -568. The bounding box takes in the rotation, so the green bar's length is
    // its box height.
    redBar->setPosition(Vec2(-redBar->boundingBox().size.width / 2, screenCenter.y));
    greenBar->setPosition(Vec2(screenCenter.x, -greenBar->boundingBox().size.height / 2));

    const float t = DropMenu::go(0, true);
    redBar->runAction(delayedCall(t + 0.5, [this] { startTurn(); }));
}

void LineRunLevel::startTurn() {
    redButton->setStatus(true);
    greenButton->setStatus(true);
    const float y = screenCenter.y;
    const float x = screenCenter.x;
    // Each bar draws its own time, so they run at different speeds.
    redBar->runAction(
        Sequence::create({Delay::create(0.5),
                          MoveTo::create(jitteredTime(perRound(velocityIncrease)),
                                         Vec2(winSize.width - redBar->boundingBox().size.width / 2, y)),
                          CallBack::create([this] { lineRunOut(redBar); })}));
    greenBar->runAction(
        Sequence::create({Delay::create(0.5),
                          MoveTo::create(jitteredTime(perRound(velocityIncrease)),
                                         Vec2(x, winSize.height - greenBar->boundingBox().size.height / 2)),
                          CallBack::create([this] { lineRunOut(greenBar); })}));
}

// --- the buttons ----------------------------------------------------------------------------

void LineRunLevel::buttonPressed(TouchableSprite* button) {
    log("button Pressed");
    const bool red = button == redButton;
    Sprite* bar = red ? redBar : greenBar;
    Sprite* other = red ? greenBar : redBar;
    button->setStatus(false);
    // Freezes the bar before its box is measured, and removes the pending lineRunOut() call.
    bar->stopAllActions();

    const Rect barBox = bar->boundingBox();
    const Rect bandBox = (red ? redBand : greenBand)->boundingBox();
    // Red runs right, so its leading end is maxX and the band's thickness is its box width; green
    // runs up, so maxY and height serve instead.
    const bool inside = red ? insideBand(barBox.maxX(), bandBox.midX(), bandBox.size.width / 2)
                            : insideBand(barBox.maxY(), bandBox.midY(), bandBox.size.height / 2);
    if (inside) {
        (red ? redDone : greenDone) = true;
        Audio::device().playEffect("beep1.mp3", false);
    } else {
        bar->runAction(TintTo::create(0.5, kGrey));
        // Otherwise the other bar could still reach its end and report a second mistake for the
        // same round.
        other->stopAllActions();
        reportMistake(1.0);
        Audio::device().playEffect("error.mp3", false);
    }
    // A missed bar leaves its flag false, so a hit with the other one cannot complete the round.
    if (redDone && greenDone)
        reportComplete(1.0);
}

void LineRunLevel::lineRunOut(Sprite* bar) {
    log("Line run Out");
    // Stop first, tint after: the other way round the tint would be stopped along with the run.
    redBar->stopAllActions();
    greenBar->stopAllActions();
    bar->runAction(TintTo::create(0.5, kGrey));
    Audio::device().playEffect("error.mp3", false);
    reportMistake(0);
}
