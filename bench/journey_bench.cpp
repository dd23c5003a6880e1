// The whole twenty-level journey, headless, as the journey test plays it:
// how many virtual seconds of play pass per wall second, and the peak
// memory of the process. Not a Google Benchmark: one journey is a long,
// single measurement, repeated a few times.
//
//   build/bench/bench_journey_bench [repetitions]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/SceneManager.h"
#include "support/GameDriver.h"
#include "support/Journey.h"
#include "support/LevelContracts.h"
#include "support/TempDir.h"

namespace {

std::unique_ptr<test::LevelBot> botFor(int level, test::GameDriver& game) {
    for (const auto& row : levels::levelContracts())
        if (row.level == level)
            return row.makeBot(game);
    return nullptr;
}

double peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    double best = 0;
    for (int rep = 0; rep < repetitions; ++rep) {
        test::TempDir dir("journey-bench");
        test::GameDriver::Options o;
        o.dataDir = dir.str();
        test::GameDriver game(o);
        test::Journey journey(game, botFor);
        const auto start = std::chrono::steady_clock::now();
        const double virtualStart = game.now();
        if (!journey.startFresh(1) || !journey.playFrom(1, 20)) {
            std::fprintf(stderr, "journey failed: %s\n", journey.failure().c_str());
            return 1;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double played = game.now() - virtualStart;
        const double ratio = played / wall;
        best = std::max(best, ratio);
        std::printf("run %d: %.0f virtual s in %.2f wall s: %.0fx real time\n", rep + 1, played, wall, ratio);
    }
    std::printf("best: %.0fx real time; peak resident memory %.1f MB\n", best, peakResidentMb());
    return 0;
}
