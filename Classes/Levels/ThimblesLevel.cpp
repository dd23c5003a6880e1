/*
 * Runs a shell game: a drawn program of moves shuffles red boxes over a grid, and the player then
 * taps the one that blinked. newTurn lays the boxes out and queues the blink and the shuffle;
 * stateUpdate starts a program step whenever no box is still moving. Each step reads a box's cell
 * back from its position, turns action and event into a path of legs, and marks the box as moving
 * until the path's closing call-back. When the program runs out, startMonitoring opens the answer,
 * and one judged tap closes it. newProgram decides whether newTurn draws afresh or replays the
 * last program.
 */
#include "Levels/ThimblesLevel.h"

#include <algorithm>
#include <cmath>

#include "General/VVTouchableSprite.h"
#include "LevelFlow/DropMenu.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

using namespace eng;

namespace {
using Cell = ThimblesLevel::Cell;
using Path = ThimblesLevel::Path;

constexpr const char* kMusic = "music_levels1.mp3";
constexpr const char* kStateUpdate = "stateUpdate";
constexpr int kBoxTagBase = 20;
constexpr int kGlowTag = 14;
constexpr int kBackgroundTag = 10;

// The ring of each difficulty, place 1 first.
const std::vector<Cell> kRing1 = {{2, 1}, {4, 4}, {6, 1}};
// From here on the places run anticlockwise, since rows count upwards on the screen: index + 1 is
// the next place anticlockwise, index - 1 the next clockwise. pathOfRing and cellNumberForSwap
// both depend on this order.
const std::vector<Cell> kRing2 = {{2, 1}, {6, 1}, {6, 5}, {2, 5}};
const std::vector<Cell> kRing3 = {{2, 1}, {4, 1}, {6, 1}, {6, 3}, {6, 5}, {4, 5}, {2, 5}, {2, 3}};
// The inner cell that moves out onto the ring place of the same index.
const std::vector<Cell> kInner2 = {{3, 2}, {5, 2}, {5, 4}, {3, 4}};
// Has the length and order of kRing3, because moveOut and moveIn translate one list into the other
// by index: (5, 3) at index 3 goes out to (6, 3).
const std::vector<Cell> kInner3 = {{3, 2}, {4, 2}, {5, 2}, {5, 3}, {5, 4}, {4, 4}, {3, 4}, {3, 3}};

const std::vector<Cell>& ringOf(int difficulty) {
    return difficulty == 3 ? kRing3 : difficulty == 2 ? kRing2 : kRing1;
}

// Gives a 0-based index, or -1 for a cell that is not in the list; callers test the sign before
// they cast it to size_t.
int indexIn(const std::vector<Cell>& cells, Cell c) {
    auto it = std::find(cells.begin(), cells.end(), c);
    return it == cells.end() ? -1 : static_cast<int>(it - cells.begin());
}

Path straight(Cell to) {
    return {{to, 1}};
}
// Two legs timed by their lengths in cells, so the box keeps one speed.
Path twoLegs(Cell via, int viaCells, Cell to, int toCells) {
    // The shares add up to 1, so a walk takes exactly the step's duration. With 3 and 2 cells the
    // legs get 0.6 and 0.4, which in a 0.25 s step is 0.15 s and 0.1 s.
    const float all = static_cast<float>(viaCells + toCells);
    return {{via, static_cast<float>(viaCells) / all}, {to, static_cast<float>(toCells) / all}};
}

// The moves of the three-box round: the ring is bottom left, top middle and
// bottom right, and the walks between them go round the grid's edge.
Path pathOfRound1(int action, Cell c) {
    const Cell bl{2, 1}, top{4, 4}, br{6, 1};
    switch (action) {
    case ThimblesLevel::moveOut:
        return c == Cell{3, 2} ? straight(bl) : c == Cell{5, 2} ? straight(br) : straight(top);
    case ThimblesLevel::moveIn:
        return c == bl ? straight({3, 2}) : c == br ? straight({5, 2}) : straight(ThimblesLevel::kCentre);
    case ThimblesLevel::moveAllClockwise:
        if (c == bl)
            return twoLegs({2, 4}, 3, top, 2);
        if (c == br)
            return straight(bl);
        return twoLegs({6, 4}, 2, br, 3);
    case ThimblesLevel::moveAllAnticlockwise:
        if (c == bl)
            return straight(br);
        if (c == br)
            return twoLegs({6, 4}, 3, top, 2);
        return twoLegs({2, 4}, 2, bl, 3);
    // An exchange sends its two boxes along different sides so that they don't run through each
    // other: here bottom left goes up by (2, 4) while the top one comes down through (4, 1). The
    // third box gets a path to its own cell, which keeps it marked as moving for the whole step
    // like the others.
    case ThimblesLevel::move12Clockwise:
        if (c == bl)
            return twoLegs({2, 4}, 3, top, 2);
        if (c == top)
            return twoLegs({4, 1}, 3, bl, 2);
        return straight(c);
    case ThimblesLevel::move12Anticlockwise:
        if (c == bl)
            return twoLegs({4, 1}, 2, top, 3);
        if (c == top)
            return twoLegs({2, 4}, 2, bl, 3);
        return straight(c);
    case ThimblesLevel::move23Clockwise:
        if (c == top)
            return twoLegs({6, 4}, 2, br, 3);
        if (c == br)
            return twoLegs({4, 1}, 2, top, 3);
        return straight(c);
    case ThimblesLevel::move23Anticlockwise:
        if (c == top)
            return twoLegs({4, 1}, 3, br, 2);
        if (c == br)
            return twoLegs({6, 4}, 3, top, 2);
        return straight(c);
    default:
        return {};
    }
}

// Rounds 2 and 3: straight legs between the inner cells, the ring and the centre.
Path pathOfRing(int action, Cell c, int difficulty) {
    const std::vector<Cell>& ring = ringOf(difficulty);
    const std::vector<Cell>& inner = difficulty == 3 ? kInner3 : kInner2;
    const int n = static_cast<int>(ring.size());
    const int onRing = indexIn(ring, c);
    switch (action) {
    case ThimblesLevel::moveOut: {
        const int k = indexIn(inner, c);
        return straight(k < 0 ? c : ring[static_cast<size_t>(k)]);
    }
    case ThimblesLevel::moveIn:
        return straight(onRing < 0 ? c : inner[static_cast<size_t>(onRing)]);
    case ThimblesLevel::moveAllAnticlockwise:
        // The modulo wraps the last place to the first: with four places, index 3 goes to index 0.
        return straight(onRing < 0 ? c : ring[static_cast<size_t>((onRing + 1) % n)]);
    case ThimblesLevel::moveAllClockwise:
        // n is added before 1 is taken off so that index 0 gives n - 1; in C++ a plain -1 % n
        // stays -1 and would index outside the ring.
        return straight(onRing < 0 ? c : ring[static_cast<size_t>((onRing + n - 1) % n)]);
    default:
        return {};
    }
}
} // namespace

