/*
 * Finds the sweeping row and the tower by sprite image and screen position, and turns what it sees
 * frame by frame into taps. The sight methods read the scene afresh on every call and keep
 * nothing; dropAt compares successive sights to get the row's step, which it leaves in m_speed
 * beside m_droppedAt and m_drops. dropUntil is the loop behind stackUntil, playRound and
 * missUntilTimeOut: it waits for a sweeping row, lets dropAt aim and tap, and checks the goal
 * between attempts.
 */
#include "support/bots/TowerBot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "LevelFlow/DropMenu.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

namespace test {

namespace {
constexpr const char* kBlockImage = "whitebox_82x82_s.png";
constexpr const char* kPlatformImage = "whiteplatform_s.png";
// Nothing sweeps farther than this in a frame; a bigger jump is a new row.
constexpr float kMaxStep = 60;
// Frames without a sweeping row before a drop is given up.
constexpr int kPatienceFrames = 6;

// The last test drops sprites whose upper edge has sunk to the bottom of the screen or below, so a
// block that has fallen away no longer counts.
bool showsImage(const eng::Node* n, const char* image) {
    auto* s = dynamic_cast<const eng::Sprite*>(n);
    return s && s->frame() && s->frame()->name == image && GameDriver::isShown(s) &&
           GameDriver::screenRect(s).maxY() > 0;
}

bool underFrame(const eng::Node* n) {
    for (const eng::Node* p = n; p; p = p->parent())
        if (dynamic_cast<const DropMenu*>(p))
            return true;
    return false;
}

// An empty list gives a default Rect, which dropAt and waitForSweep recognise by its width as
// nothing in sight.
eng::Rect unionOf(const std::vector<eng::Node*>& nodes) {
    if (nodes.empty())
        return {};
    eng::Rect r = GameDriver::screenRect(nodes.front());
    float minX = r.minX(), minY = r.minY(), maxX = r.maxX(), maxY = r.maxY();
    for (const eng::Node* n : nodes) {
        const eng::Rect b = GameDriver::screenRect(n);
        minX = std::min(minX, b.minX());
        minY = std::min(minY, b.minY());
        maxX = std::max(maxX, b.maxX());
        maxY = std::max(maxY, b.maxY());
    }
    return eng::Rect(minX, minY, maxX - minX, maxY - minY);
}
} // namespace

// --- eyes ----------------------------------------------------------------------------------

std::vector<eng::Node*> TowerBot::topRowBlocks() const {
    // The middle of the screen alone tells row from tower: a centre above it is row, one on it or
    // below is tower, so a falling block changes sides on its way down.
    const float half = m_game.windowSize().height / 2;
    return m_game.findAll(
        [&](eng::Node* n) { return showsImage(n, kBlockImage) && GameDriver::screenCentre(n).y > half; });
}

eng::Rect TowerBot::topRowRect() const {
    return unionOf(topRowBlocks());
}

std::vector<eng::Node*> TowerBot::towerBlocks() const {
    const float half = m_game.windowSize().height / 2;
    std::vector<eng::Node*> blocks = m_game.findAll(
        [&](eng::Node* n) { return showsImage(n, kBlockImage) && GameDriver::screenCentre(n).y <= half; });
    std::sort(blocks.begin(), blocks.end(), [](const eng::Node* a, const eng::Node* b) {
        return GameDriver::screenCentre(a).y < GameDriver::screenCentre(b).y;
    });
    return blocks;
}

eng::Node* TowerBot::basePlatform() const {
    return m_game.find([](eng::Node* n) { return showsImage(n, kPlatformImage); });
}

eng::Rect TowerBot::towerTop() const {
    const std::vector<eng::Node*> blocks = towerBlocks();
    if (blocks.empty()) {
        const eng::Node* base = basePlatform();
        return base ? GameDriver::screenRect(base) : eng::Rect();
    }
    // Sorted by height, so the last block is the highest. Blocks less than 2 units from it form
    // the top: centres at 100, 182 and 183 give topY 183 and keep the last two.
    const float topY = GameDriver::screenCentre(blocks.back()).y;
    std::vector<eng::Node*> top;
    for (eng::Node* b : blocks)
        if (std::fabs(GameDriver::screenCentre(b).y - topY) < 2)
            top.push_back(b);
    return unionOf(top);
}

int TowerBot::shownScore() const {
    const eng::Node* label = m_game.find([](eng::Node* n) {
        auto* t = dynamic_cast<eng::TextLabel*>(n);
        return t && t->fontSize() == 60 && !underFrame(t) && GameDriver::isShown(t) && !t->text().empty() &&
               t->text().find_first_not_of("0123456789") == std::string::npos;
    });
    return label ? std::atoi(GameDriver::textOf(label).c_str()) : -1;
}

// --- moves ---------------------------------------------------------------------------------

bool TowerBot::waitForSweep(double maxSeconds) {
    // NaN makes the first step NaN, which fails the kMaxStep test. Centres at 100, 108 and 116
    // give moving 0, 1 and 2, so three looks are needed.
    float lastX = NAN;
    int moving = 0;
    return m_game.runUntil(
        [&] {
            const eng::Rect r = topRowRect();
            if (r.size.width <= 0) {
                moving = 0;
                lastX = NAN;
                return false;
            }
            const float x = r.midX();
            const float v = x - lastX;
            moving = v != 0 && std::fabs(v) < kMaxStep ? moving + 1 : 0;
            lastX = x;
            return moving >= 2;
        },
        maxSeconds);
}

bool TowerBot::dropAt(float offset, double maxSeconds, const std::function<bool()>& stop) {
    float lastX = NAN;
    int idle = 0;
    const double end = m_game.now() + maxSeconds;
    while (m_game.now() < end && idle < kPatienceFrames) {
        // Asked before each look, so no tap follows once the goal holds. The result is false then
        // too, which is why dropUntil asks done() again.
        if (stop && stop())
            return false;
        const eng::Rect row = topRowRect();
        const eng::Rect top = towerTop();
        if (row.size.width <= 0 || top.size.width <= 0) {
            ++idle;
            lastX = NAN;
            m_game.frames(1);
            continue;
        }
        const float x = row.midX();
        const float v = x - lastX;
        lastX = x;
        // v is NaN on the first look, 0 for a row that stands still.
        if (v != 0 && std::fabs(v) < kMaxStep) {
            idle = 0;
            m_speed = std::fabs(v);
            // The finger comes down a frame after this sight, when the row
            // has moved on by v: tap if that is the frame nearest the aim.
            const float target = top.midX() + offset;
            // With x 500, v 8 and target 510 the row is expected at 508, 2 off and within 4, so it
            // taps; from x 492 it would expect 500 and wait. The sign of v carries the direction,
            // so both ways work alike.
            if (std::fabs(x + v - target) <= std::fabs(v) / 2) {
                m_game.frames(1);
                m_droppedAt = topRowRect();
                const eng::Size win = m_game.windowSize();
                m_game.tap({win.width / 2, win.height / 2 - 100});
                ++m_drops;
                return true;
            }
        } else if (v == 0) {
            // A first look or a jump leaves idle as it is; a row that stands still uses up
            // patience here.
            ++idle;
        }
        m_game.frames(1);
    }
    return false;
}

bool TowerBot::dropUntil(const std::function<bool()>& done, const std::function<float()>& offsetFor,
                         double maxSeconds) {
    const double end = m_game.now() + maxSeconds;
    while (m_game.now() < end) {
        if (done())
            return true;
        // Aim only once the whole row is in sight.
        if (!waitForSweep(GameDriver::kFrame * 2))
            continue;
        if (!dropAt(offsetFor(), 3, done) && !done())
            m_game.frames(1);
    }
    return done();
}

bool TowerBot::stackUntil(const std::function<bool()>& done, double maxSeconds) {
    return dropUntil(
        done, [] { return 0.0f; }, maxSeconds);
}

bool TowerBot::playRound() {
    const int won = roundsWon();
    const int failed = m_game.audio().effectCount("mistake.mp3");
    const bool ok =
        dropUntil([&] { return roundsWon() > won || m_game.audio().effectCount("mistake.mp3") > failed; },
                  [] { return 0.0f; }, 90);
    // Either count going up ends the loop, so the win has to be told from the failure here.
    return ok && roundsWon() > won;
}

bool TowerBot::missUntilTimeOut(double maxSeconds) {
    const int failed = m_game.audio().effectCount("mistake.mp3");
    const eng::Size win = m_game.windowSize();
    return dropUntil([&] { return m_game.audio().effectCount("mistake.mp3") > failed; },
                     [&] {
                         // Wide of the tower, on whichever side has room.
                         const eng::Rect top = towerTop();
                         // Half of each width plus 30 leaves a gap of 30 units between the edges:
                         // a row of 240 over a top of 200 gives 120 + 100 + 30 = 250.
                         const float wide = topRowRect().size.width / 2 + top.size.width / 2 + 30;
                         return top.midX() < win.width / 2 ? wide : -wide;
                     },
                     maxSeconds);
}

} // namespace test
