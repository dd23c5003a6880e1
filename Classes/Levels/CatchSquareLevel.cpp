/*
 * Bounces a square between two walls, hides it, and judges whether the player's tap falls while it
 * is inside a central zone. A round passes through flags in a fixed order: readyShown accepts the
 * first tap, readyTapped waits for the next wall, watchArmed lets watchSquare look for the square
 * leaving the zone, and tapWindowOpen accepts the deciding tap. The moves to the right and to the
 * left start each other through call-backs, so the square keeps running unseen until judgeTap
 * stops it. resetElementsState puts all of this back before a new round.
 */
#include "Levels/CatchSquareLevel.h"

#include "LevelFlow/DropMenu.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/BitmapLabel.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {
constexpr const char* kWatchKey = "watch-square";
constexpr const char* kFront = "level_4_background2.png";
constexpr const char* kWall = "level_4_redstriples.png";
constexpr const char* kGlow = "level_4_zasvetka.png";

RefPtr<Action> blinkForever() {
    return RepeatForever::create(Blink::create(1.0, 1));
}
} // namespace

// Gives 1.5 for round 1 and for any value other than 2 or 3. For a square 102 wide the half-widths
// are 153, 102 and 76.5 in rounds 1 to 3.
float CatchSquareLevel::zoneFactor(int d) {
    return d == 2 || d == 3 ? scaleIncrease[d - 2] : 1.5f;
}

bool CatchSquareLevel::whollyInside(float left, float right, float zoneLeft, float zoneRight) {
    return zoneLeft < left && zoneRight > right;
}

// --- creation ------------------------------------------------------------------------

void CatchSquareLevel::initSceneGraphic() {
    const float cx = screenCenter.x;
    const float cy = screenCenter.y;

    addBackground("level_4_background.png", false, 1)->setTag(kBackgroundTag);
    addLevelFrame(
        "Watch the red box movements,\nwhen it disappears continue it\u2019s motion in your mind\nand tap "
        "the screen when it might be inside the marked zone\nin the center of the screen.");
    difficulty = 1;

    // Both fronts use one image anchored at its left edge. Mirroring this one makes it reach left
    // from the centre, so the two meet there when closed.
    auto left = Sprite::create(kFront);
    left->setScaleX(-1);
    left->setAnchorPoint(Vec2(0, 0.5f));
    left->setPosition(screenCenter);
    addChild(left, 1, kLeftFrontTag);
    leftFront = left.get();

    auto right = Sprite::create(kFront);
    right->setAnchorPoint(Vec2(0, 0.5f));
    right->setPosition(screenCenter);
    addChild(right, 1, kRightFrontTag);
    rightFront = right.get();
    // The fronts stand still once a round has opened them, while the square
    // runs over them: the frame up to them is kept rather than drawn again.
    rightFront->setStaticLayer(true);

    auto box = Sprite::create("whitebox_102x102_s.png");
    box->setColor(kRed);
    box->setPosition(Vec2(cx, cy + kSquareRise));
    addChild(box, 2, kSquareTag);
    square = box.get();
    squareSize = square->getContentSize();

    const Vec2 leftWall(cx - kWallOffset, cy);
    const Vec2 rightWall(cx + kWallOffset, cy);
    auto wallL = Sprite::create(kWall);
    wallL->setPosition(leftWall);
    addChild(wallL, 3);

    // Each glow reaches from its wall into the field.
    auto glowL = Sprite::create(kGlow);
    // The image reaches left from its right-hand anchor; the negative scale turns it about that
    // point, so here it reaches right.
    glowL->setScale(-1);
    glowL->setAnchorPoint(Vec2(1, 0.5f));
    glowL->setBlendFunc(BlendFunc::alphaAdditive());
    glowL->setPosition(leftWall);
    glowL->setOpacity(0);
    addChild(glowL, 3, kLeftGlowTag);
    leftGlow = glowL.get();

    auto wallR = Sprite::create(kWall);
    wallR->setPosition(rightWall);
    addChild(wallR, 3);

    auto glowR = Sprite::create(kGlow);
    glowR->setAnchorPoint(Vec2(1, 0.5f));
    glowR->setBlendFunc(BlendFunc::alphaAdditive());
    glowR->setPosition(rightWall);
    glowR->setOpacity(0);
    addChild(glowR, 3, kRightGlowTag);
    rightGlow = glowR.get();

    auto ready = BitmapLabel::create("tap when ready", "Font_63pt_white.fnt");
    ready->setPosition(Vec2(cx, cy - 150));
    ready->setColor(kRed);
    addChild(ready, 3, kReadyLabelTag);
    readyLabel = ready.get();

    watchTouches(1.0f, 4);
    // Comes last because it uses the pointers to the square, fronts, glows and label set above.
    resetElementsState();
}

