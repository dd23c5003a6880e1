/*
 * Plays a series of red and green flashes on one square, then asks for the two counts. A new or
 * failed turn prepares the colour order and, after half a second, startTurn() zeroes the counters
 * and schedules the first flash. From there locateBlock() keeps itself going: it lights the
 * square, schedules the end of this flash and, while some are left, the start of the next. The
 * launched count picks the colour, the landed count tells when the questions may open.
 */
#include "Levels/BlinkColorLevel.h"

#include "LevelFlow/DropMenu.h"
#include "Levels/JitteredTime.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {
constexpr double kFlashFade = 0.1;
} // namespace

// --- creation ------------------------------------------------------------------------

void BlinkColorLevel::initSceneGraphic() {
    const float cx = screenCenter.x;
    const float cy = screenCenter.y;

    addBackground("level_9_background.png");
    addLevelFrame("Count an amount of red and green flashes.");

    auto line = Sprite::create("level_3_redstriples_h.png");
    line->setPosition(Vec2(cx, cy + 320 - 530 - 7));
    line->setVisible(false);
    addChild(line);
    redLine = line.get();

    questions.create(
        this, screenCenter,
        {.redQuestion = "How many red squares have you seen?",
         .greenQuestion = "How many green squares have you seen?",
         .timing = {.panel = 1.25, .sound = 1.25, .question = 1.25, .answer = 1.25, .keys = 0.75},
         .shadedGreenKeys = true,
         .mistake = [this](float delay) { reportMistake(delay); },
         .complete = [this](float delay) { reportComplete(delay); }});

    auto frame = Sprite::create("framebox_322x322.png");
    frame->setPosition(Vec2(cx, cy + CountQuestions::kPanelRise));
    frame->setOpacity(0);
    addChild(frame);
    panelFrame = frame.get();

    // Gives the first turn a count even if changeDiff() has not run before it.
    roundFlashCount = diffIncrease[0];
}

// --- rounds ------------------------------------------------------------------------------

void BlinkColorLevel::newTurn() {
    // The pause group has been cleared: no flash is pending.
    flashIsGreen.drawNew(roundFlashCount);
    redLine->runAction(delayedCall(0.5, [this] { startTurn(); }));
    questions.hide();
    panelFrame->setOpacity(255);
}

void BlinkColorLevel::restartTurn() {
    // The frame stays as the failed attempt left it, until the first flash ends.
    flashIsGreen.shuffleColors(roundFlashCount);
    redLine->runAction(delayedCall(0.5, [this] { startTurn(); }));
    questions.hide();
}

void BlinkColorLevel::startTurn() {
    DropMenu::go(0, true);
    launchedCount = 0;
    landedCount = 0;
    redLine->runAction(delayedCall(jitteredTime(perRound(stepIncrease)) + 0.3, [this] { locateBlock(); }));
}

void BlinkColorLevel::locateBlock() {
    if (launchedCount >= roundFlashCount)
        return;
    Sprite* square = questions.panel();
    Audio::device().playEffect("clik1.mp3", false);
    square->setColor(flashIsGreen.isGreen(launchedCount) ? CountQuestions::kGreen : CountQuestions::kRed);

    const double lit = jitteredTime(perRound(velocityIncrease));
    square->setOpacity(255);
    // The square fades out while the frame fades in, both after the same lit time, so one replaces
    // the other.
    square->runAction(Sequence::create(
        {Delay::create(lit), FadeOut::create(kFlashFade), CallBack::create([this] { blockOutLine(); })}));
    panelFrame->setOpacity(0);
    panelFrame->runAction(Sequence::create({Delay::create(lit), FadeIn::create(kFlashFade)}));

    // Counted from this flash's start, not its end, because the timer is set in the same call that
    // lights the square.
    const double next = jitteredTime(perRound(stepIncrease));
    launchedCount += 1;
    if (launchedCount < roundFlashCount)
        redLine->runAction(delayedCall(next, [this] { locateBlock(); }));
}

void BlinkColorLevel::blockOutLine() {
    landedCount += 1;
    // The launched count reaches the total while the last flash is still lit, so the questions
    // wait for the landed count instead.
    if (landedCount != roundFlashCount)
        return;
    // The red count goes first: 10 flashes with 4 green ones give ask(6, 4).
    const int green = flashIsGreen.greens(roundFlashCount);
    questions.ask(roundFlashCount - green, green);
    // Its fade back in ends in this same frame.
    panelFrame->stopAllActions();
    panelFrame->runAction(FadeOut::create(1.0));
}

// --- difficulty -----------------------------------------------------------------------------

void BlinkColorLevel::changeDiff() {
    if (!currentRound())
        return;
    // A table value of 15 gives 14 or 15 flashes. The largest, 18, just fits the kMaxFlashes
    // places of the colour order.
    roundFlashCount = perRound(diffIncrease) - static_cast<int>(eng::arc4random() % 2);
}
