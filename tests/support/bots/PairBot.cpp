/*
 * Clears a board of face-down tiles by remembering what each turned tile showed, keyed by its
 * place on the screen because the back and the face of a tile are separate nodes. waitForBoard
 * empties the memory and waits for a deal, then clearBoard makes tries: turn taps and remembers,
 * waitPairSettled waits for the outcome and forgets the places that emptied. The count of tries
 * runs on across boards.
 */
#include "support/bots/PairBot.h"

#include <algorithm>
#include <cstdio>

#include "General/VVTouchableSprite.h"
#include "engine/Sprite.h"
#include "support/bots/FrameMoves.h"

namespace test {

namespace {
// An empty name stands for a node with no image, and neither image test below accepts it.
std::string imageOf(const eng::Node* node) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    return sprite && sprite->frame() ? sprite->frame()->name : std::string();
}

bool isTileImage(const std::string& name) {
    return name.rfind("whitebox_", 0) == 0;
}

bool isShapeImage(const std::string& name) {
    const std::string tail = "_82x82.png";
    return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

bool samePlace(eng::Vec2 a, eng::Vec2 b) {
    return (a - b).length() < 2;
}

// A tile face: a tile image carrying one shape image.
bool isFace(const eng::Node* n) {
    // Backs carry tile images as well; the touchable type keeps them out.
    if (dynamic_cast<const VVTouchableSprite*>(n) || !isTileImage(imageOf(n)))
        return false;
    return n->children().size() == 1 && isShapeImage(imageOf(n->children()[0].get()));
}
} // namespace

// --- eyes ----------------------------------------------------------------------------------

std::vector<eng::Node*> PairBot::backs() const {
    return m_game.findAll([](eng::Node* n) {
        return dynamic_cast<VVTouchableSprite*>(n) && isTileImage(imageOf(n)) && GameDriver::isShown(n);
    });
}

eng::Node* PairBot::faceAt(eng::Vec2 place) const {
    return m_game.find(
        [&](eng::Node* n) { return isFace(n) && samePlace(GameDriver::screenCentre(n), place); });
}

bool PairBot::faceShowing(const eng::Node* face) {
    return face && GameDriver::isShown(face) && face->getScaleX() > 0.5f;
}

// Needs a node that isFace accepted, because the first child is read unchecked.
PairBot::Face PairBot::faceOf(const eng::Node* face) {
    return {face->getColor(), imageOf(face->children()[0].get())};
}

bool PairBot::boardCovered() const {
    const auto tiles = backs();
    // No tiles counts as covered, so that waitForBoard waits for the next deal instead of starting
    // on an emptied board.
    if (tiles.empty())
        return true;
    const eng::Node* board = tiles.front()->parent();
    // The wall the board lies on is beneath it; any other wall in view is a cover.
    return m_game.find([&](eng::Node* n) {
        if (imageOf(n) != "universal_game_background.png" || !GameDriver::isShown(n))
            return false;
        return !(n->parent() == board->parent() && n->zOrder() < board->zOrder());
    }) != nullptr;
}

std::string PairBot::clockText() const {
    eng::Node* clock = m_game.find([](eng::Node* n) {
        const std::string t = GameDriver::textOf(n);
        int m = 0, s = 0;
        return t.size() == 5 && std::sscanf(t.c_str(), "%2d:%2d", &m, &s) == 2 && GameDriver::isShown(n);
    });
    return clock ? GameDriver::textOf(clock) : std::string();
}

int PairBot::secondsOnClock() const {
    int m = 0, s = 0;
    // A clock at 01:05 gives 65; without a clock the text is empty, nothing is read and the result
    // is -1.
    if (std::sscanf(clockText().c_str(), "%2d:%2d", &m, &s) != 2)
        return -1;
    return m * 60 + s;
}

// --- memory ----------------------------------------------------------------------------------

const PairBot::Face* PairBot::remembered(eng::Vec2 place) const {
    for (const auto& [p, f] : m_memory)
        if (samePlace(p, place))
            return &f;
    return nullptr;
}

void PairBot::remember(eng::Vec2 place, const Face& face) {
    // The first sight of a place stands until forget or a new board removes it.
    if (!remembered(place))
        m_memory.emplace_back(place, face);
}

void PairBot::forget(eng::Vec2 place) {
    std::erase_if(m_memory, [&](const auto& entry) { return samePlace(entry.first, place); });
}

// --- moves ----------------------------------------------------------------------------------

bool PairBot::startFromPanel(double maxSeconds) {
    return test::startFromPanel(m_game, maxSeconds);
}

bool PairBot::waitForBoard(double maxSeconds) {
    m_memory.clear();
    return m_game.runUntil([&] { return !boardCovered(); }, maxSeconds);
}

bool PairBot::turn(eng::Vec2 place, double maxSeconds) {
    // A tap in the very frame the board opens may come too early: tap again.
    for (double waited = 0; waited < maxSeconds; waited += 0.3) {
        // With the default of 1.0 s, taps go out at about 0, 0.3, 0.6 and 0.9, so up to four are
        // made before giving up.
        m_game.tap(place);
        eng::Node* face = nullptr;
        bool seen = m_game.runUntil(
            [&] {
                face = faceAt(place);
                return face && GameDriver::isShown(face) && face->getScaleX() >= 1.0f;
            },
            0.3);
        if (seen) {
            remember(place, faceOf(face));
            return true;
        }
    }
    return false;
}

bool PairBot::waitPairSettled(eng::Vec2 a, eng::Vec2 b, double maxSeconds) {
    auto backAt = [&](eng::Vec2 p) -> eng::Node* {
        for (eng::Node* n : backs())
            if (samePlace(GameDriver::screenCentre(n), p))
                return n;
        return nullptr;
    };
    auto settled = [&](eng::Vec2 p) {
        eng::Node* back = backAt(p);
        // Gone with its pair, or lying face down again.
        return !back || (back->getScaleX() == 1.0f && !faceShowing(faceAt(p)));
    };
    bool ok = m_game.runUntil([&] { return settled(a) && settled(b); }, maxSeconds);
    // Runs after a timeout too, so a place whose tile is gone does not stay in memory.
    for (eng::Vec2 p : {a, b})
        if (!backAt(p))
            forget(p);
    return ok;
}

// Take tiles A to D, found in that order, showing star, moon, moon, star in one colour. Try 1
// turns A and B, which differ. Try 2 turns C, finds B's moon in memory and clears both. Try 3
// turns D and clears it with A.
bool PairBot::clearBoard(int maxTries) {
    // maxTries is compared with m_tries, which is not reset per call or per board; a negative
    // value means no limit.
    while (maxTries < 0 || m_tries < maxTries) {
        const auto tiles = backs();
        if (tiles.empty())
            return true;
        std::vector<eng::Vec2> places;
        for (eng::Node* t : tiles)
            places.push_back(GameDriver::screenCentre(t));

        // A pair already known: take it.
        bool took = false;
        // Known pairs arise when the second tile of a failed try matches one seen earlier. The
        // search ends at the first pair, since places is out of date once it leaves.
        for (size_t i = 0; i < places.size() && !took; ++i)
            for (size_t j = i + 1; j < places.size() && !took; ++j) {
                const Face* fi = remembered(places[i]);
                const Face* fj = remembered(places[j]);
                if (fi && fj && *fi == *fj) {
                    ++m_tries;
                    if (!turn(places[i]) || !turn(places[j]) || !waitPairSettled(places[i], places[j]))
                        return false;
                    took = true;
                }
            }
        if (took)
            continue;

        // Otherwise an unseen tile, then its partner if it is known, or another unseen one.
        auto unseen = [&](eng::Vec2 except) -> const eng::Vec2* {
            for (const eng::Vec2& p : places)
                if (!remembered(p) && !samePlace(p, except))
                    return &p;
            return nullptr;
        };
        const eng::Vec2* first = unseen({-1000, -1000});
        // With no known pair and no unseen tile, no try could make progress, so the loop gives up.
        if (!first)
            return false;
        const eng::Vec2 a = *first;
        ++m_tries;
        if (!turn(a))
            return false;
        // turn returned true, so the face at a is in memory and the pointer is not null.
        const Face face = *remembered(a);
        const eng::Vec2* partner = nullptr;
        for (const eng::Vec2& p : places)
            if (!samePlace(p, a) && remembered(p) && *remembered(p) == face)
                partner = &p;
        if (!partner)
            partner = unseen(a);
        if (!partner)
            return false;
        const eng::Vec2 b = *partner;
        if (!turn(b) || !waitPairSettled(a, b))
            return false;
    }
    // The tries ran out first.
    return true;
}

bool PairBot::playRound(int* clockAtEnd) {
    if (!waitForBoard() || !clearBoard())
        return false;
    // Read without running another frame, so the clock still shows the moment the last pair left.
    if (clockAtEnd)
        *clockAtEnd = secondsOnClock();
    return true;
}

bool PairBot::resultShown() const {
    return test::resultShown(m_game);
}

} // namespace test
