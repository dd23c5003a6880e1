/*
 * Learns how a square bounces between two walls, then works out where it is while it cannot be
 * seen. learn() runs first and gathers both turning points, the speed in units per frame and one
 * knock matched to its wall. catchIt() then taps by followedX(), which reckons from the last knock
 * heard. follow() compares each look with the one before, so time should pass through frame() or
 * tapAnywhere(), which call it.
 */
#include "support/bots/CatchSquareBot.h"

#include <cmath>

#include "engine/Sprite.h"

namespace test {

namespace {
constexpr const char* kKnock = "box_collide.mp3";

std::vector<eng::Node*> shownImages(const GameDriver& game, const char* image) {
    return game.findAll([&](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && s->frame() && s->frame()->name == image && GameDriver::isShown(s);
    });
}
} // namespace

// --- eyes -------------------------------------------------------------------------------------

eng::Node* CatchSquareBot::square() const {
    const auto found = shownImages(m_game, "whitebox_102x102_s.png");
    return found.empty() ? nullptr : found.front();
}

float CatchSquareBot::gapLeft() const {
    // The left front reaches leftwards from its place, the right one rightwards.
    const float cx = m_game.windowSize().width / 2;
    // With no front shown on this side, the edge stays at the middle of the screen.
    float edge = cx;
    for (eng::Node* n : shownImages(m_game, "level_4_background2.png"))
        if (GameDriver::screenRect(n).midX() < cx)
            edge = GameDriver::screenRect(n).maxX();
    return edge;
}

float CatchSquareBot::gapRight() const {
    const float cx = m_game.windowSize().width / 2;
    float edge = cx;
    for (eng::Node* n : shownImages(m_game, "level_4_background2.png"))
        if (GameDriver::screenRect(n).midX() > cx)
            edge = GameDriver::screenRect(n).minX();
    return edge;
}

float CatchSquareBot::zoneCentre() const {
    return (gapLeft() + gapRight()) / 2;
}

bool CatchSquareBot::readyShown() const {
    const eng::Node* label = m_game.findText("tap when ready");
    return label && GameDriver::isShown(label);
}

// --- ears and the square in its head ---------------------------------------------------------------

CatchSquareBot::Knock CatchSquareBot::lastKnock() const {
    Knock last;
    // Numbers the knocks from 0 over all recorded events and keeps the last; the index stays -1 if
    // none was heard.
    int index = 0;
    for (const eng::SoundEvent& e : m_game.audio().events())
        if (e.what == "effect" && e.file == kKnock)
            last = {index++, e.time};
    return last;
}

int CatchSquareBot::framesSinceKnock() const {
    // A sound carries the time its frame began.
    return static_cast<int>(std::lround((m_game.now() - lastKnock().time) / GameDriver::kFrame)) - 1;
}

int CatchSquareBot::wallOf(int knockIndex) const {
    if (m_refWall == 0 || knockIndex < 0)
        return 0;
    // Knocks alternate, so an even distance from the reference means the same wall. If knock 4 was
    // on the right (1), knock 6 is right and knock 7 is left (-1).
    return (knockIndex - m_refKnock) % 2 == 0 ? m_refWall : -m_refWall;
}

float CatchSquareBot::followedX() const {
    const int wall = wallOf(lastKnock().index);
    if (m_sawLast || wall == 0)
        return m_lastX;
    const float turn = wall > 0 ? m_rightTurn : m_leftTurn;
    // The square moves away from the wall it hit. With a right turn at 600, a speed of 8 and 5
    // frames gone, it is at 600 - 1 * 8 * 5 = 560; at the left wall the sign flips and the
    // distance is added.
    return turn - static_cast<float>(wall) * m_speed * static_cast<float>(framesSinceKnock());
}

void CatchSquareBot::follow() {
    const eng::Node* s = square();
    const Knock knock = lastKnock();
    const bool seen = s != nullptr;
    const float x = seen ? GameDriver::screenCentre(s).x : 0;
    if (seen && knock.index >= 0) {
        if (framesSinceKnock() == 0) {
            // At a wall this very frame.
            const int wall = x > m_game.windowSize().width / 2 ? 1 : -1;
            (wall > 0 ? m_rightTurn : m_leftTurn) = x;
            (wall > 0 ? m_knowsRight : m_knowsLeft) = true;
            m_refKnock = knock.index;
            m_refWall = wall;
        } else if (m_sawLast && m_lastSeen > knock.time && x != m_lastX) {
            // On its way since the knock: away from that wall.
            const double frames = (m_game.now() - m_lastSeen) / GameDriver::kFrame;
            // Looks may be more than one frame apart, so the distance is divided by the frames
            // between them: 24 units in 3 frames give 8.
            m_speed = static_cast<float>(std::fabs(x - m_lastX) / frames);
            m_refKnock = knock.index;
            m_refWall = x > m_lastX ? -1 : 1;
        }
    }
    m_sawLast = seen;
    if (seen) {
        m_lastX = x;
        m_lastSeen = m_game.now();
    }
}

// --- moves ------------------------------------------------------------------------------------------

void CatchSquareBot::frame() {
    m_game.frames(1);
    follow();
}

void CatchSquareBot::tapAnywhere() {
    const eng::Vec2 at(m_game.windowSize().width / 2, 60);
    m_game.press(at);
    follow();
    m_game.release(at);
    follow();
}

bool CatchSquareBot::learn(double maxSeconds) {
    m_knowsLeft = m_knowsRight = false;
    m_refWall = 0;
    m_speed = 0;
    // Keeps follow() from measuring a speed against a position left over from an earlier round.
    m_sawLast = false;
    const double end = m_game.now() + maxSeconds;
    follow();
    while (m_game.now() < end) {
        if (m_knowsLeft && m_knowsRight && m_speed > 0 && readyShown())
            return true;
        frame();
    }
    return false;
}

bool CatchSquareBot::catchIt(double maxSeconds) {
    // Both counts are taken before the first tap, so only sounds played from here on decide the
    // result.
    const int won = m_game.audio().effectCount("beep1.mp3");
    const int missed = m_game.audio().effectCount("error.mp3");
    const bool atWall = ++m_roundsPlayed == m_tapAtWall;
    tapAnywhere();
    // Seen until its fade at the next knock, then followed.
    const double end = m_game.now() + maxSeconds;
    // followedX() returns the last seen position while m_sawLast is set, so reckoning starts only
    // once the square is out of sight.
    while (m_game.now() < end && m_sawLast)
        frame();
    const float centre = zoneCentre();
    while (m_game.now() < end) {
        // A tap that counted shows the square again.
        if (m_game.audio().effectCount("beep1.mp3") > won)
            return !atWall;
        // In the round meant to miss, the results swap: the error sound is the success and the
        // beep the failure.
        if (m_game.audio().effectCount("error.mp3") > missed)
            return atWall;
        const float x = followedX();
        const float next = x - static_cast<float>(wallOf(lastKnock().index)) * m_speed;
        const int since = framesSinceKnock();
        // Taps on the frame nearest the centre. With the centre at 400 and a speed of 8 to the
        // right, x = 389 waits because the next place, 397, is nearer; at 397 the next is 405, so
        // it taps. The last test rules out a square already moving away from farther off. The wall
        // round taps on the knock's frame instead.
        const bool tapNow = atWall ? since == 0
                                   : since > 0 && std::fabs(x - centre) <= std::fabs(next - centre) &&
                                         std::fabs(x - centre) < m_speed;
        if (tapNow)
            tapAnywhere();
        else
            frame();
    }
    return false;
}

bool CatchSquareBot::playRound() {
    return learn() && catchIt();
}

} // namespace test
