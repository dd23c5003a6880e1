// One touch (began, then ended) handed to 1,000 targeted delegates.
#include "engine/TouchDispatcher.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Delegate : public eng::TouchDelegate {
  public:
    bool claims = false;
    int heard = 0;
    bool touchBegan(const eng::Touch&) override {
        ++heard;
        return claims;
    }
    void touchEnded(const eng::Touch&) override { ++heard; }
};

// Argument: 0 nobody claims the touch, 1 everybody does (none swallows).
void BM_OneTouchTo1000Delegates(benchmark::State& state) {
    auto& dispatcher = eng::TouchDispatcher::instance();
    // The dispatcher is one shared instance, so delegates left from an earlier run would be timed
    // too.
    dispatcher.removeAll();
    // Sized up front and never grown, since the dispatcher is handed pointers to the elements.
    std::vector<Delegate> delegates(1000);
    for (size_t i = 0; i < delegates.size(); ++i) {
        delegates[i].claims = state.range(0) != 0;
        // The second argument cycles from -3 to 3: delegates 0, 6 and 7 get -3, 3 and -3.
        dispatcher.add(&delegates[i], static_cast<int>(i % 7) - 3, false);
    }
    eng::Touch t{1, {100, 100}, {100, 100}, {100, 100}};
    for (auto _ : state) {
        dispatcher.began(t);
        dispatcher.ended(t);
    }
    benchmark::DoNotOptimize(delegates[0].heard);
    state.SetItemsProcessed(state.iterations() * 1000);
    // Must come before the vector goes, as the shared dispatcher outlives it.
    dispatcher.removeAll();
}
BENCHMARK(BM_OneTouchTo1000Delegates)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
