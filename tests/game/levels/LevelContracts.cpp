/*
 * Supplies the table that drives the shared level tests, pairing a level with the bot that plays
 * it and the award a full win must earn.
 */
#include "LevelContracts.h"

#include "support/bots/BoxRunBot.h"
#include "support/bots/CalcBot.h"
#include "support/bots/DisappearedBot.h"
#include "support/bots/PairBot.h"
#include "support/bots/RemPathBot.h"
#include "support/bots/RemPosBot.h"
#include "support/bots/RemSeqBot.h"
#include "support/bots/ThimblesBot.h"

namespace levels {

// Built on the first call and then shared, so the returned reference stays valid between tests.
const std::vector<LevelContract>& levelContracts() {
    using namespace test;
    // Pause at is game seconds from the bot's start returning to the panel being pulled down: 2.78
    // for RemSeq.
    static const std::vector<LevelContract> rows = {
        // level, name, bot, award kind, pause at
        {1, "RemPath", botOf<RemPathBot>, 2, 4.0},
        {2, "Thimbles", botOf<ThimblesBot>, 1, 4.5},
        {3, "Pair", botOf<PairBot>, 2, 5.0},
        {5, "BoxRun", botOf<BoxRunBot>, 3, 6.0},
        {10, "Calc", botOf<CalcBot>, 2, 6.0},
        {11, "RemSeq", botOf<RemSeqBot>, 2, 2.78},
        {14, "RemPos", botOf<RemPosBot>, 2, 4.0},
        {20, "Disappeared", botOf<DisappearedBot>, 1, 3.5},
    };
    return rows;
}

} // namespace levels
