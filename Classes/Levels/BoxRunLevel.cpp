/*
 * Runs a level in which a box crosses the screen until a tap drops it, and judges the drop against
 * a platform. newTurn() places the platform, and both it and restartTurn() go through
 * prepareFlight(), which resets the sprites, runs the countdown and then calls the start method it
 * was given. fly() repeats the pass until levelTouchBegan() stops it, picks one of three endings
 * and reports the result after a delay that lets the ending play. tapAllowed is true just from the
 * start of the flight to the first tap, so a flight takes one drop.
 */
#include "Levels/BoxRunLevel.h"

#include <algorithm>
#include <cmath>

#include "LevelFlow/DropMenu.h"
#include "Levels/BoxExplosion.h"
#include "Levels/JitteredTime.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {
// A whole number from 0 up to, but not including, the truncated range: 5.7 gives 0 to 4. A range
// below 1, even a negative one, gives 0, which avoids a modulo by zero when the platform leaves no
// room to move.
uint32_t randomBelow(float range) {
    const float whole = std::trunc(range);
    return eng::arc4random() % (whole >= 1 ? static_cast<uint32_t>(whole) : 1u);
}
} // namespace

// --- creation ------------------------------------------------------------------------

void BoxRunLevel::initSceneGraphic() {
    const float cx = screenCenter.x;
    const float cy = screenCenter.y;

    addBackground();
    addLevelFrame("Tap screen when red box is flying above the platform.");

    auto strip = Sprite::create("grey_strip.png");
    strip->setPosition(Vec2(cx + 200, cy - 150));
    strip->setColor(kGrey);
    addChild(strip, 0);
    platform = strip.get();

    auto arrow = Sprite::create("down_arrow_double_red.png");
    arrow->setPosition(Vec2(cx + 200, cy - 150));
    arrow->setColor(kRed);
    addChild(arrow, 0);
    platformArrow = arrow.get();

    // Marks where an overhanging box came down. It lies above the platform (z 0) and below the box
    // (z 2), so it shows through where the box has shrunk away.
    auto ghost = Sprite::create("whitebox_102x102_s.png");
    ghost->setColor(kGrey);
    ghost->setOpacity(200);
    ghost->setVisible(false);
    addChild(ghost, 1);
    landingGhost = ghost.get();

    auto box = Sprite::create("whitebox_102x102_s.png");
    box->setPosition(Vec2(-box->boundingBox().size.width * 0.5f, cy));
    box->setColor(kRed);
    addChild(box, 2);
    runBox = box.get();

    tapAllowed = false;
    // Round-1 values, so that the first newTurn() has a size, a time and a range to work with
    // before changeDiff() supplies others.
    flightTime = velocityIncrease[0];
    heightDivisor = heightIncrease[0];
    platformScaleX = scaleIncrease[0];
    platform->setScaleX(platformScaleX);

    watchTouches(0.5f);
}

void BoxRunLevel::onExit() {
    // The loop is otherwise ended by an action on the box; if the level is left during the shrink,
    // that action may not get to run and the sound would go on.
    if (overhangSounding)
        Audio::device().stopEffect(overhangSoundId);
    overhangSounding = false;
    LevelLayer::onExit();
}

// --- rounds ------------------------------------------------------------------------------

void BoxRunLevel::newTurn() {
    // The scale has to be set before the bounding box is read, since the ranges below depend on
    // the scaled width.
    platform->setScaleX(platformScaleX);
    const Rect bounds = platform->boundingBox();
    const float w = bounds.size.width;
    const float h = bounds.size.height;
    // Wholly in the right half; the lower edge at least 50 above the bottom.
    platformX = screenCenter.x + w / 2 + static_cast<float>(randomBelow(winSize.width * 0.5f - w));
    // A larger divisor keeps the platform lower. With a window 768 high and a platform 40 high,
    // divisor 2 gives centres from 70 to 413, divisor 4 from 70 to 221.
    platformY =
        h / 2 + 50 + static_cast<float>(randomBelow(winSize.height / static_cast<float>(heightDivisor) - h));
    platform->setPosition(Vec2(platformX, platformY));
    prepareFlight(&BoxRunLevel::startTurn);
}

