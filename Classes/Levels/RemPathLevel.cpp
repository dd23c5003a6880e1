/*
 * Shows a path across a grid as a trail of dots, hides it and checks that the player retraces it
 * by tapping or sliding. locateBlocks lays the cells on a drawn path, showBlocks plays the
 * demonstration, hideBlocks clears it and startMonitoringBlocks opens the cells to touches. blocks
 * holds the cells in path order, so the index of a pressed cell is compared with nextIndex, the
 * next one due. Touches on cells and grid are judged in blockPressed and wrongBlockPressed. The
 * dots then return behind the player, and oneBlockAnimEnded completes the round only when that
 * trail has caught up.
 */
#include "Levels/RemPathLevel.h"

#include <cmath>
#include <cstdlib>

#include "General/TouchableSprite.h"
#include "LevelFlow/DropMenu.h"
#include "TouchPriority.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

using namespace eng;

namespace {
constexpr int kWidgetPriority = TouchPriority::kWidget;
// The grid and the two boxes only take what no cell took, whatever order the
// dispatcher gives widgets of one priority.
constexpr int kBeneathPriority = TouchPriority::kBeneathWidget;
// Above the board, beneath the level frame.
constexpr int kTapMarkerZ = 4;

// The grid behind the path: 9 x 6 cells of 106 units from its top-left corner.
constexpr float kGridLeft = -477;
constexpr float kGridTop = 316;
constexpr float kGridPitch = 106;

RefPtr<Action> pulse(double a, double b, double c, double each) {
    return Sequence::create({ScaleTo::create(each, static_cast<float>(a)),
                             ScaleTo::create(each, static_cast<float>(b)),
                             ScaleTo::create(each, static_cast<float>(c))});
}

RefPtr<Action> sound(const char* file) {
    // Copied into a string, so the call-back owns the name and does not depend on the caller's
    // pointer when it runs later.
    std::string name = file;
    return CallBack::create([name] { Audio::device().playEffect(name, false); });
}
} // namespace

// --- creation ------------------------------------------------------------------------

void RemPathLevel::initSceneGraphic() {
    auto background = TouchableSprite::createWithFile("9x6_102_background.png", 0, 0, 0, true, true,
                                                      kBeneathPriority, false);
    background->setBeganAction(this, &RemPathLevel::wrongBlockPressed, background.get());
    background->setMovedAction(this, &RemPathLevel::wrongBlockMoved, background.get());
    background->setPosition(screenCenter);
    background->setOpacity(0);
    addChild(background);
    background->runAction(FadeIn::create(0.5));
    grid = background.get();

    addLevelFrame("Repeat path after dots disappear.");

    auto hint = TextLabel::create("REPEAT PATH!", "imagine_font.ttf", 50);
    hint->setColor(kRed);
    hint->setPosition(screenCenter.x, screenCenter.y + 260);
    addChild(hint, 0);
    hintLabel = hint.get();

    active = false;
    blockCount = diffIncrease[0];
    createBlocks(kMaxBlocks - 1);
    locateBlocks();

    useEffects({"red_dot.mp3", "beep1.mp3", "error.mp3"});
    // Before the cells and the grid, so lastTouch is current whenever one of
    // them reacts.
    watchTouches(1.0f, kTapMarkerZ);
}