// --- a round -----------------------------------------------------------------------------

void CatchSquareLevel::resetElementsState() {
    leftFront->stopAllActions();
    leftFront->setPosition(screenCenter);
    rightFront->stopAllActions();
    rightFront->setPosition(screenCenter);
    squareDirection = 0;
    square->stopAllActions();
    square->setColor(kRed);
    square->setPosition(Vec2(screenCenter.x, screenCenter.y + kSquareRise));
    setSquareVisible(true);
    for (Sprite* glow : {leftGlow, rightGlow}) {
        glow->stopAllActions();
        glow->setOpacity(0);
    }
    readyTextLabelEnabled(false);
    readyShown = false;
    tapWindowOpen = false;
    readyTapped = false;
    watchArmed = false;
    // The watch may still be scheduled if the round ended before the square was hidden.
    unschedule(kWatchKey);
    zoneRect = Rect();
}

void CatchSquareLevel::changeDiff() {
    difficulty = currentRound();
}

void CatchSquareLevel::newTurn() {
    resetElementsState();
    // The delay equals the 1.0 the fronts take to open, so the square sets off once the zone is
    // fully shown.
    runAction(Sequence::create({CallBack::create([this] { shiftFrontForDifficulty(difficulty); }),
                                Delay::create(1.0), CallBack::create([this] { startSquareMove(); })}));
}

// Sets the zone used for judging and slides the fronts to it. In round 2, with the centre at 512
// and a square 102 wide, the zone runs from 410 to 614 while the fronts stop at 427 and 597. Taps
// are judged by zoneRect, not by the visible gap, and only its left and right edges matter.
void CatchSquareLevel::shiftFrontForDifficulty(int d) {
    const float b = squareSize.width * zoneFactor(d);
    const float cx = screenCenter.x;
    zoneRect = Rect(cx - b, 0, 2 * b, winSize.height);
    leftFront->runAction(MoveTo::create(1.0, Vec2(cx - b + kFrontOverlap, screenCenter.y)));
    rightFront->runAction(MoveTo::create(1.0, Vec2(cx + b - kFrontOverlap, screenCenter.y)));
    Audio::device().playEffect("robot.mp3", false);
}

// --- bouncing ----------------------------------------------------------------------------------

void CatchSquareLevel::startSquareMove() {
    moveSquareToRight(10);
    schedule(kWatchKey, 0, [this](float) { watchSquare(); });
}

// The duration also tells the first move from the later ones, so a bounce must not pass 10. From
// the centre to the wall a square 102 wide covers 470 - 51 = 419 in 1 second, and a full crossing
// covers 838 in 2 seconds, which keeps the speed constant.
void CatchSquareLevel::moveSquareToRight(int tenths) {
    squareDirection = 1;
    square->stopAllActions();
    const double t = tenths / 10.0;
    // The first move starts from the middle; every later one at the left wall.
    if (tenths == 10)
        runAction(delayedCall(t, [this] { setGoReady(); }));
    else
        enableStripeGlow(1);
    const Vec2 to(screenCenter.x + kWallOffset - squareSize.width * 0.5f, square->getPosition().y);
    square->runAction(
        Sequence::create({MoveTo::create(t, to), CallBack::create([this] { moveSquareToLeft(20); })}));
}

void CatchSquareLevel::moveSquareToLeft(int tenths) {
    squareDirection = -1;
    // Must come before enableStripeGlow, which may start the square's fade; stopping the actions
    // afterwards would cancel it.
    square->stopAllActions();
    enableStripeGlow(-1);
    const Vec2 to(screenCenter.x - kWallOffset + squareSize.width * 0.5f, square->getPosition().y);
    square->runAction(Sequence::create(
        {MoveTo::create(tenths / 10.0, to), CallBack::create([this] { moveSquareToRight(20); })}));
}

// Marks a bounce with sound and light, which continue while the square is unseen. A ready tap
// takes effect only here, so the fade starts at a wall; clearing the flag makes it start once.
void CatchSquareLevel::enableStripeGlow(int side) {
    log("aa");
    Audio::device().playEffect("box_collide.mp3", false);
    Sprite* glow = side > 0 ? leftGlow : rightGlow;
    glow->stopAllActions();
    glow->setOpacity(255);
    glow->runAction(FadeOut::create(0.25));
    if (readyTapped) {
        readyTapped = false;
        fadeOutSquare();
    }
}

