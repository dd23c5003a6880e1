/*
 * Shows a pattern of boxes, hides it, brings back all but one and has the player tap the empty
 * place. newTurn draws a pattern with locateBlocks, while restartTurn keeps the old one through
 * relocateBlocks; both go on to showBlocks, which leads by timed calls to hideBlocks and
 * startMonitoringBlocks. From then on answerOpen is true until blockPressed takes a hit or
 * levelTouchBegan a miss. Whichever comes first clears it, so a round is judged once.
 */
#include "Levels/DisappearedLevel.h"

#include <cmath>

#include "General/TouchableSprite.h"
#include "LevelFlow/DropMenu.h"
#include "Levels/DistinctDraw.h"
#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"

using namespace eng;

namespace {
constexpr int kWrongBoxZ = 4;
constexpr int kMarkerZ = 3;
constexpr float kWholeBox = 114;
} // namespace

// --- creation ------------------------------------------------------------------------

void DisappearedLevel::initSceneGraphic() {
    auto bg =
        TouchableSprite::createWithFile(bgNameIncrease[0], 0, 0, 0, true, true, TouchPriority::kWidget, true);
    // It lies under the boxes and lets every tap through to the level.
    bg->setSwallow(false);
    bg->setPosition(screenCenter);
    bg->setOpacity(0);
    addChild(bg);
    bg->runAction(FadeIn::create(0.5));
    background = bg.get();

    auto mark = Sprite::create("whitebox_114x114_s.png");
    mark->setColor(kWrongGrey);
    mark->setOpacity(0);
    auto cross = Sprite::create("cross_white.png");
    // Half of 114 each way: the middle of the mark.
    cross->setPosition(Vec2(57, 57));
    cross->setOpacity(0);
    mark->addChild(cross);
    addChild(mark, kWrongBoxZ);
    wrongBox = mark.get();
    wrongCross = cross.get();

    addLevelFrame(kInstructions);

    // These fields must hold the first round's values before locateBlocks runs below, since it
    // takes remainders by the grid's size and by blockCount.
    missingBox = 0;
    blockCount = diffIncrease[0];
    boxSize = sizeIncrease[0];
    boxScale = static_cast<float>(boxSize) / kWholeBox;
    gridSize = maxSizeIncrease[0];
    edgePoint = leftEdgePointIncrease[0];
    gap = stepIncrease[0];
    // Made once at the largest number a round can need; each round uses the first blockCount of
    // them.
    blocks.create(this, kMaxBlocks, blockNameIncrease[0],
                  [this](TouchableSprite* box) { blockPressed(box); });

    watchTouches(0.5f, kMarkerZ);
    locateBlocks();
}

// --- the grid ------------------------------------------------------------------------------

int DisappearedLevel::gridLeft() const {
    return static_cast<int>(screenCenter.x) + edgePoint.x;
}

int DisappearedLevel::gridTop() const {
    return static_cast<int>(screenCenter.y) + edgePoint.y;
}

