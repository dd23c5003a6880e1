#include "LevelContracts.h"

#include "support/bots/BlinkColorBot.h"
#include "support/bots/BoxRunBot.h"
#include "support/bots/CalcBot.h"
#include "support/bots/CalcColorBot.h"
#include "support/bots/CatchSquareBot.h"
#include "support/bots/PairBot.h"
#include "support/bots/RemPathBot.h"
#include "support/bots/RemPosBot.h"

namespace levels {

const std::vector<LevelContract>& levelContracts() {
    using namespace test;
    static const std::vector<LevelContract> rows = {
        // level, name, bot, award kind, pause at
        {1, "RemPath", botOf<RemPathBot>, 2, 4.0},
        {3, "Pair", botOf<PairBot>, 2, 5.0},
        {4, "CalcColor", botOf<CalcColorBot>, 1, 6.0},
        {5, "BoxRun", botOf<BoxRunBot>, 3, 6.0},
        {7, "CatchSquare", botOf<CatchSquareBot>, 3, 5.0},
        {10, "Calc", botOf<CalcBot>, 2, 6.0},
        {12, "BlinkColor", botOf<BlinkColorBot>, 2, 3.5},
        {14, "RemPos", botOf<RemPosBot>, 2, 4.0},
    };
    return rows;
}

} // namespace levels