void RemPathLevel::createBlocks(int count) {
    auto box = [](const char* file) {
        return TouchableSprite::createWithFile(file, 0, 0, 0, true, true, kBeneathPriority, true);
    };
    auto start = box("whitebox_102x102_s.png");
    auto end = box("whitebox_102x102_s.png");

    auto trace = Sprite::create("whitebox_102x102_s.png");
    trace->setColor(kTraceRed);
    trace->setOpacity(0);

    auto wrong = Sprite::create("whitebox_102x102_s.png");
    wrong->setColor(kWrongGrey);
    wrong->setOpacity(0);
    auto cross = Sprite::create("cross_white.png");
    cross->setPosition(51, 51);
    cross->setOpacity(0);
    // The cross must stay child 0 of wrongBox: locateBlocks, relocateBlocks, hideBlocks and failAt
    // fetch it by that index.
    wrong->addChild(cross);

    addChild(start);
    addChild(end);
    addChild(wrong);
    addChild(trace);
    startBox = start.get();
    endBox = end.get();
    wrongBox = wrong.get();
    traceBox = trace.get();

    // One block more than the longest path: block indices run 0..count.
    for (int i = 0; i <= count; ++i) {
        auto block = TouchableSprite::createWithFile("left_arrow_white.png", 0, 8, 8, false, true,
                                                     kWidgetPriority, true);
        block->setBeganAction(this, &RemPathLevel::blockPressed, block.get());
        block->setMovedAction(this, &RemPathLevel::blockMoved, block.get());
        block->setVisible(false);

        auto blockGlow = Sprite::create("left_arrow_glow.png");
        blockGlow->setBlendFunc(BlendFunc::alphaAdditive());
        blockGlow->setPosition(51, 51);
        blockGlow->setVisible(false);
        // The glow has to be added before the dots: dot(i, j) reads children()[j] with j from 1 to
        // 3, which leaves index 0 for the glow.
        block->addChild(blockGlow, 0, kGlowTag);
        for (int j = 1; j <= 3; ++j) {
            auto d = Sprite::create("circle.png");
            d->setVisible(false);
            block->addChild(d);
        }
        addChild(block);
        blocks.add(block);
    }
}

// --- stage and touches ------------------------------------------------------------------

bool RemPathLevel::levelTouchBegan(const Touch& touch) {
    log("RemPathLevel touch at (%.0f, %.0f).", touch.location.x, touch.location.y);
    lastTouch = touch;
    // Claimed, so that moves and the lift are seen here too; not swallowed.
    return true;
}

void RemPathLevel::touchMoved(const Touch& touch) {
    lastTouch = touch;
}

void RemPathLevel::touchEnded(const Touch& touch) {
    lastTouch = touch;
}

// --- the path ------------------------------------------------------------------------------

std::vector<RemPathLevel::Cell> RemPathLevel::drawPath(int cellCount) {
    // Random walk that does not cross itself, started over whenever it runs into a dead end. Cells
    // come back in walking order, each one straight step from the last. cellCount has to fit the
    // grid, as the loop does not stop until a path of that length is found.
    std::vector<Cell> path;
    auto onPath = [&](Cell c) {
        for (const Cell& p : path)
            if (p == c)
                return true;
        return false;
    };
    bool complete = false;
    while (!complete) {
        path.clear();
        Cell first;
        first.gx = static_cast<int>(eng::arc4random() % kColumns);
        first.gy = static_cast<int>(eng::arc4random() & 3);
        path.push_back(first);
        complete = true;
        for (int i = 1; i < cellCount && complete; ++i) {
            const Cell p = path.back();
            for (;;) {
                const int dx = static_cast<int>(eng::arc4random() % 3) - 1;
                const int dy = static_cast<int>(eng::arc4random() % 3) - 1;
                if (std::abs(dx) + std::abs(dy) != 1)
                    continue;
                const Cell next{p.gx + dx, p.gy + dy};
                if (next.gx < 0 || next.gx >= kColumns || next.gy < 0 || next.gy >= kRows)
                    continue;
                // Counts the closed sides of p: a grid border is one, a neighbour already on the
                // path is one. In corner (0, 0) the two borders, the cell the path came from and
                // another path cell give 4, so no step is left. This must come before the onPath
                // test, which at a dead end would reject every draw for ever.
                int blocked = (p.gx == 0) + (p.gx == kColumns - 1) + (p.gy == 0) + (p.gy == kRows - 1);
                for (const Cell& c : path)
                    if (std::abs(c.gx - p.gx) + std::abs(c.gy - p.gy) == 1)
                        ++blocked;
                if (blocked > 3) {
                    // A dead end: the whole path again from a new start.
                    complete = false;
                    break;
                }
                if (onPath(next))
                    continue;
                path.push_back(next);
                log("[%d, %d]", next.gx, next.gy);
                break;
            }
        }
    }
    return path;
}

