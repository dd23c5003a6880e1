/*
 * Pairs each of levels 1 to 20 with the bot that plays it, its award kind and the moment to pause
 * it. The table holds bot factories, not bots, so reading it starts no game; a bot comes to life
 * when a caller passes its GameDriver to a row's makeBot.
 */
#include "support/LevelContracts.h"

#include "support/bots/BlinkColorBot.h"
#include "support/bots/BlinkPyramidBot.h"
#include "support/bots/BoxRunBot.h"
#include "support/bots/CalcBot.h"
#include "support/bots/CalcColorBot.h"
#include "support/bots/CatchSquareBot.h"
#include "support/bots/ChoiseColorBot.h"
#include "support/bots/DisappearedBot.h"
#include "support/bots/DistanceBot.h"
#include "support/bots/FindNumBot.h"
#include "support/bots/LineRunBot.h"
#include "support/bots/MatchShapeBot.h"
#include "support/bots/PairBot.h"
#include "support/bots/PushBoxBot.h"
#include "support/bots/RemPathBot.h"
#include "support/bots/RemPosBot.h"
#include "support/bots/RemSeqBot.h"
#include "support/bots/ThimblesBot.h"
#include "support/bots/TowerBot.h"
#include "support/bots/VGradientBot.h"

namespace levels {

// The using directive stays inside the function, so the bot names are visible unqualified here
// without spilling into the rest of levels.
const std::vector<LevelContract>& levelContracts() {
    using namespace test;
    // Built once, on the first call. Fields go by position: row 5 makes a BoxRunBot, expects the
    // reaction award (3) and pauses 6.0 seconds into round 1.
    static const std::vector<LevelContract> rows = {
        // level, name, bot, award kind, pause at
        {1, "RemPath", botOf<RemPathBot>, 2, 4.0},
        {2, "Thimbles", botOf<ThimblesBot>, 1, 4.5},
        {3, "Pair", botOf<PairBot>, 2, 5.0},
        {4, "CalcColor", botOf<CalcColorBot>, 1, 6.0},
        {5, "BoxRun", botOf<BoxRunBot>, 3, 6.0},
        {6, "FindNum", botOf<FindNumBot>, 1, 3.2},
        {7, "CatchSquare", botOf<CatchSquareBot>, 3, 5.0},
        {8, "ChoiseColor", botOf<ChoiseColorBot>, 2, 2.9},
        {9, "Tower", botOf<TowerBot>, 1, 6.0},
        {10, "Calc", botOf<CalcBot>, 2, 6.0},
        {11, "RemSeq", botOf<RemSeqBot>, 2, 2.78},
        {12, "BlinkColor", botOf<BlinkColorBot>, 2, 3.5},
        {13, "Distance", botOf<DistanceBot>, 3, 6.0},
        {14, "RemPos", botOf<RemPosBot>, 2, 4.0},
        {15, "LineRun", botOf<LineRunBot>, 3, 5.8},
        {16, "BlinkPyramid", botOf<BlinkPyramidBot>, 3, 4.0},
        {17, "VGradient", botOf<VGradientBot>, 1, 4.0},
        {18, "PushBox", botOf<PushBoxBot>, 3, 4.0},
        {19, "MatchShape", botOf<MatchShapeBot>, 2, 3.0},
        {20, "Disappeared", botOf<DisappearedBot>, 1, 3.5},
    };
    // The rows are static, so references to them outlive the call.
    return rows;
}

} // namespace levels
