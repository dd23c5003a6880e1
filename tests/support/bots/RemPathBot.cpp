/*
 * Turns a watched demonstration into a list of cell centres, then replays that list as one finger
 * stroke. The watch gathers its findings in a local record and copies it to m_seen at the end;
 * slide, tapCell and waitRoundWon all work from m_seen, so they need a finished watch before them.
 * The start cell is stored in m_seen earlier than the rest, because endBox tells the two boxes
 * apart by it.
 */
#include "support/bots/RemPathBot.h"

#include <algorithm>
#include <cmath>

#include "General/TouchableSprite.h"
#include "LevelFlow/DropMenu.h"
#include "engine/Sprite.h"
#include "support/bots/FrameMoves.h"

namespace test {

namespace {
constexpr eng::Color3 kRed{255, 0, 0};
constexpr eng::Color3 kEndGrey{160, 160, 160};
constexpr eng::Color3 kWrongGrey{96, 96, 96};
constexpr eng::Color3 kTraceRed{255, 100, 100};

std::string imageOf(const eng::Node* node) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    return sprite && sprite->frame() ? sprite->frame()->name : std::string();
}

// Start, end, wrong and trace boxes share this picture; the callers separate them by
// TouchableSprite type and by colour.
bool isBox(const eng::Node* n) {
    return imageOf(n) == "whitebox_102x102_s.png";
}

bool near(eng::Vec2 a, eng::Vec2 b, float tolerance = 4) {
    return (a - b).length() <= tolerance;
}
} // namespace

// --- eyes ----------------------------------------------------------------------------------

std::vector<eng::Node*> RemPathBot::shownDots() const {
    return m_game.findAll([](eng::Node* n) { return imageOf(n) == "circle.png" && GameDriver::isShown(n); });
}

eng::Node* RemPathBot::shownArrow() const {
    return m_game.find([](eng::Node* n) {
        // Full opacity is required, so an arrow still fading in or out does not count as shown.
        return imageOf(n) == "left_arrow_white.png" && GameDriver::isShown(n) && n->getOpacity() == 255;
    });
}

eng::Node* RemPathBot::endBox() const {
    const auto boxes =
        m_game.findAll([](eng::Node* n) { return isBox(n) && dynamic_cast<TouchableSprite*>(n); });
    // With a start cell known, the end box is the one more than 4 units from it, whatever its
    // colour. Before the first demonstration there is no such cell, and only the end grey can
    // identify the box, so one that has turned red is not found then.
    const bool startKnown = !m_seen.cells.empty();
    for (eng::Node* box : boxes) {
        if (startKnown && !near(GameDriver::screenCentre(box), m_seen.cells.front()))
            return box;
        if (!startKnown && isEndGrey(box))
            return box;
    }
    return nullptr;
}

eng::Node* RemPathBot::shownWrongBox() const {
    return m_game.find([](eng::Node* n) {
        return isBox(n) && !dynamic_cast<TouchableSprite*>(n) && n->getColor() == kWrongGrey &&
               GameDriver::isShown(n);
    });
}

eng::Node* RemPathBot::shownTraceBox() const {
    return m_game.find([](eng::Node* n) {
        return isBox(n) && !dynamic_cast<TouchableSprite*>(n) && n->getColor() == kTraceRed &&
               GameDriver::isShown(n);
    });
}

bool RemPathBot::isRed(const eng::Node* node) {
    return node && node->getColor() == kRed;
}
bool RemPathBot::isEndGrey(const eng::Node* node) {
    return node && node->getColor() == kEndGrey;
}

// --- moves ----------------------------------------------------------------------------------

bool RemPathBot::startWithTriangle(double maxSeconds) {
    DropMenu* menu = DropMenu::sharedInstance();
    if (!menu)
        return false;
    const eng::Node* triangle = menu->triangle();
    if (!test::waitAtRest(m_game, triangle, maxSeconds))
        return false;
    // The triangle drops the instruction panel; a tap below it starts round 1.
    m_game.tapNode(triangle);
    return test::startFromPanel(m_game, maxSeconds);
}