Vec2 RemPathLevel::cellPosition(Cell cell) const {
    // The pitch follows the block image (102 units plus a 4-unit gap).
    const Size s = blocks.at(0)->getContentSize();
    const int w = static_cast<int>(s.width);
    const int h = static_cast<int>(s.height);
    // Columns count to the right and rows downwards, while y grows upwards. With a 102-unit image
    // the pitch is 106, so column 4 falls on the screen centre: -424 + 4 x 106 = 0.
    return Vec2(std::trunc(screenCenter.x - 424 + static_cast<float>(cell.gx * (w + 4))),
                std::trunc(screenCenter.y + 159 - static_cast<float>(cell.gy * (h + 4))));
}

Sprite* RemPathLevel::dot(int block, int j) const {
    return static_cast<Sprite*>(
        blocks.at(static_cast<size_t>(block))->children()[static_cast<size_t>(j)].get());
}

Sprite* RemPathLevel::glow(int block) const {
    return static_cast<Sprite*>(blocks.at(static_cast<size_t>(block))->getChildByTag(kGlowTag));
}

// Places the first blockCount cells on a new path; cells beyond them are left alone here and are
// reset by changeDiff. At least three cells are needed, since oneBlockAnimEnded takes cell n - 2
// as the last inner cell.
void RemPathLevel::locateBlocks() {
    const int n = blockCount;
    const std::vector<Cell> path = drawPath(n);

    TouchableSprite* first = blocks.at(0);
    first->setStatus(false);
    first->setVisible(false);
    first->setOpacity(255);
    glow(0)->setVisible(false);
    first->setPosition(cellPosition(path[0]));
    startBox->setPosition(cellPosition(path[0]));
    startBox->setColor(kRed);

    for (int i = 1; i < n; ++i) {
        const int dx = path[i].gx - path[i - 1].gx;
        const int dy = path[i].gy - path[i - 1].gy;
        // 0 points left (the image), -180 right, -90 down a row, -270 up.
        const float angle = static_cast<float>((dx * dx * (1 - dx) + dy) * 90 - 180);
        if (i == 1)
            first->setRotation(angle);

        // Each cell carries a dot towards the cell before, one at its centre
        // and one towards the cell after, 34 units from the centre.
        const float bx = static_cast<float>(-dx), by = static_cast<float>(dy);
        dot(i, 1)->setPosition(bx * 34 + 50, by * 34 + 53);
        dot(i - 1, 2)->setPosition(50, 53);
        dot(i - 1, 3)->setPosition(-bx * 34 + 50, -by * 34 + 53);
        for (Sprite* d : {dot(i, 1), dot(i - 1, 2), dot(i - 1, 3)}) {
            d->setOpacity(255);
            d->setRotation(angle);
            d->setVisible(false);
        }

        TouchableSprite* block = blocks.at(static_cast<size_t>(i));
        block->setColor(kRed);
        block->setStatus(false);
        block->setVisible(false);
        block->setOpacity(255);
        block->setPosition(cellPosition(path[i]));
        glow(i)->setOpacity(0);
    }

    endBox->setPosition(cellPosition(path[static_cast<size_t>(n - 1)]));
    endBox->setColor(kEndGrey);
    for (Node* node : {static_cast<Node*>(startBox), static_cast<Node*>(endBox), static_cast<Node*>(traceBox),
                       static_cast<Node*>(wrongBox), wrongBox->children()[0].get()})
        node->setOpacity(0);

    // The end cell is drawn by endBox alone; its own image and dots are hidden, though the cell
    // still takes the last press.
    TouchableSprite* last = blocks.at(static_cast<size_t>(n - 1));
    last->stopAllActions();
    last->setStatus(false);
    last->setVisible(false);
    last->setOpacity(0);
    for (const auto& child : last->children()) {
        child->stopAllActions();
        child->setVisible(false);
        child->setOpacity(0);
    }
}

void RemPathLevel::resetBlock(int i, uint8_t opacity) {
    TouchableSprite* block = blocks.at(static_cast<size_t>(i));
    block->stopAllActions();
    block->setColor(kRed);
    block->setStatus(false);
    block->setVisible(false);
    block->setOpacity(opacity);
    for (int j = 1; j <= 3; ++j) {
        Sprite* d = dot(i, j);
        d->stopAllActions();
        d->setVisible(false);
        d->setOpacity(255);
    }
    glow(i)->setOpacity(0);
}

