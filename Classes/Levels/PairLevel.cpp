/*
 * Runs a board of face-down tiles that the player clears two at a time. newTurn deals through
 * resetElementsState when newBoard is set, runs the countdown and then opens the board to taps
 * with startMonitoring. Each tile is a back and a face on the same spot, and a turn narrows one to
 * nothing before the other widens. touchTile records the first and the second tile and, after the
 * second, schedules checkOpenedTiles, which removes the pair or turns it back. The faces are kept
 * in workMap at file scope, and the tags of the sprites lead back to its cells.
 */
#include "Levels/PairLevel.h"

#include <utility>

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
using Tile = PairLevel::_plTile;

// The board: cell index = column x 4 + row.
constexpr int kCells = PairLevel::kMaxColumns * PairLevel::kMaxRows;
// Both arrays are at file scope and keep their contents between rounds. A deal rewrites only the
// cells of its own round, so an entry outside the current columns and rows may hold a face from an
// earlier, larger board.
Tile workMap[kCells];
int randMap[kCells];
Tile openedTile1 = PairLevel::emptyTile;
Tile openedTile2 = PairLevel::emptyTile;
Vec2 openedTile1Point;
Vec2 openedTile2Point;
// (columns, rows) of rounds 1..3.
const Vec2 mapSizeOnLevel[3] = {{4, 3}, {5, 4}, {7, 4}};

// The stride is kMaxRows in every round, so a round with three rows leaves gaps: column 0 uses 0
// to 2 and column 1 starts at 4.
int cellIndex(int c, int r) {
    return c * PairLevel::kMaxRows + r;
}

bool tilesIsEqual(const Tile& a, const Tile& b) {
    return a.color == b.color && a.shape == b.shape;
}

bool tileUsed(const Tile* list, int count, const Tile& tile) {
    for (int i = 0; i < count; ++i)
        if (tilesIsEqual(list[i], tile))
            return true;
    return false;
}

// Bubble passes over the cells column by column until the keys descend;
// each face moves with its key, equal keys keep their order.
void sortArrays(int columns, int rows) {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        // k numbers the cells in use without the gaps of cellIndex. With 3 rows, k = 3 is column
        // 1, row 0 at index 4, and the cell before it is column 0, row 2 at index 2, so index 3 is
        // not touched.
        for (int k = 1; k < columns * rows; ++k) {
            const int here = cellIndex(k / rows, k % rows);
            const int before = cellIndex((k - 1) / rows, (k - 1) % rows);
            // Strictly less: swapping equal keys as well would set swapped on every pass and the
            // loop would not end.
            if (randMap[before] < randMap[here]) {
                std::swap(randMap[before], randMap[here]);
                std::swap(workMap[before], workMap[here]);
                swapped = true;
            }
        }
    }
}

void playEffect(const char* file) {
    Audio::device().playEffect(file, false);
}
} // namespace

// --- creation ------------------------------------------------------------------------

void PairLevel::initSceneGraphic() {
    newBoard = true;
    addBackground(kBackground, false, 1)->setTag(kBackgroundTag);

    auto tiles = Node::create();
    tiles->setAnchorPoint(Vec2(0, 0));
    tiles->setPosition(Vec2(0, 0));
    tiles->setContentSize(winSize);
    tiles->setVisible(false);
    addChild(tiles, 4, kTilesTag);
    tilesLayer = tiles.get();

    // Hides the board while the 3-2-1 countdown runs.
    auto curtain = Sprite::create("universal_game_background.png");
    curtain->setPosition(screenCenter);
    addChild(curtain, 5);
    cover = curtain.get();

    auto hint = TextLabel::create("FIND PAIRS!", "imagine_font.ttf", 50);
    hint->setColor(Color3(255, 0, 0));
    hint->setPosition(screenCenter.x, screenCenter.y + 218);
    hint->setOpacity(0);
    addChild(hint, 5);
    hintLabel = hint.get();

    addLevelFrame("Find all pairs as soon as possible.");

    DropMenu::setTimeType(roundTimes, Vec2(screenCenter.x, winSize.height - 50), 40, Color3(0, 0, 0), false);
    wantTimeIsUp();
    // The score of a round is the time it took.
    static constexpr int ratings[3][5] = {{25, 20, 30, 2, 1}, {50, 40, 60, 2, 1}, {85, 60, 120, 2, 1}};
    DropMenu::setRatings(ratings, true);
    static constexpr int totalRatings[5] = {120, 125, 130, 135, 140};
    DropMenu::setTotalRatings(totalRatings);
    useEffects({"beep1.mp3"});
}

// --- dealing -------------------------------------------------------------------------------

