/*
 * Lays out numbered blocks, shows them, then unlocks them for tapping in order. newTurn draws new
 * places while restartTurn keeps the old ones; both then go through showBlocks, hideBlocks and
 * startMonitoringBlocks, linked by delays, before blockPressed can accept a number. The blocks
 * themselves stay transparent and serve as touch areas, with the visible number as a child.
 * nextNumber is the zero-based index of the block due next, and lastFound is the block whose
 * number is pulsing.
 */
#include "Levels/FindNumLevel.h"

#include <cmath>

#include "General/TouchableSprite.h"
#include "LevelFlow/DropMenu.h"
#include "Levels/DistinctDraw.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/BitmapLabel.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {
// Only the black numbers are seen; this is the square a finger must hit.
constexpr float kTouchSide = 70;
// The tap spark is drawn over the wall's darkened edges.
constexpr int kTopZ = 4;
} // namespace

// --- creation ------------------------------------------------------------------------

void FindNumLevel::initSceneGraphic() {
    const float cx = screenCenter.x;
    const float cy = screenCenter.y;

    // All three walls are stacked at the centre, and a round picks one by opacity alone.
    for (int r = 0; r < 3; ++r) {
        auto wall = Sprite::create(format("level_5_background%d.png", r + 1));
        wall->setPosition(screenCenter);
        wall->setOpacity(0);
        addChild(wall);
        backgrounds[r] = wall.get();
    }

    addLevelFrame("One of the hardest tests of concentration.\nTap numbers one by one in ascending "
                  "order.\nReach the last number as soon as possible.");
    DropMenu::setTimeType(roundTimes, Vec2(cx + 200, cy + 303), 24, kBlack, true);
    DropMenu::setRatings(ratings, true);
    DropMenu::setTotalRatings(totalRatings);

    blockCount = diffIncrease[0];
    blocks.create(this, kMaxBlocks, "whitebox_114x114_s.png",
                  [this](TouchableSprite* b) { blockPressed(b); });
    for (int i = 0; i < kMaxBlocks; ++i) {
        TouchableSprite* block = blocks.at(i);
        // Replaces the image's own size, so neighbouring touch areas overlap less; the number is
        // placed relative to this square.
        block->setContentSize(Size(kTouchSide, kTouchSide));
        auto number = BitmapLabel::create(format("%d", i + 1), "Font_33pt_white.fnt");
        number->setColor(kBlack);
        number->setOpacity(0);
        // 3 right of and 4 below the block's centre.
        number->setPosition(kTouchSide / 2 + 3, kTouchSide / 2 - 4);
        block->addChild(number, 0, kNumberTag);
    }
    locateBlocks();

    auto edges = Sprite::create("edge_dodge.png");
    edges->setPosition(screenCenter);
    edges->setBlendFunc(BlendFunc::multiply());
    edges->setOpacity(0);
    addChild(edges, kTopZ);
    edges->runAction(FadeTo::create(1.0, 190));

    auto burn = Sprite::create("center_burn.png");
    burn->setBlendFunc(BlendFunc::alphaAdditive());
    // Puts the image's top edge 360 above the centre: an image 200 high would be centred at 260.
    burn->setPosition(Vec2(cx, cy + 360 - burn->getContentSize().height / 2));
    burn->setOpacity(0);
    addChild(burn, kTopZ);
    glow = burn.get();

    watchTouches(0.5f, kTopZ);
}

Node* FindNumLevel::numberOf(int i) const {
    return blocks.at(i)->getChildByTag(kNumberTag);
}