// Clears the marks of the last attempt but keeps the path: positions, rotations and blockCount
// stay as they are, so restartTurn shows the same path again.
void RemPathLevel::relocateBlocks() {
    const int n = blockCount;
    // The pause group (the layer, the cells and their dots, the start and
    // end boxes and the hint) has been cleared before this.
    for (int i = 1; i <= n - 2; ++i)
        resetBlock(i, 255);

    TouchableSprite* first = blocks.at(0);
    first->setColor(Color3(255, 255, 255));
    first->setStatus(false);
    first->setVisible(false);

    for (Node* node :
         {static_cast<Node*>(traceBox), static_cast<Node*>(wrongBox), wrongBox->children()[0].get()}) {
        node->setOpacity(0);
        node->stopAllActions();
    }
}

// --- the demonstration -------------------------------------------------------------------------

void RemPathLevel::showBlocks() {
    const int n = blockCount;
    active = false;
    for (int i = 0; i < n; ++i) {
        TouchableSprite* block = blocks.at(static_cast<size_t>(i));
        block->setStatus(false);
        block->stopAllActions();
        // Visible although transparent: hiding the cell would hide its dots as well.
        block->setVisible(true);
        // The cells themselves are never seen, only their dots.
        block->setOpacity(0);
    }

    // The trail grows one dot every 0.1 s from the start to the end.
    for (int i = 1; i <= n - 2; ++i)
        for (int j = 1; j <= 3; ++j) {
            Sprite* d = dot(i, j);
            d->setVisible(false);
            d->setOpacity(255);
            // With 6 cells the first dot comes at 1 s and the last, dot 3 of cell 4, at 1 + 0.9 +
            // 0.2 = 2.1 s. The end box turns red at 2.2 s and hideBlocks runs at 4.0 s, one second
            // after the last pulse has ended.
            const double t = 1 + 0.3 * (i - 1) + 0.1 * (j - 1);
            d->runAction(Sequence::create(
                {Delay::create(t), Show::create(), sound("red_dot.mp3"), pulse(1.5, 0.7, 1.0, 0.3)}));
        }

    TouchableSprite* arrow = blocks.at(0);
    arrow->setOpacity(255);
    arrow->setVisible(false);
    arrow->runAction(Sequence::create({Delay::create(0.5), Show::create(), pulse(1.2, 0.9, 1.0, 0.1)}));

    startBox->runAction(FadeIn::create(0.5));
    endBox->setColor(kEndGrey);
    endBox->runAction(FadeIn::create(0.5));
    // 0.1 s after the last dot.
    endBox->runAction(Sequence::create(
        {Delay::create(1 + 0.1 * (3 * n - 6)), sound("beep1.mp3"), TintTo::create(0, kRed)}));

    stopAllActions();
    runAction(delayedCall(0.1 * (3 * n - 3) + 2.5, [this] { hideBlocks(); }));
    hintLabel->setOpacity(0);
}

void RemPathLevel::hideBlocks() {
    const int n = blockCount;
    // The opacity goes back to 255 once the dot is hidden, so a later reveal only has to show it.
    for (int i = 1; i <= n - 1; ++i)
        for (int j = 1; j <= 3; ++j)
            dot(i, j)->runAction(
                Sequence::create({FadeOut::create(0.5), Hide::create(),
                                  CallBack::createWithNode([](Node* d) { d->setOpacity(255); })}));
    for (Node* node :
         {static_cast<Node*>(traceBox), static_cast<Node*>(wrongBox), wrongBox->children()[0].get()})
        node->runAction(FadeTo::create(0.5, 0));

    // The round runs in 0.5 s, without the go animation or its sound.
    DropMenu::go(0.5, false);
    runAction(delayedCall(0.5, [this] { startMonitoringBlocks(); }));
    if (DropMenu::getCurrentRound() == 1)
        hintLabel->runAction(Sequence::create({FadeIn::create(0.3), Delay::create(3), FadeOut::create(0.3)}));
}

