// What a record write costs: each one is its own durable transaction.
#include "engine/store/SqliteStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

void BM_SqliteStore1000Writes(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zintara-store-bench-" + std::to_string(getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    {
        auto store = eng::SqliteStore::open(dir.string());
        if (!store->isPersistent())
            state.SkipWithError("record could not be created");
        // The game's writes: a handful of keys, written over and over.
        std::string keys[20];
        for (int k = 0; k < 20; ++k)
            keys[k] = "levels" + std::to_string(k + 1) + "-stars-count";
        for (auto _ : state) {
            for (int i = 0; i < 1000; ++i)
                store->setInt(keys[i % 20], i);
        }
        state.SetItemsProcessed(state.iterations() * 1000);
    }
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_SqliteStore1000Writes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