void PairLevel::resetElementsState() {
    monitoring = false;
    busy = false;
    openedTile1 = emptyTile;
    openedTile2 = emptyTile;

    // A turn that starts without newBoard keeps the tiles as they lie; only the selection and the
    // flags above are cleared.
    if (newBoard) {
        newBoard = false;
        cleanTileActions();
        tilesLayer->removeAllChildren(true);

        const int round = difficulty - 1;
        const int columns = static_cast<int>(mapSizeOnLevel[round].x);
        const int rows = static_cast<int>(mapSizeOnLevel[round].y);
        const int pairs = columns * rows / 2;

        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r) {
                randMap[cellIndex(c, r)] = static_cast<int>(eng::arc4random() % 1000);
                workMap[cellIndex(c, r)] = emptyTile;
            }

        // Pair k takes the next two cells, row by row; its colour cycles and
        // its shape is drawn until the face is new.
        Tile dealt[kCells / 2];
        for (int k = 0; k < pairs; ++k) {
            Tile face;
            face.color = k % 7;
            do {
                // The draw comes to an end: at most 14 pairs share 7 colours, so a colour comes up
                // at most twice and at least 7 of its 8 shapes are still free.
                face.shape = static_cast<int>(eng::arc4random() & 7);
            } while (tileUsed(dealt, k, face));
            dealt[k] = face;
            for (int half = 0; half < 2; ++half) {
                // In round 1, with 4 columns, pair 2 gets n = 4 and 5, which are columns 0 and 1
                // of row 1. Every board has an even number of cells (12, 20 or 28), so the pairs
                // fill it exactly.
                const int n = 2 * k + half;
                workMap[cellIndex(n % columns, n / columns)] = face;
            }
        }
        sortArrays(columns, rows);

        const float pitch = static_cast<float>(tileSizeOnLevel[round] * 1.1);
        const char* image = tileImages[round];
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r) {
                // Centres the grid: in round 1 the pitch is 114 x 1.1 = 125.4, so column 0 stands
                // 1.5 pitches, or 188.1, left of the centre.
                const Vec2 at(screenCenter.x - pitch * static_cast<float>(columns - 1) / 2 +
                                  static_cast<float>(c) * pitch,
                              screenCenter.y - pitch * static_cast<float>(rows - 1) / 2 +
                                  static_cast<float>(r) * pitch);
                // Column and row stay separate decimal digits because there are at most 7 columns;
                // touchTile takes them apart again with % and /.
                const int tag = 10 * r + c;

                auto back = VVTouchableSprite::createFromFile(image, kBackTag + tag, false, 0, 0);
                back->setColor(tileColors[0]);
                back->setEndedAction(this, &PairLevel::touchTile);
                back->setPosition(at);
                tilesLayer->addChild(back, 2, kBackTag + tag);

                const Tile& face = workMap[cellIndex(c, r)];
                auto front = Sprite::create(image);
                front->setPosition(at);
                front->setColor(tileColors[face.color]);
                // The shape fades with its tile when the pair leaves.
                front->setCascadeOpacity(true);
                auto shape = Sprite::create(tileNames[face.shape]);
                const Size s = front->getContentSize();
                shape->setPosition(s.width / 2, s.height / 2);
                front->addChild(shape);
                // Edge-on until the tile is turned.
                front->setScaleX(0);
                tilesLayer->addChild(front, 2, kFaceTag + tag);
            }
    }
    tilesLayer->setVisible(true);
}

void PairLevel::cleanTileActions() {
    for (const auto& child : tilesLayer->children())
        child->stopAllActions();
}

// --- a round ---------------------------------------------------------------------------------

void PairLevel::newTurn() {
    log("newTurn...");
    timeUp = false;
    resetElementsState();

    // The clock starts when the countdown ends, at 0.5 + d.
    const float d = DropMenu::go321(0.5);
    // The curtain is gone at d + 0.75 + 0.25, the same moment at which startMonitoring opens the
    // board to taps.
    cover->setOpacity(255);
    cover->runAction(Sequence::create({Delay::create(d + 0.75), FadeTo::create(0.25, 0)}));
    runAction(delayedCall(d + 1.0, [this] { startMonitoring(); }));

    if (difficulty == 1) {
        hintLabel->setOpacity(0);
        hintLabel->runAction(Sequence::create(
            {Delay::create(0.5), FadeIn::create(0.3), Delay::create(3), FadeOut::create(0.3)}));
    }
}

void PairLevel::restartTurn() {
    newBoard = true;
    newTurn();
}

void PairLevel::startMonitoring() {
    log("Start monitoring...");
    monitoring = true;
}

void PairLevel::stopMonitoring() {
    busy = false;
    monitoring = false;
    stopMonitoringPassed();
}

void PairLevel::stopMonitoringPassed() {
    // Without this the next newTurn would show the finished board again instead of dealing.
    newBoard = true;
    reportComplete(2.0);
}

void PairLevel::timeIsUp() {
    timeUp = true;
    // The completion this reports is ignored: the round is already over.
    stopMonitoring();
}

// --- turning tiles ------------------------------------------------------------------------------

void PairLevel::disableTouchedTile(VVTouchableSprite* back) {
    back->setEnable(false);
}

void PairLevel::enableTouchedTile(VVTouchableSprite* back) {
    back->setEnable(true);
}

