#pragma once
// What the result screen shows after an attempt that failed one round and
// came back from it (by Restart or a skipped round): the mistakes counted,
// five stars all the same, and no award.
#include <gtest/gtest.h>

#include <string>

#include "HostCalls.h"
#include "LevelFlow/Awards.h"
#include "engine/Log.h"
#include "support/GameDriver.h"

namespace levels {

inline void expectRecoveredResult(test::GameDriver& game, int level, int mistakes) {
    EXPECT_TRUE(test::GameDriver::isShown(game.findText(eng::format("MISTAKES: %d", mistakes))));
    EXPECT_TRUE(test::GameDriver::isShown(game.findText("Outstanding! Great result!")));
    EXPECT_EQ(game.record().getInt(HostCalls::levelKey(HostCalls::kLevelStars, level), -1), 5);
    EXPECT_FALSE(HostCalls::awardSavedForLevel(level));
    EXPECT_EQ(HostCalls::awardsCount(awardsList[level - 1]), 0);
}

} // namespace levels