void RemPathLevel::startMonitoringBlocks() {
    unlockAllBlocks();
    endBox->setColor(kEndGrey);
    nextIndex = 0;
    active = true;
}

// Locks every cell, whereas unlockAllBlocks opens only the first blockCount, which keeps cells off
// the current path closed to touches.
void RemPathLevel::lockAllBlocks() {
    for (const auto& block : blocks)
        block->setStatus(false);
    grid->setStatus(false);
}

void RemPathLevel::unlockAllBlocks() {
    for (int i = 0; i < blockCount; ++i)
        blocks.at(static_cast<size_t>(i))->setStatus(true);
    grid->setStatus(true);
}

// --- judging the touches ----------------------------------------------------------------------

void RemPathLevel::blockPressed(TouchableSprite* block) {
    // Judges a press by path index. The cell that is due moves nextIndex on, one further along is
    // a mistake, and one already passed is ignored, so the finger may rest on the trail or return
    // to it.
    const int k = blocks.indexOf(block);
    log("Block %d pressed.", k);
    // A press that was on its way when the round ended counts for nothing.
    if (!active || k < 0)
        return;

    // Tapping the start cell is optional.
    if (k == 1 && nextIndex == 0)
        nextIndex = 1;
    const int p = nextIndex;

    if (k == p) {
        nextIndex = k + 1;
        // The dots run one cell behind: pressing cell k allows the dots of cells 1 to k - 1. Cell
        // 2 starts the trail with cell 1; from cell 3 on oneBlockAnimEnded extends it. revealDot
        // stops whatever a dot is running, so visibility and opacity are set here and not left to
        // a fade cut short.
        if (k == 2) {
            for (int j = 1; j <= 3; ++j) {
                Sprite* d = dot(1, j);
                d->setVisible(false);
                d->setOpacity(255);
                revealDot(d, 0.1 * (j - 1));
            }
        } else if (k >= 3) {
            oneBlockAnimEnded();
        }
        if (k >= 1 && nextIndex < blockCount) {
            Audio::device().playEffect("red_dot.mp3", false);
            traceBox->stopAllActions();
            traceBox->setPosition(block->getPosition());
            traceBox->runAction(FadeIn::create(0.3));
        }
        // All cells are pressed, but active stays true: oneBlockAnimEnded still has to report the
        // round when the trail is complete.
        if (nextIndex == blockCount) {
            Audio::device().playEffect("red_dot.mp3", false);
            endBox->setColor(kRed);
            lockAllBlocks();
            traceBox->stopAllActions();
            traceBox->runAction(FadeOut::create(0.3));
        }
        return;
    }
    // A cell further along the path than the next one.
    if (k > p)
        failAt(block->getPosition());
}

void RemPathLevel::blockMoved(TouchableSprite*) {
    log("Block Moved!");
    if (nextIndex >= blockCount)
        return;
    // Sliding onto the next cell presses it; anywhere else the grid judges.
    blocks.at(static_cast<size_t>(nextIndex))->touchBegan(lastTouch);
    // If the press above was accepted, nextIndex has moved on, and this call finds the same cell
    // already passed and ignores it. With the finger off the path it reports the mistake.
    wrongBlockPressed(nullptr);
}

void RemPathLevel::wrongBlockPressed(Ref*) {
    log("Wrong block pressed.");
    if (!active)
        return;
    // A touch on the path that reached the grid (a locked cell or a slide)
    // is judged as a press of that cell.
    for (int i = 0; i < blockCount; ++i) {
        TouchableSprite* block = blocks.at(static_cast<size_t>(i));
        if (block->containsTouchLocation(lastTouch)) {
            blockPressed(block);
            return;
        }
    }

    // Off the path: the wrong box goes on the grid cell under the finger,
    // or just outside the grid when the finger is left of or above it.
    const Vec2 at = lastTouch.location;
    const float left = screenCenter.x + kGridLeft;
    const float top = screenCenter.y + kGridTop;
    const float x = at.x < left ? left - 55 : left + 51 + kGridPitch * std::floor((at.x - left) / kGridPitch);
    // y is a negative offset from the top, so trunc and not floor counts the whole rows: 130 below
    // the top is -1.23, cut to -1, the second row at top - 157. floor would give -2, one row too
    // low.
    const float y = at.y > top ? top + 55 : top - 51 + kGridPitch * std::trunc((at.y - top) / kGridPitch);
    failAt(Vec2(std::trunc(x), std::trunc(y)));
}

