/*
 * Runs a round as a chain in which a tap on one box launches the next. newTurn resets the boxes
 * and schedules startTurn, which calls locateBlock; levelTouchBegan stops the falling box, adds
 * its gap and calls locateBlock again until the round's count is reached. launchedCount is both
 * the number of boxes already stopped and the index of the falling one, so it may grow only once
 * the stopped box has been dealt with. tapAllowed is closed outside that chain, and blockOutLine
 * closes it when a fall ends untapped.
 */
#include "Levels/DistanceLevel.h"

#include <cmath>

#include "LevelFlow/DropMenu.h"
#include "Levels/BoxExplosion.h"
#include "Levels/JitteredTime.h"
#include "Levels/ScoreLabels.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/BitmapLabel.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

using namespace eng;

namespace {
// Earlier boxes this close to a start place block it.
constexpr float kClearX = 106;
constexpr float kClearY = 268;
} // namespace

// --- creation ------------------------------------------------------------------------

void DistanceLevel::initSceneGraphic() {
    addBackground();
    addLevelFrame(
        "Tap screen to stop red boxes\nas close to the red line as possible,\nbut don\u2019t allow box to "
        "touch the line.");
    DropMenu::setRatings(timeRating, false);
    DropMenu::setTotalRatings(totalRatings);

    auto line = Sprite::create("level_3_redstriples_h.png");
    // The offsets add up to 217 below the centre.
    line->setPosition(Vec2(screenCenter.x, screenCenter.y + 320 - 530 - 7));
    addChild(line);
    redLine = line.get();

    roundBoxCount = diffIncrease[0];
    fallTime = velocityIncrease[0];
    distanceLimit = timeRating[0][0];
    // The largest round's 11 boxes are made once and reused; smaller rounds leave the rest hidden.
    createBlocks(kBoxCount);

    // Placeholders: the frame's cover hides them until the first round sets them.
    const ScoreLabels labels = ScoreLabels::addTo(this, winSize, "5", " / 10 max", 1);
    limitLabel = labels.mark;
    sumLabel = labels.number;

    watchTouches(0.5f);
}

void DistanceLevel::createBlocks(int count) {
    for (int i = 0; i < count; ++i) {
        auto box = Sprite::create("whitebox_114x114_s.png");
        box->setVisible(false);
        auto label = BitmapLabel::create(i == 9 ? "0" : format("%d", i + 1), "Font_30pt.fnt");
        label->setPosition(Vec2(57, 57));
        label->setOpacity(0);
        box->addChild(label, 0, kGapTag);
        addChild(box);
        boxes.push_back(box.get());
    }
}

// The cast relies on createBlocks giving the tag to a BitmapLabel.
BitmapLabel* DistanceLevel::gapLabel(const Sprite* box) const {
    return static_cast<BitmapLabel*>(box->getChildByTag(kGapTag));
}

// --- rounds ------------------------------------------------------------------------------

void DistanceLevel::changeDiff() {
    // roundIndex() clamps, so without this check round 0 would pass for round 1.
    if (!currentRound())
        return;
    roundBoxCount = perRound(diffIncrease);
    fallTime = perRound(velocityIncrease);
    distanceLimit = timeRating[roundIndex()][0];
    // newTurn resets only the boxes in play, so going from 11 boxes back to 5 needs boxes 5 to 10
    // cleared here.
    for (int i = roundBoxCount; i < kBoxCount; ++i) {
        boxes[i]->stopAllActions();
        boxes[i]->setVisible(false);
        gapLabel(boxes[i])->stopAllActions();
        gapLabel(boxes[i])->setOpacity(0);
    }
}

void DistanceLevel::newTurn() {
    redLine->stopAllActions();
    tapAllowed = false;
    for (int i = 0; i < roundBoxCount; ++i) {
        boxes[i]->stopAllActions();
        boxes[i]->setVisible(false);
        gapLabel(boxes[i])->stopAllActions();
        gapLabel(boxes[i])->setOpacity(0);
    }
    sumLabel->setColor(kGreen);
    sumLabel->setText("0");
    limitLabel->setText(format(" / %d max", distanceLimit));
    distanceSum = 0;

    const float t = currentRound() == 1 ? DropMenu::go321(0) : DropMenu::go(0, true);
    // The wait runs on the line, so the stopAllActions above also cancels a start that is still
    // pending.
    redLine->runAction(delayedCall(t + 0.5, [this] { startTurn(); }));
}

void DistanceLevel::startTurn() {
    tapAllowed = true;
    launchedCount = 0;
    locateBlock();
}