void BoxRunLevel::restartTurn() {
    prepareFlight(&BoxRunLevel::reTurn);
}

void BoxRunLevel::prepareFlight(void (BoxRunLevel::*then)()) {
    // The pause group has been cleared: no old start is pending.
    // A round restarted from the pause menu may have been flying: the
    // countdown takes no drop.
    tapAllowed = false;

    platformArrow->setOpacity(255);
    // Set afresh because the bobbing may have been stopped partway, which would leave the arrow
    // off its place.
    platformArrow->setPosition(Vec2(platformX, platformY + 70));
    platformArrow->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(0.25, Vec2(0, -20)), MoveBy::create(0.4, Vec2(0, 20))})));

    landingGhost->stopAllActions();
    landingGhost->setVisible(false);

    // Undoes what the last drop left behind: the tint, the shifted anchor and the shrunken width.
    // The scale must be back at 1 before the bounding box is used to put the box just outside the
    // left edge.
    runBox->setColor(kRed);
    runBox->setAnchorPoint(Vec2(0.5f, 0.5f));
    runBox->setScale(1.0f);
    runBox->setPosition(Vec2(-runBox->boundingBox().size.width * 0.5f, screenCenter.y + 150));
    runBox->setOpacity(255);
    runBox->setVisible(true);

    const float t = DropMenu::go321(0.5);
    // The flight starts 0.75 s after the time go321() returns, the moment at which the arrow's
    // fade below is due to end.
    platform->runAction(delayedCall(t + 0.5 + 0.25, [this, then] { (this->*then)(); }));
    platformArrow->runAction(Sequence::create({Delay::create(t + 0.5), FadeTo::create(0.25, 0)}));
}

void BoxRunLevel::startTurn() {
    tapAllowed = true;
    platformArrow->stopAllActions();
    // The arrow's fade may end in this very frame, after this call.
    platformArrow->setOpacity(0);
    // Drawn here and not in reTurn(), so a repeated round flies at the speed the player has
    // already seen.
    flightDuration = static_cast<float>(jitteredTime(flightTime));
    fly();
}

void BoxRunLevel::reTurn() {
    tapAllowed = true;
    platformArrow->stopAllActions();
    platformArrow->setOpacity(0);
    fly();
}

// Both ends of the pass lie half a box beyond the screen, so the jump back to the start is not
// seen. The box must already be at the start height, as the target takes its y from it.
void BoxRunLevel::fly() {
    const float b = runBox->boundingBox().size.width * 0.5f;
    const float y = runBox->getPosition().y;
    const Vec2 start(-b, screenCenter.y + 150);
    runBox->runAction(RepeatForever::create(
        Sequence::create({MoveTo::create(flightDuration, Vec2(winSize.width + b, y)),
                          CallBack::create([this, start] { runBox->setPosition(start); })})));
}

// --- the tap -------------------------------------------------------------------------------

BoxRunLevel::Landing BoxRunLevel::judgeLanding(float boxLeft, float boxRight, float platLeft,
                                               float platRight) {
    // For a platform from 600 to 800, a box at 600 to 702 is Whole, 750 to 852 is Overhang and 801
    // to 903 is Miss. Edges that merely touch from outside count as Overhang, because the miss
    // test is strict.
    if (boxLeft >= platLeft && boxRight <= platRight)
        return Landing::Whole;
    if (boxRight < platLeft || boxLeft > platRight)
        return Landing::Miss;
    return Landing::Overhang;
}