void CatchSquareLevel::setGoReady() {
    readyTextLabelEnabled(true);
    readyShown = true;
}

// Hides the label through its opacity. Blinking switches visibility, and stopping it halfway could
// leave the label invisible, so visibility is switched back on each time.
void CatchSquareLevel::readyTextLabelEnabled(bool on) {
    readyLabel->stopAllActions();
    readyLabel->setVisible(true);
    readyLabel->setOpacity(on ? 255 : 0);
    if (on)
        readyLabel->runAction(blinkForever());
}

// --- the unseen run ----------------------------------------------------------------------------

void CatchSquareLevel::fadeOutSquare() {
    // The fade runs beside the move, which carries on. Watching is armed half a second before the
    // time go321 returns.
    const float t = DropMenu::go321(0);
    square->runAction(FadeOut::create(0.3));
    runAction(delayedCall(t - 0.5, [this] { setWillStartMonitoring(); }));
}

void CatchSquareLevel::setWillStartMonitoring() {
    watchArmed = true;
}

// Opens the tap window once the square has left the zone on the side it is heading for. With a
// zone from 410 to 614, a square 102 wide moving right at x = 670 has its left edge at 619 and has
// passed. It must then bounce before entering the zone again, so the window never opens with the
// square already inside.
void CatchSquareLevel::watchSquare() {
    if (!watchArmed)
        return;
    const float x = square->getPosition().x;
    const float half = squareSize.width * 0.5f;
    const bool passed = squareDirection < 0 ? zoneRect.minX() > x + half : zoneRect.maxX() < x - half;
    if (!passed)
        return;
    unschedule(kWatchKey);
    watchArmed = false;
    startMonitoring();
}

void CatchSquareLevel::startMonitoring() {
    tapWindowOpen = true;
    setSquareVisible(false);
}

void CatchSquareLevel::stopMonitoring() {
    setSquareVisible(true);
    square->stopAllActions();
}

// Opacity is restored even when hiding, as the fade has left it at 0; from here on visibility
// alone conceals the square.
void CatchSquareLevel::setSquareVisible(bool on) {
    square->setOpacity(255);
    square->setVisible(on);
}

// --- taps -----------------------------------------------------------------------------------------

bool CatchSquareLevel::levelTouchBegan(const Touch&) {
    // Under the pause panel no tap is the player's answer.
    if (isPaused())
        return false;
    // Taps between the ready tap and the opening of the window match neither branch and have no
    // effect.
    if (readyShown) {
        Audio::device().playEffect("game_menu_tap.mp3", false);
        readyShown = false;
        readyTapped = true;
        readyTextLabelEnabled(false);
    } else if (tapWindowOpen) {
        judgeTap();
    }
    return false;
}

// Closes the window first, so a second tap is not judged, and stops the square before reading its
// position. In round 3, with the centre at 512 and a square 102 wide, the zone runs from 435.5 to
// 588.5. At x = 530 the square spans 479 to 581 and counts as inside; at x = 540 it ends at 591
// and is a mistake.
void CatchSquareLevel::judgeTap() {
    tapWindowOpen = false;
    stopMonitoring();
    const float x = square->getPosition().x;
    const float half = squareSize.width * 0.5f;
    // The frame holds a report made before its countdown has ended.
    if (whollyInside(x - half, x + half, zoneRect.minX(), zoneRect.maxX())) {
        Audio::device().playEffect("beep1.mp3", false);
        reportComplete(2.0f);
    } else {
        Audio::device().playEffect("error.mp3", false);
        square->setColor(kMissGrey);
        reportMistake(1.0f);
    }
}

// --- pause -----------------------------------------------------------------------------------------

void CatchSquareLevel::pauseLevel() {
    if (isPaused())
        return;
    log("CatchSquareLevel::pauseLevel");
    pause();
    // Hides by visibility alone, leaving the opacity as it was, which resumeLevel depends on to
    // keep a faded square unseen.
    square->setVisible(false);
}

void CatchSquareLevel::resumeLevel() {
    if (!isPaused())
        return;
    log("CatchSquareLevel::resumeLevel");
    resume();
    // Only as it was: a faded square stays unseen, and so does the one of an
    // open tap window.
    if (!tapWindowOpen)
        square->setVisible(true);
}
