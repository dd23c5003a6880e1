/*
 * Plays colour-word rounds by reading the scene tree afresh for each decision. A round first waits
 * for the old word to vanish and a new turn to open, then repeats answerOne until the clock reads
 * 00:00. turnOpen gates each answer, so the word and its boxes are looked up only when both are
 * fully shown. The one state kept between rounds is m_counts, which gains an entry each time
 * answerUntilTimeUp ends.
 */
#include "support/bots/ChoiseColorBot.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "General/VVTouchableSprite.h"
#include "engine/BitmapLabel.h"
#include "engine/TextLabel.h"
#include "support/bots/FrameMoves.h"

namespace test {

namespace {
// Compared exactly in turnOpen, so a word still growing or shrinking does not count as ready.
constexpr float kWordSize = 2;
} // namespace

// Labels inside the level frame are skipped, so a colour name shown there is not taken for the
// question.
eng::Node* ChoiseColorBot::word() const {
    return m_game.find([](eng::Node* n) {
        auto* label = dynamic_cast<eng::BitmapLabel*>(n);
        return label && colourNamed(label->text()) && !inLevelFrame(label) && GameDriver::isShown(label);
    });
}

// Boxes flattened to a vertical scale of 0 are left out; those partly open are included, which
// lets turnOpen see that it must still wait.
std::vector<eng::Node*> ChoiseColorBot::boxes() const {
    return m_game.findAll([](eng::Node* n) {
        auto* box = dynamic_cast<VVTouchableSprite*>(n);
        return box && box->getNormalTextureName() == "whitebox_102x102_s.png" && GameDriver::isShown(box) &&
               box->getScaleY() > 0;
    });
}

// The match is exact and case-sensitive. The values must equal the boxes' own colours to the last
// unit, because answerOne compares them with ==.
std::optional<eng::Color3> ChoiseColorBot::colourNamed(const std::string& text) {
    if (text == "RED")
        return eng::Color3(255, 0, 0);
    if (text == "BLUE")
        return eng::Color3(54, 150, 223);
    if (text == "GREEN")
        return eng::Color3(13, 184, 5);
    if (text == "PURPLE")
        return eng::Color3(158, 124, 237);
    return std::nullopt;
}

bool ChoiseColorBot::turnOpen() const {
    const eng::Node* w = word();
    if (!w || w->getScaleX() != kWordSize || w->getScaleY() != kWordSize)
        return false;
    const auto shown = boxes();
    // all_of is true for an empty list, so the empty check keeps a word without boxes from
    // counting as an open turn.
    return !shown.empty() && std::all_of(shown.begin(), shown.end(), [](eng::Node* b) {
        return b->getScaleY() == 1 && b->getOpacity() == 255;
    });
}

int ChoiseColorBot::countShown() const {
    const eng::Node* count = m_game.find([](eng::Node* n) {
        auto* label = dynamic_cast<eng::TextLabel*>(n);
        if (!label || inLevelFrame(label) || !GameDriver::isShown(label) || label->text().empty())
            return false;
        const std::string& t = label->text();
        return std::all_of(t.begin(), t.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    });
    // The clock cannot be picked up here: its colon fails the digits-only test, and labels in the
    // level frame are skipped.
    return count ? std::stoi(GameDriver::textOf(count)) : -1;
}

// Each of the two waits gets the full maxSeconds, so the call can last twice that long.
bool ChoiseColorBot::waitForFirstTurn(double maxSeconds) {
    // The turn left over from the round before goes when the new one is set up.
    return m_game.runUntil([&] { return word() == nullptr; }, maxSeconds) &&
           m_game.runUntil([&] { return turnOpen(); }, maxSeconds);
}

bool ChoiseColorBot::answerOne(bool wrong) {
    // The wait also ends when time runs out, hence the second timeUp check before the word is
    // used.
    if (!m_game.runUntil([&] { return turnOpen() || timeUp(); }, 1) || timeUp())
        return false;
    const eng::Node* w = word();
    // Dereferencing is fine here because word() returns only labels whose text colourNamed
    // accepts.
    const eng::Color3 named = *colourNamed(GameDriver::textOf(w));
    const auto shown = boxes();
    // With wrong false this picks the first box whose colour equals the named one; with wrong true
    // the comparison flips and it picks the first that differs. For RED, a blue box gives false !=
    // true, so it is taken.
    auto pick = std::find_if(shown.begin(), shown.end(),
                             [&](eng::Node* b) { return (b->getColor() == named) != wrong; });
    if (pick == shown.end())
        return false;
    m_game.tap(GameDriver::screenCentre(*pick));
    // The turn closes once the answer is taken.
    m_game.runUntil([&] { return w->getScaleY() < kWordSize; }, 0.5);
    return true;
}

bool ChoiseColorBot::timeUp() const {
    return clockShown(m_game) == "00:00";
}

int ChoiseColorBot::answerUntilTimeUp(bool wrong, double maxSeconds) {
    int answers = 0;
    const double end = m_game.now() + maxSeconds;
    // answerOne gives up after a second without an open turn, so the clock and the deadline are
    // looked at again between turns.
    while (m_game.now() < end && !timeUp())
        answers += answerOne(wrong) ? 1 : 0;
    // Recorded even if the loop stopped on maxSeconds, and as -1 when no count is shown.
    m_counts.push_back(countShown());
    return answers;
}

bool ChoiseColorBot::playRound() {
    const int won = roundsWon();
    return waitForFirstTurn() && answerUntilTimeUp() > 0 && waitForRoundWon(won, 3);
}

} // namespace test