// --- the grid -----------------------------------------------------------------------------

int ThimblesLevel::pointNumberForCell(Cell cell, int difficulty) {
    const int k = indexIn(ringOf(difficulty), cell);
    if (k >= 0)
        return k + 1;
    // The centre's number is one more than the last ring place, so it never equals an event, which
    // drawProgram keeps within the ring (1 to 4, or 1 to 8).
    if (difficulty >= 2 && cell == kCentre)
        return squaresCountOnLevel[difficulty - 1];
    return -1;
}

// The box on place `event` leaves for the centre, so the neighbouring place it would have turned
// to receives nobody, and that place is the answer. With five boxes and event 2, an anticlockwise
// turn frees place 3, cell (6, 5), and a clockwise one place 1, cell (2, 1). The ends wrap: event
// 1 clockwise frees place 4.
ThimblesLevel::Cell ThimblesLevel::cellNumberForSwap(int event, int action, int count, int difficulty) {
    const int last = count - 1;
    int place = -1;
    if (action == moveAllClockwise)
        place = event == 1 ? last : event - 1;
    else if (action == moveAllAnticlockwise)
        place = event == last ? 1 : event + 1;
    const std::vector<Cell>& ring = ringOf(difficulty);
    if (place < 1 || place > static_cast<int>(ring.size()))
        return kCentre;
    return ring[static_cast<size_t>(place - 1)];
}

