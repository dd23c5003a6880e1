/*
 * Plays a memory round: numbered boxes pop up one by one, their numbers fade, and taps are judged
 * by ascending index. Setup builds all the boxes and labels once; later rounds only reset, move
 * and reveal them. A round runs as a chain of delayed calls, from showBlocks through hideBlocks to
 * startMonitoringBlocks, which unlocks the boxes. From then on blockPressed drives the round until
 * it reports completion or a mistake. A new turn draws new cells before the chain, while a restart
 * keeps the positions already set.
 */
#include "Levels/RemSeqLevel.h"

#include "General/TouchableSprite.h"
#include "LevelFlow/DropMenu.h"
#include "Levels/DistinctDraw.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/BitmapLabel.h"
#include "engine/Log.h"
#include "engine/Random.h"

using namespace eng;

namespace {
constexpr int kCellGap = 6;
}

// --- creation ------------------------------------------------------------------------

void RemSeqLevel::initSceneGraphic() {
    addBackground("8x5_114_background.png", true);
    addLevelFrame("Remember and repeat numbers in ascending order.");

    blockCount = diffIncrease[0];
    blocks.create(this, kMaxBlocks, "whitebox_114x114_s.png",
                  [this](TouchableSprite* box) { blockPressed(box); });
    // Every box gets its label here, including those beyond the first round's count, because
    // resetBlocks looks up the number of all kMaxBlocks boxes. This loop must therefore run before
    // locateBlocks.
    for (int i = 0; i < kMaxBlocks; ++i) {
        TouchableSprite* box = blocks.at(i);
        auto label = BitmapLabel::create(format("%d", i + 1), "Font_63pt_white.fnt");
        box->addChild(label, 0, kNumberTag);
    }
    watchTouches(1.0f, 1);
    locateBlocks();
}

Node* RemSeqLevel::number(int i) const {
    return blocks.at(i)->getChildByTag(kNumberTag);
}

// --- placing the boxes ------------------------------------------------------------------

void RemSeqLevel::resetBlocks() {
    blocks.retireFrom(0, kRed);
    for (int i = 0; i < kMaxBlocks; ++i) {
        // A replay may cut a box's pulse short.
        blocks.at(i)->setScale(1.0f);
        // A fade still running would overwrite the opacity set on the next line, so it is stopped
        // first.
        number(i)->stopAllActions();
        number(i)->setOpacity(255);
    }
}

void RemSeqLevel::locateBlocks() {
    resetBlocks();
    // One size serves for all boxes, as they share the same image.
    const Size box = blocks.at(0)->getContentSize();
    const auto w = static_cast<int>(box.width);
    const auto h = static_cast<int>(box.height);
    // Column and row drawn together, again while the cell is taken.
    const std::vector<int> cells = drawDistinct(blockCount, [] {
        // The mask yields 0 to 7 and the remainder below 0 to 4, so both must change together with
        // kColumns and kRows.
        const auto c = static_cast<int>(eng::arc4random() & 7);
        const auto r = static_cast<int>(eng::arc4random() % 5);
        return r * kColumns + c;
    });
    for (int i = 0; i < blockCount; ++i) {
        // Undoes the packing r * kColumns + c: cell 19 is column 3, row 2. Rows count downwards
        // from the top.
        const int c = cells[static_cast<size_t>(i)] % kColumns;
        const int r = cells[static_cast<size_t>(i)] / kColumns;
        const auto x = static_cast<int>(screenCenter.x - 420 + static_cast<float>(c * (w + kCellGap)));
        const auto y = static_cast<int>(screenCenter.y + 261 - static_cast<float>(r * (h + kCellGap)));
        TouchableSprite* b = blocks.at(i);
        b->setPosition(Vec2(static_cast<float>(x), static_cast<float>(y)));
        number(i)->setPosition(Vec2(static_cast<float>(w) / 2 + 3, static_cast<float>(h) / 2 - 4));
    }
}

void RemSeqLevel::relocateBlocks() {
    // The pause group was cleared (a pending hide or answer phase dropped);
    // the cells stay.
    resetBlocks();
}

// --- the demonstration and the answer phase ---------------------------------------------

void RemSeqLevel::showBlocks() {
    const int n = blockCount;
    for (int i = 0; i < n; ++i) {
        TouchableSprite* box = blocks.at(i);
        box->setStatus(false);
        box->runAction(Sequence::create({Delay::create(0.3 * i), Show::create(), ScaleTo::create(0.1, 1.2f),
                                         ScaleTo::create(0.1, 0.9f), ScaleTo::create(0.1, 1.0f)}));
        // Runs beside the sequence above with the same delay, so the sound starts as the box
        // appears.
        box->runAction(Sequence::create({Delay::create(0.3 * i), PlayEffect::create("red_dot.mp3")}));
    }
    // Leaves 2 seconds after the last box appears: with 5 boxes it shows at 1.2 s and the numbers
    // start to fade at 3.2 s.
    runAction(delayedCall(0.3 * (n - 1) + 2, [this] { hideBlocks(); }));
}

void RemSeqLevel::hideBlocks() {
    for (int i = 0; i < blockCount; ++i)
        number(i)->runAction(FadeOut::create(0.5));
    // The wait equals the fade time, so answers open only once the numbers are gone.
    runAction(delayedCall(0.5, [this] { startMonitoringBlocks(); }));
}

void RemSeqLevel::startMonitoringBlocks() {
    blocks.unlockFirst(blockCount);
    DropMenu::go(0, false);
    pressedCount = 0;
}

// pressedCount is both the number of boxes found and the index expected next: after two correct
// taps it is 2, and the box numbered 3 is due.
void RemSeqLevel::blockPressed(TouchableSprite* box) {
    const int k = blocks.indexOf(box);
    const BoxSet::Order order = blocks.judgeInOrder(box, pressedCount);
    // Already found: nothing happens.
    if (order == BoxSet::Order::NotInPlay || order == BoxSet::Order::Earlier)
        return;

    if (order == BoxSet::Order::Next) {
        Audio::device().playEffect("beep1.mp3", false);
        pressedCount += 1;
        number(k)->runAction(FadeIn::create(0.25));
        if (pressedCount == blockCount) {
            // Locked before the delayed report, so that further taps are not judged in the
            // meantime.
            blocks.lockAll();
            reportComplete(1.0);
        }
        return;
    }

    // A box with a higher number than the next one: it shows which it was.
    Audio::device().playEffect("error.mp3", false);
    box->runAction(TintTo::create(0.5, kWrongGrey));
    number(k)->runAction(FadeIn::create(0.5));
    blocks.lockAll();
    reportMistake(1.0);
}

// --- the level frame's call-backs ---------------------------------------------------------

void RemSeqLevel::newTurn() {
    locateBlocks();
    showBlocks();
}

void RemSeqLevel::restartTurn() {
    relocateBlocks();
    showBlocks();
}

void RemSeqLevel::changeDiff() {
    if (!currentRound())
        return;
    blockCount = perRound(diffIncrease);
    blocks.retireFrom(blockCount, kRed);
    // Boxes beyond the count get their numbers back at full opacity, since a previous hide may
    // have faded them.
    for (int i = blockCount; i < kMaxBlocks; ++i) {
        number(i)->stopAllActions();
        number(i)->setOpacity(255);
    }
}
