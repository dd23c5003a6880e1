/*
 * Drops boxes carrying small sums towards a line and matches the digits typed on a keypad against
 * their answers. After newTurn has blanked the boxes, startTurn opens the round and locateBlock
 * launches them one at a time, booking each next launch on redLine. Released keys go through
 * numberFadeOut, which answers a box or waits for a second digit, while a finished fall goes to
 * blockOutLine, which ends the round if that box was still unanswered. Both paths rely on
 * launchedCount as the limit of the boxes in play and on roundActive to shut out typing between
 * rounds.
 */
#include "Levels/CalcLevel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "General/TouchableSprite.h"
#include "LevelFlow/DropMenu.h"
#include "Levels/BoxExplosion.h"
#include "Levels/CalcSprite.h"
#include "Levels/JitteredTime.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/ColorLayer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {
constexpr Color3 kBoxRed{255, 0, 0};
// A narrow window may have no free place left; after this many draws the
// box takes the last one.
constexpr int kPlaceDraws = 1000;
// Likewise for a task whose answer would share a leading digit.
constexpr int kTaskDraws = 10000;

// Gives 0 to modulus - 1. A modulus of 0 is treated as 1 and yields 0, which spares callers with
// an empty range a division by zero.
uint32_t randomBelow(uint32_t modulus) {
    return eng::arc4random() % (modulus > 0 ? modulus : 1u);
}
} // namespace

// --- creation ------------------------------------------------------------------------

void CalcLevel::initSceneGraphic() {
    const float cx = screenCenter.x;
    const float cy = screenCenter.y;

    addBackground();
    addLevelFrame(
        "Solve math tasks in the red boxes\nbefore they touch red line at the bottom.\nEnter correct "
        "answers by using numeric keys\nat the edges of the screen.");

    auto line = Sprite::create("level_3_redstriples_h.png");
    line->setPosition(Vec2(cx, cy + 320 - 530 - 7));
    addChild(line);
    redLine = line.get();

    roundBoxCount = 7;
    createCalculator();
    createBlocks(kBoxCount);

    // Added after the boxes and the keypad, this opaque white layer covers them for the first
    // second. It is then hidden, not removed, so it remains a child of the level.
    auto cover = ColorLayer::create(Color4(255, 255, 255, 255));
    addChild(cover);
    cover->runAction(Sequence::create({Delay::create(1.0), Hide::create()}));

    keypad.resetNumber();
}

// The two call-backs split a key stroke: the press only colours the key, and the digit is counted
// later, in numberFadeOut.
void CalcLevel::createCalculator() {
    keypad.create(
        this, screenCenter, kKeyEdgeOffset, [this](TouchableSprite* key) { numberPressed(key); },
        [this](TouchableSprite* key) { numberFadeOut(key); });
}

void CalcLevel::createBlocks(int count) {
    for (int i = 0; i < count; ++i) {
        auto box = CalcSprite::create("whitebox_114x114_s.png");
        box->setVisible(false);
        addChild(box);
        boxes.add(box);
    }
}

// --- a round -----------------------------------------------------------------------------

void CalcLevel::newTurn() {
    roundActive = false;
    clearNumber();
    for (int i = 0; i < roundBoxCount; ++i) {
        CalcSprite* box = boxes.at(static_cast<size_t>(i));
        // Also clears the answered and failed marks of the last round, without which the box would
        // be skipped when answers are matched.
        box->setEquation(0, 0, 0);
        box->setVisible(false);
    }
    redLine->runAction(delayedCall(0.5, [this] { startTurn(); }));
}

void CalcLevel::startTurn() {
    DropMenu::go(0, true);
    roundActive = true;
    launchedCount = 0;
    solvedCount = 0;
    locateBlock();
}