bool RemPathBot::watchDemonstration(double maxSeconds) {
    // One deadline covers both waits: if clearing the board takes 5 of 25 seconds, the recording
    // gets the remaining 20, and never less than 0.1.
    const double end = m_game.now() + maxSeconds;
    // An earlier trail (a won or failed round) goes before the next one is drawn.
    if (!m_game.runUntil([&] { return shownDots().empty() && !shownArrow(); }, maxSeconds))
        return false;

    Demonstration seen;
    std::vector<eng::Node*> dots;
    eng::Node* end_ = nullptr;
    bool ok = m_game.runUntil(
        [&] {
            const double now = m_game.now();
            // Only the first frame with the arrow is recorded; arrowTime below zero means it has
            // not been seen yet.
            if (eng::Node* arrow = shownArrow(); arrow && seen.arrowTime < 0) {
                seen.arrowTime = now;
                seen.arrowRotation = arrow->getRotation();
                seen.cells = {GameDriver::screenCentre(arrow)};
            }
            for (eng::Node* d : shownDots())
                if (std::find(dots.begin(), dots.end(), d) == dots.end()) {
                    dots.push_back(d);
                    seen.dots.push_back(GameDriver::screenCentre(d));
                    seen.dotTimes.push_back(now);
                }
            // endBox reads m_seen, not the local record, so the new start cell must be put there
            // first. Otherwise the search would compare with the start of the previous round.
            if (!end_ && !seen.cells.empty()) {
                m_seen.cells = seen.cells;
                end_ = endBox();
            }
            // The stages are gated in sequence: end box red after a dot has shown, then a dot
            // below full opacity, then no dots left. Without the gates, dots still fading in would
            // pass for the start of the fade.
            if (end_ && seen.endLitTime < 0 && !dots.empty() && isRed(end_))
                seen.endLitTime = now;
            if (seen.endLitTime >= 0 && seen.fadeTime < 0 &&
                std::any_of(dots.begin(), dots.end(), [](eng::Node* d) { return d->getOpacity() < 255; }))
                seen.fadeTime = now;
            if (seen.fadeTime >= 0 && shownDots().empty()) {
                seen.goneTime = now;
                return true;
            }
            return false;
        },
        std::max(0.1, end - m_game.now()));
    if (!ok || !end_ || seen.cells.empty())
        return false;

    // Every cell shows a dot towards the cell before it, one at its centre
    // and one towards the cell after it: the centres are the second of each
    // three, put on the grid of cells that the start box sits on.
    const eng::Vec2 start = seen.cells.front();
    // A cell is one box width plus a gap of 4, so a box 102 wide gives a pitch of 106.
    const float pitch = endBox()->getContentSize().width + 4;
    // Indices 1, 4, 7 and so on are the centre dots. One lying (104, 2) from the start, at pitch
    // 106, rounds to (1, 0) cells and is stored as start plus (106, 0), which removes small
    // drawing offsets.
    for (size_t i = 1; i < seen.dots.size(); i += 3) {
        const eng::Vec2 d = seen.dots[i] - start;
        seen.cells.push_back(start + eng::Vec2(std::round(d.x / pitch), std::round(d.y / pitch)) * pitch);
    }
    seen.cells.push_back(GameDriver::screenCentre(end_));
    m_seen = seen;
    // The trail must consist of whole triples; any other count means the cells cannot be relied
    // on, though m_seen has been replaced by then.
    return seen.dots.size() % 3 == 0;
}

void RemPathBot::slide(int from, int to, int stepsPerCell, bool lift) {
    const auto& cells = m_seen.cells;
    if (cells.empty())
        return;
    if (to < 0)
        to = static_cast<int>(cells.size()) - 1;
    m_game.press(cells[static_cast<size_t>(from)]);
    for (int c = from + 1; c <= to; ++c)
        for (int s = 1; s <= stepsPerCell; ++s) {
            // Each cell is crossed in equal parts ending exactly on its centre. From cell 0 to 2
            // with 4 steps there are 8 moves, at 0.25, 0.5, 0.75 and 1 of each stretch.
            const float t = static_cast<float>(s) / static_cast<float>(stepsPerCell);
            const eng::Vec2 a = cells[static_cast<size_t>(c - 1)], b = cells[static_cast<size_t>(c)];
            m_game.move(a + (b - a) * t);
        }
    // Without the lift the finger stays down on the last cell, and the caller has to release it.
    if (lift)
        m_game.release(cells[static_cast<size_t>(to)]);
}

void RemPathBot::tapCell(int index) {
    // at() throws for an index outside the path, and a negative one becomes a huge size_t and
    // throws too.
    m_game.tap(m_seen.cells.at(static_cast<size_t>(index)));
}

bool RemPathBot::waitRoundWon(double maxSeconds) {
    // The trail length comes from the last demonstration, so the win is recognised only when just
    // as many dots show again.
    const size_t trail = m_seen.dots.size();
    return m_game.runUntil(
        [&] {
            eng::Node* box = endBox();
            return box && isRed(box) && !shownWrongBox() && shownDots().size() == trail;
        },
        maxSeconds);
}

bool RemPathBot::playRound() {
    if (!watchDemonstration())
        return false;
    // The answer phase opens as the last dot has faded; a frame later the cells take touches.
    m_game.frames(1);
    slide();
    return waitRoundWon();
}

bool RemPathBot::resultShown() const {
    return test::resultShown(m_game);
}

} // namespace test
