/*
 * Runs a counting round in which red and green boxes drop one by one and the player is then asked
 * for both totals. newTurn or restartTurn settles the colours, prepareRound hides the boxes and
 * starts the countdown, and startTurn begins a chain in which locateBlock launches one box and
 * books the next launch. Finished falls report to blockOutLine, and the last one hands the two
 * counts to the questions. These steps share roundBoxCount, set in changeDiff, so it has to stay
 * fixed while a round runs.
 */
#include "Levels/CalcColorLevel.h"

#include <cmath>

#include "LevelFlow/DropMenu.h"
#include "Levels/JitteredTime.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {
// A narrow window may have no free place left; after this many draws the
// box takes the last one.
constexpr int kPlaceDraws = 1000;
} // namespace

// --- creation ------------------------------------------------------------------------

void CalcColorLevel::initSceneGraphic() {
    const float cx = screenCenter.x;
    const float cy = screenCenter.y;

    addBackground();
    addLevelFrame("Count all green and all red boxes\nand give the correct answer.");

    auto line = Sprite::create("level_3_redstriples_h.png");
    line->setPosition(Vec2(cx, cy + 320 - 530 - 7));
    line->setVisible(false);
    addChild(line);
    redLine = line.get();

    questions.create(this, screenCenter,
                     {.redQuestion = "How many red boxes have you seen?",
                      .greenQuestion = "How many green boxes have you seen?",
                      .timing = {.panel = 0.5, .sound = 1.0, .question = 1.0, .answer = 0.5, .keys = 0.5},
                      .shadedGreenKeys = false,
                      .mistake = [this](float delay) { reportMistake(delay); },
                      .complete = [this](float delay) { reportComplete(delay); }});
    roundBoxCount = diffIncrease[0];

    for (int i = 0; i < kBoxCount; ++i) {
        auto box = Sprite::create("whitebox_102x102_s.png");
        box->setVisible(false);
        addChild(box);
        boxes.add(box);
    }
}

// --- rounds ------------------------------------------------------------------------------

void CalcColorLevel::newTurn() {
    boxIsGreen.drawNew(roundBoxCount);
    prepareRound();
}

void CalcColorLevel::restartTurn() {
    boxIsGreen.shuffleColors(roundBoxCount);
    prepareRound();
}

void CalcColorLevel::prepareRound() {
    // The pause group has been cleared: the boxes stand still, no launch is pending.
    for (int i = 0; i < roundBoxCount; ++i)
        boxes.at(static_cast<size_t>(i))->setVisible(false);
    // The first launch waits half a second beyond the time go321 returns.
    const float t = DropMenu::go321(0.5);
    redLine->runAction(delayedCall(t + 0.5, [this] { startTurn(); }));
    questions.hide();
}

void CalcColorLevel::startTurn() {
    launchedCount = 0;
    landedCount = 0;
    locateBlock();
}

// Draws whole-number x positions until one is at least 106 across or 268 down from the boxes
// launched so far. With a width of 1024 the span is 914 and x runs from 55 to 968, which keeps a
// box of half-width 51 inside both edges. A width under 111 gives modulus 1, hence x = 55 and no
// division by zero.
float CalcColorLevel::freePlace(float y0) const {
    const float span = std::trunc(winSize.width - 110);
    const uint32_t modulus = span >= 1 ? static_cast<uint32_t>(span) : 1u;
    float x = 0;
    for (int attempt = 0; attempt < kPlaceDraws; ++attempt) {
        x = 55.0f + static_cast<float>(eng::arc4random() % modulus);
        bool crowded = false;
        for (int i = 0; i < launchedCount && !crowded; ++i) {
            const Vec2 p = boxes.at(static_cast<size_t>(i))->getPosition();
            crowded = std::fabs(x - p.x) < 106 && std::fabs(y0 - p.y) < 268;
        }
        if (!crowded)
            break;
    }
    return x;
}

void CalcColorLevel::locateBlock() {
    if (launchedCount >= roundBoxCount)
        return;
    Sprite* box = boxes.at(static_cast<size_t>(launchedCount));
    box->setOpacity(0);
    box->setVisible(true);
    Audio::device().playEffect("clik1.mp3", false);
    box->setColor(boxIsGreen.isGreen(launchedCount) ? CountQuestions::kGreen : CountQuestions::kRed);

    // Just above the top edge, falling to just below the bottom one.
    const float y0 = winSize.height * 0.5f + screenCenter.y + kBoxHalf;
    const float x = freePlace(y0);
    box->setPosition(Vec2(x, y0));
    const double fall = jitteredTime(perRound(velocityIncrease));
    box->runAction(Sequence::create(
        {MoveTo::create(fall, Vec2(x, -kBoxHalf)), CallBack::create([this] { blockOutLine(); })}));
    box->runAction(FadeIn::create(0.2));

    // Raised only now, because the colour lookup needs this box's own index and freePlace must not
    // test the box against its old position.
    launchedCount += 1;
    if (launchedCount < roundBoxCount)
        redLine->runAction(delayedCall(jitteredTime(perRound(stepIncrease)), [this] { locateBlock(); }));
}

void CalcColorLevel::blockOutLine() {
    landedCount += 1;
    // Compared with roundBoxCount rather than launchedCount, since early boxes may land while
    // later ones are still to be launched.
    if (landedCount != roundBoxCount)
        return;
    const int green = boxIsGreen.greens(roundBoxCount);
    questions.ask(roundBoxCount - green, green);
}

// --- difficulty -----------------------------------------------------------------------------

void CalcColorLevel::changeDiff() {
    if (!currentRound())
        return;
    // Takes 0 or 1 off the table value: the third round has 21 or 22 boxes, so indices stay below
    // kBoxCount.
    roundBoxCount = perRound(diffIncrease) - static_cast<int>(eng::arc4random() % 2);
    // prepareRound hides just the first roundBoxCount boxes, so the surplus is stopped and hidden
    // here.
    for (int i = roundBoxCount; i < kBoxCount; ++i) {
        Sprite* box = boxes.at(static_cast<size_t>(i));
        box->stopAllActions();
        box->setVisible(false);
    }
}