ThimblesLevel::Path ThimblesLevel::pathFor(int action, Cell cell, int difficulty) {
    return difficulty <= 1 ? pathOfRound1(action, cell) : pathOfRing(action, cell, difficulty);
}

// Column 4 and the height halfway between rows 2 and 3 fall on the screen's centre: cell (2, 1)
// lies 212 to the left of it and 159 below. getCellForPoint is the inverse and has to change with
// it.
Vec2 ThimblesLevel::getPositionForCell(Cell cell) const {
    return Vec2(screenCenter.x + static_cast<float>(cell.x - 4) * kCellSize,
                screenCenter.y + (static_cast<float>(cell.y) - 2.5f) * kCellSize);
}

ThimblesLevel::Cell ThimblesLevel::getCellForPoint(Vec2 p) const {
    // Every move ends on a cell; rounding only guards against float dust.
    return Cell{static_cast<int>(std::lround(4 - (screenCenter.x - p.x) / kCellSize)),
                static_cast<int>(std::lround(2.5 - (screenCenter.y - p.y) / kCellSize))};
}

// --- creation --------------------------------------------------------------------------------

void ThimblesLevel::initSceneGraphic() {
    Sprite* background = addBackground(kBackground, false, 1);
    background->setTag(kBackgroundTag);
    addLevelFrame("Watch the box\nthat blinks with green color.\nTap it after all boxes are shuffled.");

    auto hint = TextLabel::create("", "imagine_font.ttf", 50);
    hint->setColor(kRed);
    hint->setPosition(Vec2(screenCenter.x, screenCenter.y + 260));
    hint->setOpacity(0);
    addChild(hint, 2);
    hintLabel = hint.get();

    difficulty = 1;
    // The boxes are made once and reused; a round shows the first boxCount of them. They must be
    // pushed in the order of n, because box(n) reads boxes[n - 1].
    for (int n = 1; n <= kMaxBoxes; ++n) {
        auto b = VVTouchableSprite::createFromFile("whitebox_102x102_s.png", n, true, 0, 0);
        b->setColor(kRed);
        b->setVisible(false);
        b->setBeganAction(this, &ThimblesLevel::squarePressBegan);
        b->setEndedAction(this, &ThimblesLevel::checkSquareTouched);
        addChild(b, 1, kBoxTagBase + n);
        boxes.push_back(b.get());
    }

    auto g = Sprite::create("greenbox_102x102_glow.png");
    g->setVisible(false);
    addChild(g, 2, kGlowTag);
    glow = g.get();

    useEffects({"beep1.mp3"});
    watchTouches(1.0f, 3);
}

void ThimblesLevel::onEnter() {
    LevelLayer::onEnter();
    Audio::device().preloadMusic(kMusic);
}

// --- the program ----------------------------------------------------------------------------------

