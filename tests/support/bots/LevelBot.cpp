/*
 * Runs a level as start, a number of rounds and the result screen, leaving the moves to the
 * subclass's playRound and counting wins by the perfect.mp3 effects heard.
 */
#include "support/bots/LevelBot.h"

#include <algorithm>

#include "support/bots/FrameMoves.h"

namespace test {

bool LevelBot::start() {
    return startFromPanel(m_game);
}

bool LevelBot::playLevel(double maxSeconds) {
    const double end = m_game.now() + maxSeconds;
    return start() && finish(3, std::max(1.0, end - m_game.now()));
}

bool LevelBot::finish(int rounds, double maxSeconds) {
    const double end = m_game.now() + maxSeconds;
    for (int round = 0; round < rounds; ++round)
        if (!playRound() || m_game.now() > end)
            return false;
    // Still waits up to a second when the last round ended right at the limit.
    return m_game.runUntil([&] { return resultShown(m_game); }, std::max(1.0, end - m_game.now()));
}

int LevelBot::roundsWon() const {
    return m_game.audio().effectCount("perfect.mp3");
}

bool LevelBot::waitForRoundWon(int before, double maxSeconds) {
    return m_game.runUntil([&] { return roundsWon() > before; }, maxSeconds);
}

} // namespace test