// Tries random x positions until one is clear of the unanswered boxes, those at least 106 across
// or 268 down from it. A width of 1024 gives a span of 688 and x from 167 to 854, leaving room for
// the keys at the sides. At a width of 336 or less the span is 0 and x stays 167.
float CalcLevel::freePlace(float y0) const {
    const uint32_t span = static_cast<uint32_t>(std::max(0.0f, std::trunc(winSize.width - 336)));
    float x = 0;
    for (int attempt = 0; attempt < kPlaceDraws; ++attempt) {
        x = 167.0f + static_cast<float>(randomBelow(span));
        bool crowded = false;
        for (int i = 0; i < launchedCount && !crowded; ++i) {
            const CalcSprite* other = boxes.at(static_cast<size_t>(i));
            if (other->isDone())
                continue;
            const Vec2 p = other->getPosition();
            crowded = std::fabs(x - p.x) < 106 && std::fabs(y0 - p.y) < 268;
        }
        if (!crowded)
            break;
    }
    return x;
}

// Draws tasks until the answer's first digit differs from that of each unanswered box launched
// before: with 12 on screen, 15 is rejected and 21 is accepted. Without this a single typed digit
// could point at two boxes. If the draws run out, the box keeps the last task set on it.
void CalcLevel::drawTask(CalcSprite* box, int k) {
    for (int attempt = 0; attempt < kTaskDraws; ++attempt) {
        // The table value limits the choice: 1 gives additions only, 2 adds subtraction and 4
        // allows all the operations.
        const int operation = static_cast<int>(randomBelow(opcodeIncrease[k]));
        // Operands start at 1, so a division never has a zero divisor. For 3 and 7 as a division,
        // the swap gives 7/3 and the rounding up gives first = 3 * (2 + 1) = 9, shown as 9/3. The
        // swap also keeps differences from going below zero.
        int first = static_cast<int>(randomBelow(maxNumIncrease[k])) + 1;
        int second = static_cast<int>(randomBelow(maxNumIncrease[k])) + 1;
        const bool ordered = operation == CalcSprite::kSubtraction || operation == CalcSprite::kDivision;
        if (second > first && ordered)
            std::swap(first, second);
        // Whole quotients only: the next multiple above.
        if (operation == CalcSprite::kDivision && first % second != 0)
            first = second * (first / second + 1);
        // Products above 99 are drawn again, which keeps them to two digits.
        if (operation == CalcSprite::kMultiplication && first * second > 99)
            continue;
        box->setEquation(first, second, operation);

        // A typed first digit must never lead two boxes on screen.
        bool clash = false;
        for (int i = 0; i < launchedCount && !clash; ++i) {
            const CalcSprite* other = boxes.at(static_cast<size_t>(i));
            clash = !other->isDone() && other->getResultFirstNumber() == box->getResultFirstNumber();
        }
        if (!clash)
            return;
    }
}

// Launches the box at index launchedCount and books the next launch until the round's number is
// reached. The count goes up only after freePlace and drawTask, which would otherwise compare the
// box with itself.
void CalcLevel::locateBlock() {
    if (!currentRound())
        return;
    const int k = roundIndex();
    if (launchedCount >= kBoxCount)
        return;

    CalcSprite* box = boxes.at(static_cast<size_t>(launchedCount));
    box->setColor(kBoxRed);
    box->setOpacity(0);
    box->setVisible(true);

    // Just out of sight above the top edge.
    const float y0 = winSize.height * 0.5f + screenCenter.y + 57;
    const float x = freePlace(y0);
    box->setPosition(Vec2(x, y0));
    drawTask(box, k);

    // Its lower edge ends on the line's centre.
    const double fall = jitteredTime(velocityIncrease[k]);
    box->runAction(Sequence::create({MoveTo::create(fall, Vec2(x, redLine->getPosition().y + 57)),
                                     CallBack::create([this, box] { blockOutLine(box); })}));
    box->runAction(FadeIn::create(0.2));
    // The task text is faded on its own, alongside the box.
    box->fadeEquationTo(0.2, 255, 0);
    Audio::device().playEffect("clik1.mp3", false);

    launchedCount += 1;
    if (launchedCount < diffIncrease[k]) {
        const double wait = jitteredTime(stepIncrease[k]);
        redLine->runAction(delayedCall(wait, [this] { locateBlock(); }));
    }
}

