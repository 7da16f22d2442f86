// One frame of the engine loop with 2,000 components that each have an Update.
// Goal: under 100 microseconds per frame in a release build.
#include <benchmark/benchmark.h>

#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace {

struct Counter : Engine::Cloneable<Counter> {
    int ticks = 0;
    float angle = 0.0f;
    void Update() override {
        ++ticks;
        angle += 0.5f;
    }
};

void BM_FrameWith2000Updates(benchmark::State& state) {
    Engine::HeadlessDriver driver;
    const int count = static_cast<int>(state.range(0));
    // A realistic spread: 200 parents with 10 children each, one component per object.
    for (int p = 0; p < count / 10; ++p) {
        Engine::SceneObject& parent = Engine::CreateObject("parent");
        for (int c = 0; c < 10; ++c)
            Engine::CreateObject("child", &parent).AddComponent<Counter>();
    }
    driver.AdvanceFrame();  // Start runs once
    for (auto _ : state) {
        Engine::World::Tick(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWith2000Updates)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
