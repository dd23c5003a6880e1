// One frame of the engine with 10,000 actions running on 10,000 nodes.
#include "engine/Actions.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

#include <benchmark/benchmark.h>

namespace {

// Measures manager.step alone: the scene and its actions are built before the timed loop, and the
// loop keeps stepping that same scene.
void BM_OneFrameOf10000Actions(benchmark::State& state) {
    auto& manager = eng::SceneManager::instance();
    manager.reset();
    manager.setFrameSize(1136, 640);
    auto scene = eng::Scene::create();
    manager.runScene(scene);
    int calls = 0;
    for (int i = 0; i < 10000; ++i) {
        auto n = eng::Node::create();
        scene->addChild(n);
        // What the game runs most: moves, fades and delayed call-backs, repeated so they never end.
        eng::RefPtr<eng::Action> a;
        // The nodes are shared out in turn: 3334 move, 3333 fade and 3333 call back.
        switch (i % 3) {
        case 0:
            a = eng::Sequence::create({eng::MoveBy::create(1, {10, 0}), eng::MoveBy::create(1, {-10, 0})});
            break;
        case 1:
            a = eng::Sequence::create({eng::FadeTo::create(0.5, 0), eng::FadeTo::create(0.5, 255)});
            break;
        default:
            a = eng::Sequence::create(
                {eng::Delay::create(0.25), eng::CallBack::create([&calls] { ++calls; })});
            break;
        }
        n->runAction(eng::RepeatForever::create(a));
    }
    // A step is a sixtieth of a second, so the 0.25 second delay runs out about every 15 steps.
    for (auto _ : state)
        manager.step(1.0 / 60.0);
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * 10000);
    // The call-backs refer to the local calls, so the scene is let go before the function returns.
    scene = nullptr;
    manager.reset();
}
BENCHMARK(BM_OneFrameOf10000Actions)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
