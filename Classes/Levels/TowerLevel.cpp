/*
 * Plays a stacking game: a row of blocks sweeps across the top, a tap drops it, and blocks without
 * support fall away and narrow the next row. locateBlock starts a row, levelTouchBegan drops and
 * judges it, and dropDownOneStage shows the score and sinks the tower by one block. These steps
 * are chained by timed call-backs on targetLabel, so stopping that label's actions halts the
 * chain. rows holds the tower from the bottom up; movingRow is the sweeping row until it joins
 * them.
 */
#include "Levels/TowerLevel.h"

#include <cmath>

#include "LevelFlow/DropMenu.h"
#include "Levels/JitteredTime.h"
#include "Levels/ScoreLabels.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

using namespace eng;

namespace {
constexpr const char* kBlockImage = "whitebox_82x82_s.png";
constexpr const char* kPlatformImage = "whiteplatform_s.png";
// A block that fell off its row; it leaves with the next tidy.
constexpr int kFallenTag = 7;
// The follow-ups in levelTouchBegan count on a literal 0.25 s for the landing, so they have to
// change together with this.
constexpr double kDropTime = 0.25;
} // namespace

// --- creation ------------------------------------------------------------------------

void TowerLevel::initSceneGraphic() {
    addBackground();
    addLevelFrame("Try to build tower of as many red blocks as you can.");
    DropMenu::setTimeType(roundTimes, Vec2(screenCenter.x, winSize.height - 50), 40, Color3{0, 0, 0}, false);
    wantTimeIsUp();
    DropMenu::setRatings(timeRating, false);
    DropMenu::setTotalRatings(totalRatings);

    // Placeholders: the frame's cover hides them until the first round sets them.
    const ScoreLabels labels = ScoreLabels::addTo(this, winSize, "5", " / 10 min");
    targetLabel = labels.mark;
    scoreLabel = labels.number;

    tapAllowed = false;
    sweepTime = velocityIncrease[0];
    rowStartWidth = stepIncrease[0];
    minimumScore = timeRating[0][0];
    rowWidth = rowStartWidth;

    watchTouches(0.5f);
}

// --- rounds ------------------------------------------------------------------------------

void TowerLevel::changeDiff() {
    if (!currentRound())
        return;
    rowStartWidth = perRound(stepIncrease);
    sweepTime = perRound(velocityIncrease);
    minimumScore = timeRating[roundIndex()][0];
}

std::string TowerLevel::targetText() const {
    return format(" / %d min", minimumScore);
}

void TowerLevel::newTurn() {
    // Call-backs still waiting on the label, such as dropDownOneStage, work on rows.back(); they
    // must be gone before the rows are removed.
    targetLabel->stopAllActions();
    tapAllowed = false;
    removeAllRows();

    scoreLabel->setColor(kRed);
    scoreLabel->setText("0");
    targetLabel->setText(targetText());

    auto platform = Sprite::create(kPlatformImage);
    platform->setColor(kGrey);
    const float a = platform->getContentSize().width;
    // Puts the platform at random within a quarter of its image width either side of the middle: a
    // width of 400 gives offsets 0 to 199, so x runs from 100 left of the centre to 99 right of
    // it.
    const float x = screenCenter.x - a / 4 +
                    static_cast<float>(eng::arc4random() % static_cast<uint32_t>(std::trunc(a / 2)));
    // The image keeps its own width for a row of 5 blocks; a start width of 3 shrinks it to 0.6.
    // The cast keeps this from being an integer division.
    platform->setScaleX(static_cast<float>(rowStartWidth) / 5);
    auto base = Node::create();
    base->setPosition(Vec2(x, kBaseY));
    base->addChild(platform);
    addChild(base);
    baseRow = base.get();
    // The platform counts as the bottom row, so the first dropped row is judged against it like
    // any other.
    rows.push_back(baseRow);
    towerTopY = kBaseY;

    rowWidth = rowStartWidth;
    score = 0;

    const float t = DropMenu::go321(0.5);
    // On the label, which pauses with the level: a countdown under the pause
    // menu must not let the first row in.
    targetLabel->runAction(delayedCall(t + 0.5, [this] { startTurn(); }));
}

void TowerLevel::startTurn() {
    tapAllowed = false;
    locateBlock();
}

