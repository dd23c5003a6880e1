#pragma once
// The table every built level has a row in: its bot, its award kind and
// where in round 1 the pause snapshot is taken. A new level costs one row in
// LevelContracts.cpp; LevelContractTest runs every row through the same
// checks (the bot wins with five stars and the award, a pause freezes every
// node of the level, a restart from the pause menu replays the round, a save
// after round 1 or 2 reopens that round).
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "support/bots/LevelBot.h"

namespace levels {

struct LevelContract {
    int level;
    const char* name;
    std::function<std::unique_ptr<test::LevelBot>(test::GameDriver&)> makeBot;
    // 1 concentration, 2 memory, 3 reaction.
    int awardKind;
    // Seconds after the tap that starts round 1 when the pause menu is pulled
    // down (somewhere the level is busy: a demonstration, a flight); also the
    // moment of the level the drawing benchmark times.
    double pauseAt;

    friend void PrintTo(const LevelContract& c, std::ostream* os) { *os << "level " << c.level; }
};

const std::vector<LevelContract>& levelContracts();

template <class Bot> std::unique_ptr<test::LevelBot> botOf(test::GameDriver& game) {
    return std::make_unique<Bot>(game);
}

} // namespace levels