// Finds the centre of the cell for the wrong-tap mark, on the same raster as locateBlocks. A tap
// in a gap counts for the cell to its left or above. Past the right or lower edge the raster
// simply runs on, while taps beyond the left or top share the one column or row just outside.
Vec2 DisappearedLevel::cellCentreUnder(Vec2 touch) const {
    const int c = boxSize;
    const int s = gap;
    const int p = c + s;
    const int left = gridLeft();
    const int top = gridTop();
    // With left = 50, box 100 and gap 10, a touch at 290 gives 240 / 110, cut to 2, and the centre
    // 50 + 50 + 220 = 320. A touch left of 50 gives -10, one step before the first centre at 100.
    const int x =
        touch.x < static_cast<float>(left)
            ? left - (s + c / 2)
            : left + c / 2 + p * static_cast<int>(std::trunc((touch.x - static_cast<float>(left)) / p));
    // Rows count downwards, so the quotient is negative and must be cut towards zero. With top =
    // 400, a touch at 150 gives -250 / 110, cut to -2, and the centre 400 - 50 - 220 = 130;
    // rounding down would mark a row too low.
    const int y =
        touch.y > static_cast<float>(top)
            ? top + c / 2 + s
            : top - c / 2 + p * static_cast<int>(std::trunc((touch.y - static_cast<float>(top)) / p));
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

// --- the pattern --------------------------------------------------------------------------------

void DisappearedLevel::locateBlocks() {
    const int b = roundIndex();
    if (background->getNormalTextureName() != bgNameIncrease[b])
        background->setNormalTexture(bgNameIncrease[b]);

    const int c = boxSize;
    const int p = boxSize + gap;
    const auto columns = static_cast<uint32_t>(gridSize.x);
    const auto rows = static_cast<uint32_t>(gridSize.y);
    // Column, then row, drawn again together while an earlier box has the cell.
    const std::vector<int> cells = drawDistinct(blockCount, [columns, rows] {
        const auto column = static_cast<int>(eng::arc4random() % columns);
        const auto row = static_cast<int>(eng::arc4random() % rows);
        return row * static_cast<int>(columns) + column;
    });
    for (int i = 0; i < blockCount; ++i) {
        TouchableSprite* box = blocks.at(i);
        if (box->getNormalTextureName() != blockNameIncrease[b])
            box->setNormalTexture(blockNameIncrease[b]);
        box->setScale(boxScale);
        // The tint and the opacity undo the last round, whose missing box may be green or faded
        // out. The box stays hidden until its Show step in showBlocks.
        box->runAction(TintTo::create(0, kRed));
        box->setVisible(false);
        box->setOpacity(255);
        const int k = cells[static_cast<size_t>(i)] % gridSize.x;
        const int j = cells[static_cast<size_t>(i)] / gridSize.x;
        box->setPosition(Vec2(static_cast<float>(gridLeft() + c / 2 + k * p),
                              static_cast<float>(gridTop() - c / 2 - j * p)));
    }
    wrongBox->setScale(boxScale);
    wrongBox->setOpacity(0);
    wrongCross->setOpacity(0);
    // Drawn only with a new pattern, so a restarted turn asks for the same box again.
    missingBox = static_cast<int>(eng::arc4random() % static_cast<uint32_t>(blockCount));
}

void DisappearedLevel::relocateBlocks() {
    // The pause group was cleared (a pending hide or answer phase dropped);
    // the pattern and the missing box stay.
    answerOpen = false;
    // Retires every box, because the turn may have been cut off at any point of its animation.
    blocks.retireFrom(0, kRed);
    for (int i = 0; i < blockCount; ++i)
        blocks.at(i)->setScale(boxScale);
    wrongBox->stopAllActions();
    wrongBox->setOpacity(0);
    wrongCross->stopAllActions();
    wrongCross->setOpacity(0);
}

// --- the demonstration and the answer phase ---------------------------------------------

void DisappearedLevel::showBlocks() {
    answerOpen = false;
    const int n = blockCount;
    for (int i = 0; i < n; ++i) {
        TouchableSprite* box = blocks.at(i);
        box->setStatus(false);
        // The pulse ends at scale 1: every box shows at its image's own size.
        box->runAction(Sequence::create({Delay::create(0.15 * i), Show::create(), ScaleTo::create(0.05, 1.2f),
                                         ScaleTo::create(0.05, 0.9f), ScaleTo::create(0.05, 1.0f)}));
        box->runAction(Sequence::create({Delay::create(0.15 * i), PlayEffect::create("red_dot.mp3")}));
    }
    // The boxes start 0.15 s apart, so the last of five begins at 0.6 s and the pattern is hidden
    // at 2.6 s.
    runAction(delayedCall(0.15 * (n - 1) + 2, [this] { hideBlocks(); }));
}

void DisappearedLevel::hideBlocks() {
    const double d = DropMenu::go(0.5, true);
    for (int i = 0; i < blockCount; ++i) {
        TouchableSprite* box = blocks.at(i);
        // The missing box only loses its opacity; it keeps its place and can still be hit. The
        // others start to return after 0.5 + d + 0.5 = d + 1.0 seconds, the same moment as the
        // call below.
        if (i == missingBox)
            box->runAction(FadeOut::create(0.5));
        else
            box->runAction(
                Sequence::create({FadeOut::create(0.5), Delay::create(d + 0.5), FadeIn::create(0.5)}));
    }
    // The answer opens as the others start to come back.
    runAction(delayedCall(d + 1.0, [this] { startMonitoringBlocks(); }));
}

void DisappearedLevel::startMonitoringBlocks() {
    // Only the missing box gets its status back; the others keep the false from showBlocks, and a
    // tap on one of them is judged in levelTouchBegan.
    blocks.at(missingBox)->setStatus(true);
    answerOpen = true;
    Audio::device().playEffect("beep1.mp3", false);
}

void DisappearedLevel::blockPressed(TouchableSprite* box) {
    log("Block pressed.");
    box->setStatus(false);
    if (!answerOpen)
        return;
    Audio::device().playEffect("beep1.mp3", false);
    // Closed before the result is reported, so later taps find nothing left to judge.
    answerOpen = false;
    // The missing box comes back green.
    box->runAction(TintTo::create(0, kGreen));
    box->runAction(FadeIn::create(0.5));
    reportComplete(1.0);
}

// Judges only misses: a tap anywhere outside the missing box, even on another box or beside the
// grid, is a mistake. It returns false on every path, including the one that marks the mistake.
bool DisappearedLevel::levelTouchBegan(const Touch& touch) {
    log("DisappearedLevel: touch began.");
    if (!answerOpen)
        return false;
    // A tap inside the missing box is the box's (it is asked after us).
    if (blocks.at(missingBox)->containsTouchLocation(touch))
        return false;
    answerOpen = false;
    // A fade left on the marker would work against the new one.
    wrongBox->stopAllActions();
    wrongCross->stopAllActions();
    wrongBox->setPosition(cellCentreUnder(touch.location));
    wrongBox->runAction(FadeIn::create(0.5));
    wrongCross->runAction(FadeIn::create(0.5));
    reportMistake(1.5);
    Audio::device().playEffect("error.mp3", false);
    return false;
}

// --- the level frame's call-backs ---------------------------------------------------------

void DisappearedLevel::newTurn() {
    locateBlocks();
    showBlocks();
}

void DisappearedLevel::restartTurn() {
    relocateBlocks();
    showBlocks();
}

// Takes the round's sizes without moving a box, so locateBlocks has to run before the next pattern
// is shown; until then missingBox still belongs to the old count. In round 0 the present values
// stay, at first those from initSceneGraphic.
void DisappearedLevel::changeDiff() {
    if (!currentRound())
        return;
    blockCount = perRound(diffIncrease);
    gridSize = perRound(maxSizeIncrease);
    edgePoint = perRound(leftEdgePointIncrease);
    boxSize = perRound(sizeIncrease);
    boxScale = static_cast<float>(boxSize) / kWholeBox;
    gap = perRound(stepIncrease);
    blocks.retireFrom(blockCount, kRed);
}