void ThimblesLevel::drawProgram() {
    // Slots past the round's length keep moveNone and event 0, so nothing of a longer earlier
    // program is left behind.
    std::fill(squareActions.begin(), squareActions.end(), moveNone);
    std::fill(squareEvents.begin(), squareEvents.end(), 0);
    auto& a = squareActions;
    auto& e = squareEvents;
    switch (difficulty) {
    case 1:
        a[0] = moveOut;
        a[1] = moveIn;
        a[2] = moveOut;
        // % 6 + 2 yields 2 to 7, the moves that expect the boxes on the outer ring. So a moveOut
        // has to stand right before them, and the moveIn comes after the last.
        for (int s = 3; s <= 16; ++s)
            a[static_cast<size_t>(s)] = static_cast<int>(eng::arc4random() % 6 + 2);
        a[17] = moveIn;
        break;
    case 2: {
        const int turns[5] = {moveAllAnticlockwise, moveAllClockwise, moveAllClockwise, moveAllAnticlockwise,
                              moveAllClockwise};
        // Five groups of five steps make up the 25 of this round: out, three turns, in. The first
        // turn of a group keeps event 0 and exchanges nothing; the other two each send a ring box,
        // place 1 to 4, to the centre.
        for (int g = 0; g < 5; ++g) {
            const size_t s = static_cast<size_t>(5 * g);
            a[s] = moveOut;
            a[s + 1] = a[s + 2] = a[s + 3] = turns[g];
            a[s + 4] = moveIn;
            e[s + 2] = static_cast<int>((eng::arc4random() & 3) + 1);
            e[s + 3] = static_cast<int>((eng::arc4random() & 3) + 1);
        }
        break;
    }
    default:
        a[0] = moveOut;
        a[1] = moveIn;
        a[2] = moveOut;
        for (size_t s = 3; s <= 27; ++s)
            a[s] = moveAllClockwise;
        for (size_t s = 28; s <= 49; ++s)
            a[s] = moveAllAnticlockwise;
        a[50] = moveIn;
        // Step 3 turns without an exchange; from step 4 on, each turn sends a random place, 1 to
        // 8, to the centre. Step 50 carries no event, so it only brings the ring in.
        for (size_t s = 4; s <= 49; ++s)
            e[s] = static_cast<int>((eng::arc4random() & 7) + 1);
        break;
    }
    newProgram = false;
    // Never the same box twice running (and never box 1 first).
    const uint32_t count = static_cast<uint32_t>(boxCount);
    int t = static_cast<int>(eng::arc4random() % count) + 1;
    // This ends only because there is more than one box to draw from. A target left over from a
    // larger round, say 9 when three boxes play, equals no draw, so the first one is taken.
    while (t == targetBox)
        t = static_cast<int>(eng::arc4random() % count) + 1;
    targetBox = t;
}

void ThimblesLevel::resetElementsState() {
    // The count first: the target is drawn among this round's boxes.
    boxCount = squaresCountOnLevel[difficulty - 1];
    // When newTurn runs again after a wrong answer, this is skipped and the same moves and target
    // are played once more.
    if (newProgram)
        drawProgram();
    answerOpen = false;
    // A box stopped in mid-path never reached its closing call-back. Its flag would stay set, and
    // allowNextAction would hold back the new shuffle for good.
    std::fill(std::begin(squareIsMoved), std::end(squareIsMoved), false);
    std::fill(std::begin(pressedInAnswer), std::end(pressedInAnswer), false);
    for (VVTouchableSprite* b : boxes) {
        b->setColor(kRed);
        b->setVisible(false);
    }
    glow->setVisible(false);
    const Cell* start = difficulty == 3   ? squaresPointOnLevel3
                        : difficulty == 2 ? squaresPointOnLevel2
                                          : squaresPointOnLevel1;
    for (int n = 1; n <= boxCount; ++n) {
        box(n)->setPosition(getPositionForCell(start[n - 1]));
        box(n)->setColor(kRed);
        box(n)->setVisible(true);
    }
}

// --- a round ------------------------------------------------------------------------------------------

void ThimblesLevel::newTurn() {
    // The pause group was cleared: every box stopped where it was. A shuffle
    // cut short by a restart must not go on under the new announcement.
    stopSquaresMove();
    resetElementsState();
    paused = false;
    hintLabel->setOpacity(0);
    if (difficulty == 1)
        showHint("FOLLOW GREEN BOX!", 0.5f);

    // The two sequences run side by side and have to agree. The blinking starts at 1.0 s and
    // lights the glow at 1.3, 1.9, 2.5, 3.1 and 3.7 s, which is when the ticks below sound; the
    // box is back at 4.0 s and the shuffle starts at 5.0 s.
    runAction(Sequence::create({Delay::create(1.0), CallBack::create([this] { showSquareBeforeTurn(); }),
                                Delay::create(4.0), CallBack::create([this] { startSquaresMove(); })}));
    std::vector<RefPtr<Action>> ticks{Delay::create(1.3)};
    for (int i = 0; i < 5; ++i) {
        if (i > 0)
            ticks.push_back(Delay::create(0.6));
        ticks.push_back(PlayEffect::create("tick1.mp3"));
    }
    runAction(Sequence::create(std::move(ticks)));
}

void ThimblesLevel::restartTurn() {
    newProgram = true;
    newTurn();
}

