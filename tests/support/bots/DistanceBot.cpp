/*
 * Stops falling boxes by predicting where they will be one frame ahead. fallingBox compares
 * positions between looks, stopWhen turns the latest drop into a predicted gap and hands it to a
 * condition, and tapAfterAFrame carries out the delayed tap. stopAbove and stopWithGap differ only
 * in that condition. m_lastY ties the looks together, so each call to fallingBox affects what the
 * next one reports.
 */
#include "support/bots/DistanceBot.h"

#include <cmath>
#include <cstdlib>

#include "LevelFlow/DropMenu.h"
#include "engine/BitmapLabel.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

namespace test {

namespace {
constexpr eng::Color3 kRed{255, 0, 0};

bool showsImage(const eng::Node* n, const char* image) {
    auto* s = dynamic_cast<const eng::Sprite*>(n);
    return s && s->frame() && s->frame()->name == image && GameDriver::isShown(s);
}

bool underFrame(const eng::Node* n) {
    // The walk starts at the node itself, so a DropMenu counts as being under the frame.
    for (const eng::Node* p = n; p; p = p->parent())
        if (dynamic_cast<const DropMenu*>(p))
            return true;
    return false;
}

bool isNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}
} // namespace

// --- eyes ----------------------------------------------------------------------------------

eng::Node* DistanceBot::line() const {
    return m_game.find([](eng::Node* n) { return showsImage(n, "level_3_redstriples_h.png"); });
}

std::vector<eng::Node*> DistanceBot::boxes() const {
    return m_game.findAll(
        [](eng::Node* n) { return showsImage(n, "whitebox_114x114_s.png") && n->getColor() == kRed; });
}

// Drops are measured since the previous call, not per frame, so a caller that wants the speed must
// look once each frame. If several boxes fell, the last in the list wins; fell is left untouched
// when none did.
eng::Node* DistanceBot::fallingBox(float* fell) {
    eng::Node* falling = nullptr;
    std::map<const eng::Node*, float> seen;
    for (eng::Node* b : boxes()) {
        const float y = GameDriver::screenCentre(b).y;
        seen[b] = y;
        auto it = m_lastY.find(b);
        if (it != m_lastY.end() && y < it->second) {
            falling = b;
            if (fell)
                *fell = it->second - y;
        }
    }
    // Replacing the whole map also forgets boxes that are no longer shown.
    m_lastY = std::move(seen);
    return falling;
}

int DistanceBot::gapShownOn(const eng::Node* box) {
    for (const auto& child : box->children()) {
        auto* label = dynamic_cast<const eng::BitmapLabel*>(child.get());
        if (label && GameDriver::isShown(label) && isNumber(label->text()))
            return std::atoi(label->text().c_str());
    }
    return -1;
}

int DistanceBot::shownTotal() const {
    const eng::Node* label = m_game.find([](eng::Node* n) {
        auto* t = dynamic_cast<eng::TextLabel*>(n);
        return t && t->fontSize() == 60 && !underFrame(t) && GameDriver::isShown(t) && isNumber(t->text());
    });
    return label ? std::atoi(GameDriver::textOf(label).c_str()) : -1;
}

// --- moves ---------------------------------------------------------------------------------

void DistanceBot::tapAfterAFrame(eng::Node* box) {
    // This frame is the reaction time that stopWhen already allowed for in its prediction.
    m_game.frames(1);
    m_stopped = box;
    const eng::Size win = m_game.windowSize();
    m_game.tap({win.width / 2, win.height / 2});
    // Where the stopped box stands now, so it is not taken for falling.
    fallingBox();
}

float DistanceBot::stopWhen(const std::function<bool(float reached, float fell)>& due, double maxSeconds) {
    const eng::Node* red = line();
    if (!red)
        return NAN;
    const float lineTop = GameDriver::screenRect(red).maxY();
    const double end = m_game.now() + maxSeconds;
    while (m_game.now() < end) {
        float fell = 0;
        eng::Node* box = fallingBox(&fell);
        if (box) {
            m_speed = fell;
            // The finger comes down a frame after this sight, when the box
            // has fallen by as much again.
            const float reached = GameDriver::screenRect(box).minY() - fell - lineTop;
            if (due(reached, fell)) {
                tapAfterAFrame(box);
                return reached;
            }
        }
        m_game.frames(1);
    }
    return NAN;
}

bool DistanceBot::stopAbove(float margin, double maxSeconds) {
    // The last frame the box is still `margin` clear of the line.
    const float reached =
        stopWhen([&](float r, float fell) { return r >= margin && r - fell < margin; }, maxSeconds);
    return !std::isnan(reached);
}

int DistanceBot::stopWithGap(int gap, double maxSeconds) {
    const float reached = stopWhen(
        [&](float r, float fell) {
            // For gap 3 and a drop of 5: 3.4 is exact; 8.5 waits, as 3.5 comes next; 6 is taken as
            // the last chance, because 1 would be too low.
            const bool exact = r >= gap && r < gap + 1;
            // The frame after this one already falls short of it.
            const bool lastAbove = r >= gap + 1 && r - fell < gap;
            return exact || lastAbove;
        },
        maxSeconds);
    // The cast drops the fraction, so a predicted 3.4 is returned as 3. NaN means that no box was
    // stopped in time.
    return std::isnan(reached) ? -1 : static_cast<int>(reached);
}

bool DistanceBot::playRound() {
    const int won = roundsWon();
    const int failed = m_game.audio().effectCount("mistake.mp3");
    const double end = m_game.now() + 90;
    while (m_game.now() < end) {
        if (roundsWon() > won)
            return true;
        if (m_game.audio().effectCount("mistake.mp3") > failed)
            return false;
        // The one-second limit brings control back to the checks above, so a won or failed round
        // is noticed even when no box is falling.
        if (!stopAbove(0, 1))
            continue;
    }
    return false;
}

bool DistanceBot::letBoxFall(int nth, double maxSeconds) {
    // Counted before any box is stopped, so a hit during those stops also satisfies the final
    // wait.
    const int hits = m_game.audio().effectCount("error.mp3");
    // One deadline covers all the stops and the final wait; each gets only the time that remains.
    const double end = m_game.now() + maxSeconds;
    for (int i = 0; i < nth; ++i)
        if (!stopAbove(0, end - m_game.now()))
            return false;
    return m_game.runUntil([&] { return m_game.audio().effectCount("error.mp3") > hits; },
                           end - m_game.now());
}

} // namespace test
