// A walk through every level, headless, as a player looks into each in
// turn: the level opened from the level menu, its first round started and
// played a little, the pause menu pulled down and Menu pressed, back to the
// level menu; all twenty levels, twice over. Prints how many virtual
// seconds pass per wall second and the CPU time of one level visit. Not a
// Google Benchmark: one walk is a long, single measurement, repeated.
//
//   build/bench/bench_walk_bench [repetitions]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "HostCalls.h"
#include "LevelFlow/DropMenu.h"
#include "Menus/LevelMenu.h"
#include "engine/SceneManager.h"
#include "support/GameDriver.h"
#include "support/LevelContracts.h"
#include "support/TempDir.h"
#include "support/bots/FrameMoves.h"
#include "support/bots/LevelOpener.h"

namespace {

constexpr int kPasses = 2;

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One visit: false, with why, when a step does not come.
bool visit(test::GameDriver& game, const levels::LevelContract& level, std::string& why) {
    if (!test::openLevel(game, level.level)) {
        why = "level " + std::to_string(level.level) + " did not open";
        return false;
    }
    auto bot = level.makeBot(game);
    if (!bot->start()) {
        why = "level " + std::to_string(level.level) + "'s round did not start";
        return false;
    }
    game.advance(level.pauseAt + 2);
    if (!test::pullPanelDown(game) || !test::pressPanelButton(game, DropMenu::kMenuButton)) {
        why = "level " + std::to_string(level.level) + "'s pause menu did not lead to Menu";
        return false;
    }
    if (!game.runUntil([] { return DropMenu::sharedInstance() == nullptr && LevelMenu::sharedInstance(); },
                       8)) {
        why = "the level menu did not come back after level " + std::to_string(level.level);
        return false;
    }
    game.advance(1);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    double best = 0, bestCpuPerVisit = 0;
    for (int rep = 0; rep < repetitions; ++rep) {
        test::TempDir dir("walk-bench");
        test::GameDriver::Options o;
        o.dataDir = dir.str();
        test::GameDriver game(o);
        // Every level open to the player, as after a whole journey.
        HostCalls::setLevelsCount(levels::levelContracts().back().level);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpuSeconds();
        const double virtualStart = game.now();
        int visits = 0;
        std::string why;
        for (int pass = 0; pass < kPasses; ++pass)
            for (const auto& level : levels::levelContracts()) {
                if (!visit(game, level, why)) {
                    std::fprintf(stderr, "the walk stopped: %s\n", why.c_str());
                    return 1;
                }
                ++visits;
            }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpuPerVisit = (cpuSeconds() - cpuStart) / visits * 1e3;
        const double played = game.now() - virtualStart;
        const double ratio = played / wall;
        if (ratio > best) {
            best = ratio;
            bestCpuPerVisit = cpuPerVisit;
        }
        std::printf(
            "run %d: %d visits, %.0f virtual s in %.2f wall s: %.0fx real time, %.1f ms of CPU a visit\n",
            rep + 1, visits, played, wall, ratio, cpuPerVisit);
    }
    std::printf("best: %.0fx real time (%.1f ms of CPU a visit)\n", best, bestCpuPerVisit);
    return 0;
}