bool DistanceLevel::placeTaken(float x, float y) const {
    for (int i = 0; i < launchedCount; ++i) {
        const Vec2 p = boxes[i]->getPosition();
        // Both distances must be short: a box 105 to the side and 267 below blocks the place, one
        // 106 to the side does not.
        if (std::fabs(p.x - x) < kClearX && std::fabs(p.y - y) < kClearY)
            return true;
    }
    return false;
}

float DistanceLevel::drawStartX(float startY) const {
    // On a 1024 wide window the range is 686, giving x from 169 to 854.
    const uint32_t range = static_cast<uint32_t>(std::trunc(winSize.width - 110 - 228));
    const float first = 169 + static_cast<float>(eng::arc4random() % range);
    // Boxes stopped high up by quick taps can leave no place free: then the
    // first draw stands instead of drawing for ever.
    bool anyFree = false;
    // This scan uses no random draws and proves that a free x exists, without which the loop below
    // might never end.
    for (uint32_t r = 0; r < range && !anyFree; ++r)
        anyFree = !placeTaken(169 + static_cast<float>(r), startY);
    if (!anyFree)
        return first;
    float x = first;
    while (placeTaken(x, startY))
        x = 169 + static_cast<float>(eng::arc4random() % range);
    return x;
}

void DistanceLevel::locateBlock() {
    Sprite* box = boxes[launchedCount];
    box->setOpacity(0);
    box->setVisible(true);
    box->setColor(kRed);

    // Just above the top edge.
    const float startY = winSize.height * 0.5f + screenCenter.y + 51;
    // Boxes already stopped keep their positions after fading out, so they still count as
    // obstacles here.
    const float x = drawStartX(startY);
    box->setPosition(Vec2(x, startY));

    // Left alone, it ends a unit into the line.
    const float endY = redLine->getPosition().y + box->boundingBox().size.height / 2 +
                       redLine->boundingBox().size.height / 2 - 1;
    // The callback comes last in the sequence, so it runs only if no tap stops the fall. A base
    // time of 4000 gives a fall of 3 to 5 seconds.
    box->runAction(Sequence::create({MoveTo::create(jitteredTime(fallTime), Vec2(x, endY)),
                                     CallBack::create([this, box] { blockOutLine(box); })}));
    Audio::device().playEffect("clik1.mp3", false);
    box->runAction(FadeIn::create(0.2));
}

// --- the tap -------------------------------------------------------------------------------

bool DistanceLevel::levelTouchBegan(const Touch&) {
    if (!tapAllowed)
        return false;
    Audio::device().playEffect("game_menu_tap.mp3", false);
    Sprite* box = boxes[launchedCount];
    // Cancels the fall together with its blockOutLine callback. It must precede the fade-out,
    // which it would otherwise stop too.
    box->stopAllActions();
    box->runAction(Sequence::create({Delay::create(0.5), FadeOut::create(0.25)}));

    const float boxBottom = box->getPosition().y - box->boundingBox().size.height / 2;
    const float lineTop = redLine->getPosition().y + redLine->boundingBox().size.height / 2;
    const int gap = gapOf(boxBottom, lineTop);
    distanceSum += gap;
    sumLabel->setText(format("%d", distanceSum));
    // Reaching the limit already loses: with 75, a total of 74 stays green and passes. The
    // remaining boxes still fall, and the verdict waits for the last one.
    if (distanceSum >= distanceLimit)
        sumLabel->setColor(kRed);
    DropMenu::setCurrentResult(DropMenu::getCurrentResult() + gap);

    BitmapLabel* label = gapLabel(box);
    label->setText(format("%d", gap));
    label->stopAllActions();
    label->setOpacity(255);
    label->runAction(Sequence::create({Delay::create(0.5), FadeOut::create(0.25)}));

    // Counted before locateBlock, so that the next box gets a new index and the one just stopped
    // is checked as an obstacle.
    ++launchedCount;
    if (launchedCount < roundBoxCount) {
        locateBlock();
    } else {
        tapAllowed = false;
        if (distanceSum < distanceLimit)
            reportComplete(1.0);
        else
            reportFailed(1.0);
    }
    return false;
}

void DistanceLevel::blockOutLine(Sprite* box) {
    // With taps closed nothing calls locateBlock, so the round launches no more boxes.
    tapAllowed = false;
    redLine->stopAllActions();
    box->stopAllActions();
    box->setOpacity(0);
    const Vec2 p = box->getPosition();
    BoxExplosion::explode(this, Vec2(p.x, p.y - box->boundingBox().size.height / 2), 2.0f);
    reportFailed(1.0);
    Audio::device().playEffect("error.mp3", false);
}