void ThimblesLevel::showHint(const char* text, float wait) {
    // A fade-out left from an earlier hint would otherwise hide the new text.
    hintLabel->stopAllActions();
    hintLabel->setText(text);
    hintLabel->setOpacity(0);
    hintLabel->runAction(Sequence::create(
        {Delay::create(wait), FadeIn::create(0.3), Delay::create(3.0), FadeOut::create(0.3)}));
}

void ThimblesLevel::showSquareBeforeTurn() {
    hideWorkShowGlow(targetBox);
    // Five blinks over 3 s, each lit in its second half (with its tick),
    // then the box comes back. Built from steps so that the glow is not
    // seen for a frame before the first blink begins.
    glow->setVisible(false);
    std::vector<RefPtr<Action>> blinks;
    for (int i = 0; i < 5; ++i) {
        blinks.push_back(Delay::create(0.3));
        blinks.push_back(Show::create());
        blinks.push_back(Delay::create(0.3));
        // The last blink stays lit, because showWorkHideGlow puts the glow out in the same call
        // that brings the box back; hiding it here would belong to a sixth, dark phase.
        if (i < 4)
            blinks.push_back(Hide::create());
    }
    blinks.push_back(CallBack::create([this] { showWorkHideGlow(); }));
    glow->runAction(Sequence::create(std::move(blinks)));
}

void ThimblesLevel::setWorkSquareVisible(bool visible, int n) {
    if (n >= 1 && n <= kMaxBoxes)
        box(n)->setVisible(visible);
}

void ThimblesLevel::showWorkHideGlow() {
    setWorkSquareVisible(true, targetBox);
    glow->setVisible(false);
}

// n must be a real box number: box(n) is read before setWorkSquareVisible tests the range. The
// glow takes the box's present position, so this serves both the starting cell and wherever the
// target ended up.
void ThimblesLevel::hideWorkShowGlow(int n) {
    glow->setPosition(box(n)->getPosition());
    setWorkSquareVisible(false, n);
    glow->setVisible(true);
}

// --- the shuffle ------------------------------------------------------------------------------------

void ThimblesLevel::startSquaresMove() {
    // runNextAction counts up before it reads, so -1 makes slot 0 the first step.
    stepIndex = -1;
    moving = true;
    Audio::device().playMusic(kMusic, true);
    shuffleMusic = true;
    unschedule(kStateUpdate);
    schedule(kStateUpdate, 0, [this](float) { stateUpdate(); });
}

void ThimblesLevel::stopSquaresMove() {
    unschedule(kStateUpdate);
    moving = false;
    // newTurn also comes through here when no shuffle is running; the flag keeps it from stopping
    // music that startSquaresMove did not start.
    if (shuffleMusic)
        Audio::device().stopMusic();
    shuffleMusic = false;
}

void ThimblesLevel::stateUpdate() {
    if (paused || !moving)
        return;
    // The boxes stay in step because a new action waits until the slowest of them has arrived.
    if (allowNextAction())
        runNextAction();
}

bool ThimblesLevel::allowNextAction() const {
    return std::none_of(std::begin(squareIsMoved), std::end(squareIsMoved), [](bool m) { return m; });
}

void ThimblesLevel::runNextAction() {
    const float d = durationTimeOnLevel[difficulty - 1];
    stepIndex += 1;
    // Tested before the slots are read. startMonitoring unschedules stateUpdate, so the end of a
    // program is handled once.
    if (stepIndex >= programLength()) {
        startMonitoring();
        return;
    }
    const int a = squareActions[static_cast<size_t>(stepIndex)];
    const int e = squareEvents[static_cast<size_t>(stepIndex)];
    for (int i = 0; i < boxCount; ++i) {
        // No cell is stored for a box: its position is the only record, so it must be at rest on a
        // cell when a step begins.
        const Cell cell = getCellForPoint(boxes[static_cast<size_t>(i)]->getPosition());
        // Set before the path is known and taken back below if the path is empty, since a box
        // without a path has no call-back to clear it.
        squareIsMoved[i] = true;
        Path path;
        if (difficulty == 1) {
            path = pathFor(a, cell, 1);
        } else if (e >= 1 && pointNumberForCell(cell, difficulty) == e) {
            // The event is checked ahead of the ordinary turn, as this box leaves the ring. In
            // round 2, an anticlockwise step with event 2 sends the box on (6, 1) to the centre
            // and the centre box to (6, 5), while the other three each move on one place, so no
            // cell is taken twice.
            path = straight(kCentre);
        } else if (cell == kCentre) {
            // With event 0 the path stays empty and the centre box sits the step out.
            if (e >= 1)
                path = straight(cellNumberForSwap(e, a, boxCount, difficulty));
        } else if (a >= moveIn && a <= moveAllAnticlockwise) {
            path = pathFor(a, cell, difficulty);
        } else {
            log("Unknown square action...");
        }
        if (path.empty())
            squareIsMoved[i] = false;
        else
            runPath(i, path, d);
    }
}