// Handles the first and the second tile of a turn. An unset openedTile1 means this tap is the
// first: the tile is stored and turned over. The next tap is the second: it sets busy, which
// refuses further taps until checkOpenedTiles has judged the two.
void PairLevel::touchTile(VVTouchableSprite* back) {
    if (busy || !monitoring) {
        if (timeUp)
            playEffect("error.mp3");
        return;
    }
    // Tag 123 gives column 3 and row 2. Its face is tagged 223; adding kBackTag works because
    // kFaceTag is exactly twice kBackTag.
    const int t = back->tag();
    const int c = (t - kBackTag) % 10;
    const int r = (t - kBackTag) / 10;
    Node* face = tilesLayer->getChildByTag(t + kBackTag);
    if (!face)
        return;

    auto turn = [this, back, face](std::vector<RefPtr<Action>> after) {
        // Disabled at once, so a second tap on the same tile cannot count.
        disableTouchedTile(back);
        std::vector<RefPtr<Action>> steps = {ScaleTo::create(0.1, 0, 1),
                                             CallBack::create([this, face] { openBackTile(face); })};
        for (auto& a : after)
            steps.push_back(std::move(a));
        back->runAction(Sequence::create(std::move(steps)));
    };

    if (tilesIsEqual(openedTile1, emptyTile)) {
        openedTile1 = workMap[cellIndex(c, r)];
        if (tilesIsEqual(openedTile1, emptyTile))
            return;
        openedTile1Point = Vec2(static_cast<float>(c), static_cast<float>(r));
        turn({});
        return;
    }

    busy = true;
    openedTile2Point = Vec2(static_cast<float>(c), static_cast<float>(r));
    openedTile2 = workMap[cellIndex(c, r)];
    // Two different tiles stay open longer, which gives the player time to memorise them. The wait
    // counts from the moment the face starts to open, and the opening itself takes 0.1 of it.
    const double wait = tilesIsEqual(openedTile1, openedTile2) ? 0.2 : 0.4;
    turn({Delay::create(wait), CallBack::create([this] { checkOpenedTiles(); })});
}

void PairLevel::openBackTile(Node* face) {
    playEffect("card_flip_up.mp3");
    face->runAction(ScaleTo::create(0.1, 1));
}

// Second half of turning back: the face has already narrowed to nothing. The back takes taps again
// only when it is fully open.
void PairLevel::openFrontTile(VVTouchableSprite* back) {
    back->runAction(Sequence::create(
        {ScaleTo::create(0.1, 1), CallBack::create([this, back] { enableTouchedTile(back); })}));
}

void PairLevel::checkOpenedTiles() {
    const bool equal = tilesIsEqual(openedTile1, openedTile2);
    // Cleared here so that the next tap counts as a first tile; the cells to work on come from the
    // stored points instead.
    openedTile1 = emptyTile;
    openedTile2 = emptyTile;
    const Vec2 cells[2] = {openedTile1Point, openedTile2Point};

    if (equal) {
        playEffect("card_match.mp3");
        for (const Vec2& cell : cells) {
            const int c = static_cast<int>(cell.x), r = static_cast<int>(cell.y);
            // Emptying the cell is what checkLevelPassed looks for. The back goes at once, while
            // the face sprite stays in the layer, shrunk to nothing, until the next deal removes
            // it.
            workMap[cellIndex(c, r)] = emptyTile;
            const int tag = 10 * r + c;
            if (Node* back = tilesLayer->getChildByTag(kBackTag + tag))
                tilesLayer->removeChild(back, true);
            if (Node* face = tilesLayer->getChildByTag(kFaceTag + tag))
                face->runAction(
                    Sequence::create({ScaleTo::create(0.2, 1.25f),
                                      Spawn::create({ScaleTo::create(1.0, 0), FadeOut::create(0.7)})}));
        }
        if (checkLevelPassed())
            stopMonitoring();
    } else {
        playEffect("card_flip_back.mp3");
        for (const Vec2& cell : cells) {
            const int tag = 10 * static_cast<int>(cell.y) + static_cast<int>(cell.x);
            Node* face = tilesLayer->getChildByTag(kFaceTag + tag);
            auto* back = dynamic_cast<VVTouchableSprite*>(tilesLayer->getChildByTag(kBackTag + tag));
            if (!face || !back)
                continue;
            face->runAction(Sequence::create(
                {ScaleTo::create(0.1, 0, 1), CallBack::create([this, back] { openFrontTile(back); })}));
        }
    }
    busy = false;
}

bool PairLevel::checkLevelPassed() const {
    const int round = difficulty - 1;
    const int columns = static_cast<int>(mapSizeOnLevel[round].x);
    const int rows = static_cast<int>(mapSizeOnLevel[round].y);
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            if (!tilesIsEqual(workMap[cellIndex(c, r)], emptyTile))
                return false;
    return true;
}

// --- the level frame's other call-backs -------------------------------------------------------------

void PairLevel::changeDiff() {
    // difficulty counts from 1, so the round tables are read with difficulty - 1.
    difficulty = roundIndex() + 1;
}
