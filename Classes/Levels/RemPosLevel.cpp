#include "Levels/RemPosLevel.h"

#include "General/TouchableSprite.h"
#include "LevelFlow/DropMenu.h"
#include "Levels/DistinctDraw.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {
RefPtr<Action> tintAtOnce(Color3 colour) {
    return TintTo::create(0, colour);
}
} // namespace

// --- creation ------------------------------------------------------------------------

void RemPosLevel::initSceneGraphic() {
    addBackground(kBackground, true);
    addLevelFrame("Repeat the order red boxes appeared.");

    blockCount = 7;
    blocks.create(this, kMaxBlocks, "whitebox_102x102_s.png",
                  [this](TouchableSprite* box) { blockPressed(box); });

    auto mark = Sprite::create("cross_white.png");
    mark->setOpacity(0);
    addChild(mark);
    cross = mark.get();

    locateBlocks();
}

// --- placing the boxes ------------------------------------------------------------------

void RemPosLevel::locateBlocks() {
    const int round = DropMenu::getCurrentRound();
    // A uniform permutation of the places, drawn before the boxes are set.
    const std::vector<int> places = drawPlaces(blockCount);
    for (int i = 0; i < blockCount; ++i) {
        TouchableSprite* box = blocks.at(i);
        box->runAction(tintAtOnce(kWaitingGrey));
        box->setStatus(false);
        box->setVisible(true);
        box->setOpacity(0);
        const int r = places[static_cast<size_t>(i)];
        const int* offset = round == 3 ? pos3[r] : round == 2 ? pos2[r] : pos1[r];
        box->setPosition(screenCenter + Vec2(static_cast<float>(offset[0]), static_cast<float>(offset[1])));
    }
    cross->stopAllActions();
    cross->setOpacity(0);
}

void RemPosLevel::relocateBlocks() {
    // The layer's and the boxes' actions were stopped with the pause group,
    // which also drops a pending start of the answer phase.
    blocks.reset(blockCount, kWaitingGrey);
    cross->stopAllActions();
    cross->setOpacity(0);
}

// --- the demonstration and the answer phase ---------------------------------------------

void RemPosLevel::showBlocks() {
    const int n = blockCount;
    for (int i = 0; i < n; ++i) {
        TouchableSprite* box = blocks.at(i);
        box->setStatus(false);
        box->runAction(Sequence::create({FadeIn::create(0.5), Delay::create(0.4 * i + 0.5),
                                         tintAtOnce(kShownRed), ScaleTo::create(0.1, 1.2f),
                                         ScaleTo::create(0.1, 0.9f), ScaleTo::create(0.1, 1.0f)}));
        // Sounds the moment the box turns red.
        box->runAction(Sequence::create({Delay::create(0.4 * i + 1.0), PlayEffect::create("red_dot.mp3")}));
    }
    runAction(delayedCall(0.4 * (n - 1) + 2.5, [this] { startMonitoringBlocks(); }));
}

void RemPosLevel::startMonitoringBlocks() {
    // The frame takes reports once its go animation has ended; a tap made
    // before then is held by the level base and sent when the round runs.
    blocks.unlockFirst(blockCount);
    DropMenu::go(0, true);
    pressedCount = 0;
}

void RemPosLevel::blockPressed(TouchableSprite* box) {
    const BoxSet::Order order = blocks.judgeInOrder(box, pressedCount);
    // Already green: nothing happens.
    if (order == BoxSet::Order::NotInPlay || order == BoxSet::Order::Earlier)
        return;

    if (order == BoxSet::Order::Next) {
        Audio::device().playEffect("beep1.mp3", false);
        pressedCount += 1;
        box->runAction(tintAtOnce(kCorrectGreen));
        if (pressedCount == blockCount) {
            blocks.lockAll();
            reportComplete(1.0);
        }
        return;
    }

    // A box that turned red later than the expected one.
    Audio::device().playEffect("error.mp3", false);
    box->runAction(TintTo::create(0.5, kWrongGrey));
    cross->stopAllActions();
    cross->setPosition(box->getPosition());
    cross->runAction(FadeIn::create(0.5));
    blocks.lockAll();
    reportMistake(1.5);
}

// --- the level frame's call-backs ---------------------------------------------------------

void RemPosLevel::newTurn() {
    locateBlocks();
    showBlocks();
}

void RemPosLevel::restartTurn() {
    relocateBlocks();
    showBlocks();
}

void RemPosLevel::changeDiff() {
    if (!currentRound())
        return;
    blockCount = perRound(diffIncrease);
    blocks.retireFrom(blockCount, kShownRed);
}