void ThimblesLevel::runPath(int i, const Path& path, float duration) {
    VVTouchableSprite* b = boxes[static_cast<size_t>(i)];
    std::vector<RefPtr<Action>> steps;
    for (const Leg& leg : path)
        steps.push_back(MoveTo::create(duration * leg.share, getPositionForCell(leg.to)));
    const Vec2 end = getPositionForCell(path.back().to);
    // The box is pinned to its exact cell first, because the next step works out the cell from the
    // position; clearing the flag is what lets that step begin.
    steps.push_back(CallBack::create([this, b, i, end] {
        b->setPosition(end);
        clearActionForSquare(i);
    }));
    b->runAction(Sequence::create(std::move(steps)));
}

void ThimblesLevel::clearActionForSquare(int i) {
    if (i >= 0 && i < kMaxBoxes)
        squareIsMoved[i] = false;
}

void ThimblesLevel::startMonitoring() {
    log("Start monitoring...");
    stopSquaresMove();
    DropMenu::go(0, true);
    answerOpen = true;
    if (difficulty == 1)
        showHint("WHERE'S GREEN BOX NOW?", 0);
}

// --- the answer -------------------------------------------------------------------------------------------

void ThimblesLevel::squarePressBegan(VVTouchableSprite* b) {
    // Records whether the answer was open at the moment of the press; checkSquareTouched asks for
    // it on release.
    if (b && b->tag() >= 1 && b->tag() <= kMaxBoxes)
        pressedInAnswer[b->tag() - 1] = answerOpen;
}

void ThimblesLevel::checkSquareTouched(VVTouchableSprite* b) {
    if (!answerOpen || !b || b->tag() < 1 || b->tag() > kMaxBoxes)
        return;
    // A finger that came down on the box before the answer opened and rode
    // out the shuffle on it has not found the box.
    if (!pressedInAnswer[b->tag() - 1])
        return;
    // Closed before either branch, so a second tap during the one-second wait does nothing. It
    // opens again only at the end of the next shuffle.
    answerOpen = false;
    if (b->tag() == targetBox) {
        hideWorkShowGlow(b->tag());
        Audio::device().playEffect("beep1.mp3", false);
        runAction(delayedCall(1.0, [this] { stopMonitoringPassed(); }));
    } else {
        Audio::device().playEffect("error.mp3", false);
        b->runAction(TintTo::create(1.0, kWrongGrey));
        runAction(delayedCall(1.0, [this] { stopMonitoringFailed(); }));
    }
}

void ThimblesLevel::stopMonitoringPassed() {
    newProgram = true;
    reportComplete(1.0);
}

void ThimblesLevel::stopMonitoringFailed() {
    reportMistake(1.0);
}

// --- the level frame's other call-backs -----------------------------------------------------------------

void ThimblesLevel::changeDiff() {
    // 0 is taken as round 1, because difficulty - 1 indexes three-entry tables: the value has to
    // stay within 1 to 3.
    const int r = currentRound();
    difficulty = r ? r : 1;
}

void ThimblesLevel::pauseLevel() {
    // Holds stateUpdate back, so no new step starts while the level is paused.
    paused = true;
    LevelLayer::pauseLevel();
    Audio::device().pauseMusic();
}

void ThimblesLevel::resumeLevel() {
    paused = false;
    LevelLayer::resumeLevel();
    Audio::device().resumeMusic();
}