bool FindNumLevel::levelTouchBegan(const Touch& touch) {
    const Vec2 p = touch.location - screenCenter;
    // Logged as an offset from the screen centre, the same form as the entries of the pos tables.
    log("{%d, %d}, ", static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    return false;
}

// --- placing the numbers -------------------------------------------------------------

void FindNumLevel::hideBlock(int i, uint8_t opacity) {
    TouchableSprite* block = blocks.at(i);
    // Comes first, so that a Show still waiting from showBlocks cannot bring the block back.
    block->stopAllActions();
    block->setColor(kRed);
    block->setStatus(false);
    block->setVisible(false);
    block->setOpacity(opacity);
    Node* number = numberOf(i);
    number->stopAllActions();
    number->setColor(kBlack);
    number->setOpacity(0);
}

void FindNumLevel::locateBlocks() {
    const int round = DropMenu::getCurrentRound();
    // A permutation gives each number its own place. blockCount must fit the table chosen below
    // (20, 35 or 50 rows), so changeDiff has to run before this when the round changes. In round
    // 1, places[0] = 1 puts number 1 at 110 right of and 54 above the centre.
    const std::vector<int> places = drawPlaces(blockCount);
    for (int i = 0; i < blockCount; ++i) {
        hideBlock(i, 255);
        const int r = places[static_cast<size_t>(i)];
        const int* offset = round == 3 ? pos3[r] : round == 2 ? pos2[r] : pos1[r];
        blocks.at(i)->setPosition(screenCenter +
                                  Vec2(static_cast<float>(offset[0]), static_cast<float>(offset[1])));
    }
}

void FindNumLevel::relocateBlocks() {
    // The places stay as they are.
    for (int i = 0; i < blockCount; ++i)
        hideBlock(i, 0);
}

// --- a round ---------------------------------------------------------------------------

void FindNumLevel::clearRound() {
    // Otherwise the first find would restyle a number left from the previous round.
    lastFound = nullptr;
    for (Sprite* wall : backgrounds)
        wall->setOpacity(0);
    // Going from 50 numbers back to 20, blocks 20 to 49 would otherwise stay on screen; the lower
    // ones are reset by locateBlocks or relocateBlocks.
    for (int i = blockCount; i < kMaxBlocks; ++i)
        hideBlock(i, 0);
}

void FindNumLevel::newTurn() {
    clearRound();
    locateBlocks();
    showBlocks();
}

void FindNumLevel::restartTurn() {
    clearRound();
    relocateBlocks();
    showBlocks();
}

void FindNumLevel::showBlocks() {
    glow->setOpacity(static_cast<uint8_t>(perRound(bgOpacity)));
    backgrounds[roundIndex()]->setOpacity(255);
    for (int i = 0; i < blockCount; ++i) {
        TouchableSprite* block = blocks.at(i);
        // Show makes the block visible so that its number is drawn, but at opacity 0 the box
        // itself is not seen.
        block->setOpacity(0);
        block->setStatus(false);
        block->runAction(Sequence::create({Delay::create(0.3), Show::create()}));
        Node* number = numberOf(i);
        number->stopAllActions();
        // A pulse cut off by the round's end can leave the number at another scale, and hideBlock
        // does not reset it.
        number->setScale(1);
        number->setColor(kBlack);
        number->runAction(Sequence::create({Delay::create(0.3), FadeIn::create(0.3)}));
    }
    // Matches the 0.3 delay plus the 0.3 fade, so the numbers are fully in when it fires.
    runAction(delayedCall(0.6, [this] { hideBlocks(); }));
}

// Hides nothing: the numbers stay in view for another half second, still locked.
void FindNumLevel::hideBlocks() {
    runAction(delayedCall(0.5, [this] { startMonitoringBlocks(); }));
}

void FindNumLevel::startMonitoringBlocks() {
    // Numbers found while the go sign still plays count: the level base
    // holds a completed round until the frame takes it.
    blocks.unlockFirst(blockCount);
    DropMenu::go(0, true);
    nextNumber = 0;
}

void FindNumLevel::blockPressed(TouchableSprite* block) {
    const int k = blocks.indexOf(block);
    const BoxSet::Order order = blocks.judgeInOrder(block, nextNumber);
    if (order == BoxSet::Order::NotInPlay)
        return;
    // A wrong tap leaves nextNumber alone and reports no mistake: tapping 7 while 5 is due leaves
    // 5 due.
    if (order != BoxSet::Order::Next) {
        Audio::device().playEffect("error.mp3", false);
        return;
    }

    Audio::device().playEffect("red_dot.mp3", false);
    nextNumber += 1;
    Node* number = numberOf(k);
    number->setColor(kRed);
    number->runAction(RepeatForever::create(Sequence::create(
        {ScaleTo::create(0.3, 0.75f), ScaleTo::create(0.3, 1.25f), ScaleTo::create(0.3, 1.0f)})));
    if (lastFound) {
        Node* previous = lastFound->getChildByTag(kNumberTag);
        // The pulse repeats for ever, so it must be stopped before the number can settle back to
        // scale 1.
        previous->stopAllActions();
        previous->setColor(kBlack);
        previous->runAction(ScaleTo::create(0.3, 1.0f));
    }
    lastFound = block;

    if (nextNumber == blockCount) {
        // Locked before the report, so no further tap is judged while the finale plays.
        blocks.lockAll();
        reportComplete(2.0);
        for (int i = 0; i < blockCount; ++i) {
            Node* n = numberOf(i);
            // The last number is already red, so it waits out the second in which the others turn
            // red; then all go white and red in step.
            if (i == k)
                n->runAction(Sequence::create(
                    {Delay::create(1.0), TintTo::create(1.0, kWhite), TintTo::create(1.0, kRed)}));
            else
                n->runAction(Sequence::create(
                    {TintTo::create(1.0, kRed), TintTo::create(1.0, kWhite), TintTo::create(1.0, kRed)}));
        }
    }
}

// --- the level frame's call-backs ---------------------------------------------------------

void FindNumLevel::changeDiff() {
    if (!currentRound())
        return;
    // Only the count changes here; newTurn or restartTurn applies it to the blocks.
    blockCount = perRound(diffIncrease);
}