bool BoxRunLevel::levelTouchBegan(const Touch&) {
    if (tapAllowed) {
        Audio::device().playEffect("game_menu_tap.mp3", false);
        tapAllowed = false;
        log("touchBegan: stop all actions");
        // The endless pass has to end first, or it would go on moving the box against the drop.
        runBox->stopAllActions();

        const float b = runBox->boundingBox().size.width * 0.5f;
        const float x = runBox->getPosition().x;
        const Rect plat = platform->boundingBox();
        const float platHalf = plat.size.width * 0.5f;
        const float platLeft = platformX - platHalf;
        const float platRight = platformX + platHalf;
        const float boxLeft = x - b;
        const float boxRight = x + b;
        // Half the box's width serves as half its height too, which holds because the box is
        // square and at scale 1 here.
        const float landingY = platform->getPosition().y + plat.size.height * 0.5f + b;

        switch (judgeLanding(boxLeft, boxRight, platLeft, platRight)) {
        case Landing::Whole:
            // Drop and tint take 1.0 s together; the beep runs beside them and sounds as the box
            // has turned green, half a second before the completion is due.
            runBox->runAction(
                Sequence::create({MoveTo::create(0.5, Vec2(x, landingY)), TintTo::create(0.5, kGreen)}));
            runBox->runAction(Sequence::create({Delay::create(1.0), PlayEffect::create("beep1.mp3")}));
            reportComplete(1.5);
            break;
        case Landing::Miss:
            // The fall ends with the box just below the screen, its top edge at 0, and
            // destroyBox() puts the burst at that edge.
            runBox->runAction(
                Sequence::create({MoveTo::create(0.5, Vec2(x, -b)),
                                  CallBack::create([this] { destroyBox(); }), TintTo::create(0.5, kGrey)}));
            runBox->runAction(Sequence::create({Delay::create(0.5), PlayEffect::create("error.mp3")}));
            reportMistake(1.0);
            break;
        case Landing::Overhang: {
            landingGhost->setPosition(Vec2(x, landingY));
            landingGhost->runAction(Sequence::create({Delay::create(0.5), Show::create()}));
            // Pin the outer edge, so the shrink keeps the overhanging part.
            float newX = x;
            float remaining = 1;
            // With a platform ending at 800 and a box from 750 to 852, the right edge is pinned at
            // 852 and remaining is 52 / 102, about 0.51, so the box shrinks to the stretch from
            // 800 to 852. Moving x by b makes up for the new anchor; without it the box would jump
            // sideways by half its width.
            if (boxLeft > platLeft) {
                runBox->setAnchorPoint(Vec2(1.0f, 0.5f));
                newX = x + b;
                remaining = (boxRight - platRight) / (2 * b);
            } else {
                runBox->setAnchorPoint(Vec2(0.0f, 0.5f));
                newX = x - b;
                remaining = (platLeft - boxLeft) / (2 * b);
            }
            runBox->setPosition(Vec2(newX, runBox->getPosition().y));
            // Half a second of falling, then half a second of shrinking with the looping sound
            // between the two calls. The mistake is due another half second later.
            runBox->runAction(Sequence::create({MoveTo::create(0.5, Vec2(newX, landingY)),
                                                CallBack::create([this] { beginScaleWrongBlock(); }),
                                                ScaleTo::create(0.5, remaining, 1.0f),
                                                CallBack::create([this] { endScaleWrongBlock(); })}));
            reportMistake(1.5);
            break;
        }
        }
    }
    return false;
}

void BoxRunLevel::destroyBox() {
    const Vec2 p = runBox->getPosition();
    BoxExplosion::explode(this, Vec2(p.x, p.y + runBox->boundingBox().size.height * 0.5f), 1.5f);
}

void BoxRunLevel::beginScaleWrongBlock() {
    // The id is kept because a looping effect has to be stopped by hand, in endScaleWrongBlock()
    // or in onExit().
    overhangSoundId = Audio::device().playEffect("red_dot.mp3", true);
    overhangSounding = true;
}

void BoxRunLevel::endScaleWrongBlock() {
    Audio::device().stopEffect(overhangSoundId);
    overhangSounding = false;
    Audio::device().playEffect("error.mp3", false);
}

// --- difficulty -----------------------------------------------------------------------------

void BoxRunLevel::changeDiff() {
    // Without a current round the earlier values stay. The new ones are just stored here:
    // newTurn() applies the scale and the divisor, startTurn() the pass time.
    if (!currentRound())
        return;
    platformScaleX = perRound(scaleIncrease);
    flightTime = perRound(velocityIncrease);
    heightDivisor = perRound(heightIncrease);
}
