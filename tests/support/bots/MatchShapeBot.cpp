/*
 * Answers a question about two successive figures by keeping the looks of the last two seen at
 * rest in the window. waitForRoundStart fills both; answerOne then judges them, taps a button,
 * waits for the next figure and shifts the pair along. The clock at 00:00 ends the waits between
 * figures, and with them the round's answers.
 */
#include "support/bots/MatchShapeBot.h"

#include <cmath>

#include "engine/BitmapLabel.h"
#include "engine/Sprite.h"
#include "support/bots/FrameMoves.h"

namespace test {

namespace {
bool isFigureImage(const std::string& name) {
    return name == "level_17_circle.png" || name == "level_17_cube.png" || name == "level_17_rhomb.png" ||
           name == "level_17_triangle.png";
}

const eng::Sprite* asFigure(const eng::Node* n) {
    auto* s = dynamic_cast<const eng::Sprite*>(n);
    return s && s->frame() && isFigureImage(s->frame()->name) ? s : nullptr;
}
} // namespace

eng::Node* MatchShapeBot::figureInWindow() const {
    const eng::Node* window = m_game.find([](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && s->frame() && s->frame()->name == "level_17_window_back.png";
    });
    if (!window)
        return nullptr;
    // A figure within half a unit of the window's centre counts as at rest; one sliding in or out
    // gives null, which waitForNextFigure relies on.
    const eng::Vec2 middle = GameDriver::screenCentre(window);
    return m_game.find([&](eng::Node* n) {
        return asFigure(n) && GameDriver::isShown(n) &&
               (GameDriver::screenCentre(n) - middle).length() < 0.5f;
    });
}

MatchShapeBot::Look MatchShapeBot::lookOf(const eng::Node* figure) {
    return Look{asFigure(figure)->frame()->name, figure->getColor()};
}

std::string MatchShapeBot::question() const {
    const eng::Node* q = m_game.find([](eng::Node* n) {
        auto* label = dynamic_cast<eng::BitmapLabel*>(n);
        return label && label->text().rfind("Is ", 0) == 0 && !inLevelFrame(label) &&
               GameDriver::isShown(label);
    });
    return q ? GameDriver::textOf(q) : std::string();
}

eng::Node* MatchShapeBot::buttonLabel(const std::string& text) const {
    return m_game.find([&](eng::Node* n) {
        return dynamic_cast<eng::BitmapLabel*>(n) && GameDriver::textOf(n) == text && !inLevelFrame(n);
    });
}

bool MatchShapeBot::buttonsReady() const {
    for (const char* text : {"YES", "NO"}) {
        const eng::Node* label = buttonLabel(text);
        // The label's own opacity does not tell that of the parent it sits on, so both are
        // checked.
        if (!label || !GameDriver::isShown(label) || label->getOpacity() != 255 ||
            label->parent()->getOpacity() != 255)
            return false;
    }
    return true;
}

bool MatchShapeBot::timeUp() const {
    return clockShown(m_game) == "00:00";
}

bool MatchShapeBot::yesIsRight(const Look& before, const Look& now) const {
    const bool sameShape = before.shape == now.shape;
    const bool sameColour = before.colour == now.colour;
    const std::string q = question();
    if (q == "Is shape matches?")
        return sameShape;
    if (q == "Is color matches?")
        return sameColour;
    // Other text is taken to ask for either match: a red circle then a red cube gives yes here,
    // and no when shape alone is asked.
    return sameShape || sameColour;
}

bool MatchShapeBot::waitForNextFigure(double maxSeconds) {
    // The old figure has to leave first, or it would be taken for the next one. Each of the two
    // waits has its own maxSeconds, so the call can last 5 s with the default.
    return m_game.runUntil([&] { return figureInWindow() == nullptr || timeUp(); }, maxSeconds) &&
           !timeUp() &&
           m_game.runUntil([&] { return figureInWindow() != nullptr || timeUp(); }, maxSeconds) && !timeUp();
}

bool MatchShapeBot::waitForRoundStart(double maxSeconds) {
    m_previous.reset();
    m_current.reset();
    // The round's first figure stands in the window when the round word has gone.
    if (!waitForRoundWord(m_game, maxSeconds) ||
        !m_game.runUntil([&] { return figureInWindow() != nullptr; }, 1))
        return false;
    m_current = lookOf(figureInWindow());
    // The first figure leaves unjudged and the second comes.
    if (!waitForNextFigure())
        return false;
    m_previous = m_current;
    m_current = lookOf(figureInWindow());
    return m_game.runUntil([&] { return buttonsReady(); }, 2);
}

bool MatchShapeBot::answerOne(bool wrong) {
    if (!m_previous || !m_current || timeUp())
        return false;
    // wrong flips the answer: a right YES with wrong set gives true != true, so NO is tapped.
    const bool yes = yesIsRight(*m_previous, *m_current) != wrong;
    m_game.tap(GameDriver::screenCentre(buttonLabel(yes ? "YES" : "NO")));
    if (!waitForNextFigure())
        return false;
    m_previous = m_current;
    m_current = lookOf(figureInWindow());
    return true;
}

int MatchShapeBot::answerUntilTimeUp(bool wrong, double maxSeconds) {
    int answers = 0;
    const double end = m_game.now() + maxSeconds;
    while (m_game.now() < end && !timeUp()) {
        const bool moved = answerOne(wrong);
        // Counted before moved is looked at, since the last answer before 00:00 has no figure
        // after it and returns false.
        answers += 1;
        if (!moved)
            break;
    }
    return answers;
}

bool MatchShapeBot::playRound() {
    // Taken before the round starts, so that a perfect.mp3 from an earlier round is not counted as
    // this win.
    const int won = roundsWon();
    return waitForRoundStart() && answerUntilTimeUp() > 0 && waitForRoundWon(won, 3);
}

} // namespace test
