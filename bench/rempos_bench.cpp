// A whole attempt of level 14, played by the bot on the headless backend:
// how much faster than real time the game runs when nothing waits for the
// clock (the --headless program and the test suite both run this way).
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/SceneManager.h"
#include "support/GameDriver.h"
#include "support/bots/LevelOpener.h"
#include "support/bots/RemPosBot.h"

namespace {

void BM_RemPosWholeAttempt(benchmark::State& state) {
    double virtualSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        test::GameDriver::Options options;
        options.failOnMissingResource = false;
        test::GameDriver game(options);
        const auto wallStart = std::chrono::steady_clock::now();
        const double virtualStart = game.now();
        if (!test::openLevel(game, 14)) {
            state.SkipWithError("level 14 has no scene");
            return;
        }
        test::RemPosBot bot(game);
        if (!bot.playLevel()) {
            state.SkipWithError("the bot did not finish the level");
            return;
        }
        virtualSeconds += game.now() - virtualStart;
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    state.counters["virtual_s_per_wall_s"] = virtualSeconds / wallSeconds;
    state.counters["virtual_s_per_attempt"] = virtualSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RemPosWholeAttempt)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