void TowerLevel::locateBlock() {
    // A row that missed entirely is still held here and is removed now; one that landed has
    // already been handed to rows.
    if (movingRow) {
        movingRow->removeFromParent(true);
        movingRow = nullptr;
    }
    auto row = Node::create();
    for (int i = 0; i < rowWidth; ++i) {
        auto block = Sprite::create(kBlockImage);
        block->setPosition(Vec2(static_cast<float>(i) * kBlockSize, 0));
        block->setOpacity(0);
        block->setColor(kRed);
        block->runAction(FadeIn::create(0.15));
        row->addChild(block);
    }
    addChild(row);
    movingRow = row.get();

    // A narrower row has farther to go in the same time: about the same speed.
    const float w = winSize.width;
    // At the starting width the quotient is 1 and the sweep takes the jittered time as it is; each
    // lost block lengthens the way and the time together.
    const double d =
        jitteredTime(sweepTime) * (w - rowWidth * kBlockSize + 41) / (w - rowStartWidth * kBlockSize + 41);
    const float y = winSize.height - 125;
    const Vec2 leftEnd(41, y);
    // Block i stands i * kBlockSize to the right of the row's position, so here the last block's
    // centre comes to w - kBlockSize + 41, whatever the row's width.
    const Vec2 rightEnd(w - rowWidth * kBlockSize + 41, y);
    const bool fromLeft = eng::arc4random() & 1u;
    const Vec2 from = fromLeft ? leftEnd : rightEnd;
    const Vec2 to = fromLeft ? rightEnd : leftEnd;
    row->setPosition(from);
    row->runAction(RepeatForever::create(
        Sequence::create({MoveTo::create(d, to), CallBack::create([this] { playWallSound(); }),
                          MoveTo::create(d, from), CallBack::create([this] { playWallSound(); })})));
    // Taps are let in only once a row is sweeping, and the tap shuts them out again, so each row
    // can be dropped once.
    tapAllowed = true;
}

void TowerLevel::playWallSound() {
    Audio::device().playEffect("red_dot.mp3", false);
}

// --- the tap -------------------------------------------------------------------------------

bool TowerLevel::levelTouchBegan(const Touch&) {
    if (!tapAllowed || !movingRow)
        return false;
    Audio::device().playEffect("game_menu_tap.mp3", false);
    tapAllowed = false;
    movingRow->stopAllActions();

    // Done before rows.back() is read, since tidying can delete both blocks and whole rows.
    tidyTower();
    const Node* top = rows.back();
    const Span below = spanOf(top);
    // towerTopY is the height of the top row's centre, not its edge: half a standing block up
    // reaches the edge, and half a new block more gives the centre of the landing row.
    const float landingY = towerTopY + standing(top).front()->boundingBox().size.height / 2 + kBlockSize / 2;
    const Vec2 rowAt = movingRow->getPosition();
    movingRow->runAction(MoveTo::create(kDropTime, Vec2(rowAt.x, landingY)));

    const uint8_t widthBefore = rowWidth;
    bool anyFell = false;
    for (const auto& child : movingRow->children()) {
        Node* block = child.get();
        const float x = rowAt.x + block->getPosition().x;
        if (blockStays({x - kBlockSize / 2, x + kBlockSize / 2}, below))
            continue;
        // A falling block is only tagged and stays a child, so the list being walked does not
        // change. standing() leaves it out from now on, and tidyTower removes it later.
        anyFell = true;
        --rowWidth;
        block->setTag(kFallenTag);
        // Down until its top edge meets the screen's bottom edge, once the row is at rest.
        const Vec2 fallTo(block->getPosition().x, -kBlockSize / 2 - landingY);
        block->runAction(
            Sequence::create({Delay::create(kDropTime),
                              Spawn::create({MoveTo::create(0.25, fallTo), TintTo::create(0.25, kGrey)})}));
    }
    // Only the blocks that stayed count: a row of 4 that loses 1 adds 3, and a complete miss adds
    // 0.
    score += rowWidth;

    if (anyFell)
        targetLabel->runAction(Sequence::create({Delay::create(0.5), PlayEffect::create("error.mp3")}));
    if (rowWidth > 0) {
        targetLabel->runAction(Sequence::create({Delay::create(0.25), PlayEffect::create("tick1.mp3")}));
        // The row changes hands: with movingRow cleared, locateBlock will not remove it along with
        // a missed one.
        rows.push_back(movingRow);
        movingRow = nullptr;
        towerTopY = landingY;
        // Leaves time for the fall. With nothing lost the tower sinks at 0.25 s and the next row
        // comes at once; otherwise it sinks at 0.5 s, after drop and fall, and the row comes at
        // 0.75 s.
        const double g = anyFell ? 0.25 : 0;
        targetLabel->runAction(
            Sequence::create({Delay::create(g + 0.25), CallBack::create([this] { dropDownOneStage(); }),
                              Delay::create(g), CallBack::create([this] { locateBlock(); })}));
    } else {
        // The whole row missed: it goes, and one as wide comes.
        rowWidth = widthBefore;
        // movingRow is left set so that locateBlock clears the missed row away. The tower does not
        // sink, as nothing was added to it.
        targetLabel->runAction(delayedCall(0.5, [this] { locateBlock(); }));
    }
    return false;
}