void CalcLevel::blockOutLine(CalcSprite* box) {
    // An answered box ends its fall silently.
    if (!box->isFailed())
        return;

    const Rect bounds = box->boundingBox();
    BoxExplosion::explode(this, Vec2(box->getPosition().x, box->getPosition().y - bounds.size.height * 0.5f),
                          1.5f);
    Audio::device().playEffect("error.mp3", false);
    reportMistake(1.0);

    roundActive = false;
    // Cancels the launch still waiting on redLine, so no new box appears after the mistake.
    redLine->stopAllActions();
    for (int i = 0; i < roundBoxCount; ++i) {
        CalcSprite* other = boxes.at(static_cast<size_t>(i));
        if (other == box || other->isDone())
            continue;
        // Stopping the falls keeps the remaining boxes from reaching the line and reporting
        // further mistakes for the same round.
        other->stopAllActions();
        other->fadeEquationTo(0.5, 0, 0.5);
        other->runAction(Sequence::create({Delay::create(0.5), FadeOut::create(0.5)}));
    }
}

// --- typing ---------------------------------------------------------------------------------

void CalcLevel::numberPressed(TouchableSprite* key) {
    // The digit is not counted yet, hence the + 1: this is the same shade that numberFadeOut
    // computes after typing it.
    keypad.pressKey(key, Color3(NumericKeypad::shade(keypad.typedDigits() + 1), 0, 0));
}

// Counts the released key's digit, answers at most one box whose result equals the number so far,
// and then chooses how long the number stays. With 12 on screen, a typed 1 matches no result but
// leads that box, so it is held for 1.0 and a following 2 can complete the answer. A match or a
// dead end is held for only 0.2.
void CalcLevel::numberFadeOut(TouchableSprite* key) {
    // Outside a round the key keeps its red until the next clear.
    if (!roundActive)
        return;
    const int digit = keypad.digitOf(key);
    if (digit < 0)
        return;
    keypad.typeDigit(digit);
    const int typed = keypad.typedValue();

    bool answered = false;
    for (int i = 0; i < launchedCount && !answered; ++i) {
        CalcSprite* box = boxes.at(static_cast<size_t>(i));
        if (box->isDone() || box->getResult() != typed)
            continue;
        // A box that has failed answers false and is passed over.
        if (box->isComplete()) {
            Audio::device().playEffect("beep1.mp3", false);
            solvedCount += 1;
            answered = true;
        }
    }

    // A first digit that leads a box on screen waits for the next one.
    double hold = 0.2;
    if (!answered && keypad.typedDigits() == 1) {
        for (int i = 0; i < launchedCount; ++i) {
            const CalcSprite* box = boxes.at(static_cast<size_t>(i));
            if (!box->isDone() && box->getResultFirstNumber() == typed) {
                hold = 1.0;
                break;
            }
        }
    }

    // roundBoxCount is used because the player may clear every box on screen while others are
    // still to be launched.
    if (solvedCount == roundBoxCount)
        reportComplete(1.5);
    keypad.holdKey(key, Color3(NumericKeypad::shade(keypad.typedDigits()), 0, 0), hold,
                   [this] { clearNumber(); });
}

void CalcLevel::clearNumber() {
    keypad.clearNumber();
}

// --- resume and difficulty ----------------------------------------------------------------------

void CalcLevel::resumeLevel() {
    LevelLayer::resumeLevel();
    clearNumber();
}

void CalcLevel::changeDiff() {
    if (!currentRound())
        return;
    roundBoxCount = perRound(diffIncrease);
    // newTurn resets only the first roundBoxCount boxes, so the ones beyond are stopped and hidden
    // here.
    for (int i = roundBoxCount; i < kBoxCount; ++i) {
        CalcSprite* box = boxes.at(static_cast<size_t>(i));
        box->stopAllActions();
        box->setVisible(false);
    }
}