void RemPathLevel::wrongBlockMoved(Ref*) {
    log("Wrong block moved.");
}

void RemPathLevel::failAt(Vec2 position) {
    Audio::device().playEffect("error.mp3", false);
    Node* cross = wrongBox->children()[0].get();
    wrongBox->stopAllActions();
    cross->stopAllActions();
    wrongBox->setPosition(position);
    wrongBox->runAction(FadeIn::create(0.5));
    cross->runAction(FadeIn::create(0.5));
    reportMistake(1.0);
    // From here on further presses and the call-backs of dots still appearing find active cleared
    // and cannot change the outcome.
    active = false;
    lockAllBlocks();
}

// --- the trail behind the player --------------------------------------------------------------

void RemPathLevel::revealDot(Sprite* d, double delay) {
    d->stopAllActions();
    RefPtr<Action> reveal = Sequence::create({Delay::create(delay), Show::create(), pulse(1.5, 0.7, 1.0, 0.3),
                                              CallBack::create([this] { oneBlockAnimEnded(); })});
    // The tag sits on the whole sequence, so during the delay oneBlockAnimEnded can see that a dot
    // still hidden is already on its way.
    reveal->setTag(kRevealTag);
    d->runAction(reveal);
}

void RemPathLevel::oneBlockAnimEnded() {
    // Runs at the end of every dot's reveal and after each right press from cell 3 on. It reports
    // the round if the trail is complete, else waits for a reveal in progress, else starts the
    // dots of the cells passed since.
    const int n = blockCount;
    const int p = nextIndex;

    // The round is won once the trail is back up to the last inner cell.
    if (p == n && dot(n - 2, 3)->isVisible() && active) {
        for (int i = 1; i <= n - 1; ++i)
            for (int j = 1; j <= 3; ++j) {
                RefPtr<Action> cheer = Sequence::create({Delay::create(1), ScaleTo::create(0.2, 1.5f),
                                                         Delay::create(0.1), ScaleTo::create(0.2, 1.0f)});
                cheer->setTag(kRevealTag);
                dot(i, j)->runAction(cheer);
            }
        runAction(Sequence::create({Delay::create(1), sound("beep1.mp3")}));
        // Other dots of the same trail may end after this one and call in too; clearing active
        // keeps them from reporting again.
        active = false;
        reportComplete(1.7);
        return;
    }

    int from = -1;
    for (int b = 1; b <= p - 2; ++b) {
        Sprite* third = dot(b, 3);
        const bool revealing = third->getActionByTag(kRevealTag) != nullptr;
        // A reveal still on its way: it calls back here when it ends.
        if (revealing && !third->isVisible())
            return;
        if (from < 0 && !dot(b, 1)->isVisible() && !revealing)
            from = b;
    }
    if (from < 0)
        return;
    int m = 0;
    // The missing dots follow in one run at 0.1 s steps. With cells 1 and 2 shown and nextIndex at
    // 6, from is 3, and the dots of cells 3 and 4 get delays of 0 to 0.5.
    for (int b = from; b <= p - 2; ++b)
        for (int j = 1; j <= 3; ++j)
            revealDot(dot(b, j), 0.1 * m++);
}

// --- the level frame's call-backs ---------------------------------------------------------

void RemPathLevel::newTurn() {
    locateBlocks();
    showBlocks();
}

void RemPathLevel::restartTurn() {
    relocateBlocks();
    showBlocks();
}

void RemPathLevel::changeDiff() {
    if (!currentRound())
        return;
    blockCount = perRound(diffIncrease);
    // A shorter path can leave cells over from a longer one; these are stopped, locked and hidden.
    for (int i = blockCount; i < kMaxBlocks - 1; ++i)
        resetBlock(i, 255);
}