void TowerLevel::dropDownOneStage() {
    DropMenu::setCurrentResult(score);
    scoreLabel->setText(format("%d", score));
    if (score >= minimumScore)
        scoreLabel->setColor(kGreen);
    for (Node* row : rows)
        row->runAction(MoveBy::create(0.25, Vec2(0, -kBlockSize)));
    // Takes the final height at once, while the rows are still sliding, so a quick tap on the next
    // row already aims at where the tower will come to rest.
    towerTopY -= kBlockSize;
    for (Node* block : standing(rows.back()))
        block->runAction(TintTo::create(0.5, kRed));
}

// --- the end of the round -----------------------------------------------------------------

void TowerLevel::timeIsUp() {
    tapAllowed = false;
    stopAllActions();
    targetLabel->stopAllActions();
    if (movingRow)
        movingRow->stopAllActions();
    if (rows.size() < 2)
        return;
    // The rows are frozen before their edges are compared; a tower still sinking would move on
    // after the check.
    for (Node* row : rows)
        row->stopAllActions();
    const size_t n = rows.size();
    // The top row still dropping rests on nothing yet: the one below lights up.
    if (lightRestingBlocks(rows[n - 1], rows[n - 2]) == 0 && n >= 3 && rows[n - 2] != baseRow)
        lightRestingBlocks(rows[n - 2], rows[n - 3]);
}

int TowerLevel::lightRestingBlocks(Node* upper, const Node* lower) {
    const float y1 = topEdgeOf(lower);
    int lit = 0;
    for (Node* block : standing(upper)) {
        const float bottom =
            upper->getPosition().y + block->getPosition().y - block->boundingBox().size.height / 2;
        // One unit of slack absorbs rounding in the positions. If the lower row has no standing
        // block, y1 is NAN, the comparison is false and nothing lights up.
        if (std::fabs(bottom - y1) <= 1) {
            // A tint still running would paint over the highlight.
            block->stopAllActions();
            block->setColor(kGreen);
            ++lit;
        }
    }
    return lit;
}

// --- the tower --------------------------------------------------------------------------------

std::vector<Node*> TowerLevel::standing(const Node* row) {
    std::vector<Node*> out;
    for (const auto& child : row->children())
        if (child->getTag() != kFallenTag)
            out.push_back(child.get());
    return out;
}

TowerLevel::Span TowerLevel::spanOf(const Node* row) {
    const std::vector<Node*> blocks = standing(row);
    if (blocks.empty())
        return {NAN, NAN};
    const float x = row->getPosition().x;
    // locateBlock adds the blocks from left to right, so the first and last still standing give
    // the outer edges; the row's own x turns them into screen positions.
    return {x + blocks.front()->boundingBox().minX(), x + blocks.back()->boundingBox().maxX()};
}

float TowerLevel::topEdgeOf(const Node* row) {
    const std::vector<Node*> blocks = standing(row);
    if (blocks.empty())
        return NAN;
    const Node* first = blocks.front();
    return row->getPosition().y + first->getPosition().y + first->boundingBox().size.height / 2;
}

void TowerLevel::tidyTower() {
    for (auto it = rows.begin(); it != rows.end();) {
        Node* row = *it;
        // Collected first and removed afterwards, because removing a child while walking the list
        // would upset the loop.
        std::vector<Node*> gone;
        for (const auto& child : row->children())
            if (row->getPosition().y + child->boundingBox().maxY() <= 0)
                gone.push_back(child.get());
        for (Node* block : gone)
            row->removeChild(block, true);
        if (row->children().empty()) {
            if (row == baseRow)
                baseRow = nullptr;
            // baseRow was cleared just before, so timeIsUp never compares against a deleted
            // platform.
            row->removeFromParent(true);
            it = rows.erase(it);
        } else {
            ++it;
        }
    }
}

void TowerLevel::removeRow(Node* row) {
    row->removeAllChildren(true);
    row->removeFromParent(true);
}

void TowerLevel::removeAllRows() {
    // rows and movingRow never hold the same row, since levelTouchBegan clears one when it fills
    // the other; so no row is removed twice.
    for (Node* row : rows)
        removeRow(row);
    rows.clear();
    if (movingRow)
        removeRow(movingRow);
    movingRow = nullptr;
    baseRow = nullptr;
}
