// One question of the practice room's minigames, as the real practice scene asks it: the
// answers drawn and shuffled, the questionnaire's buttons labelled and coloured, and the
// amount's notes and coins laid out on the tray (the pool's pieces placed and activated).
// Counting an amount and working out change are measured apart; the goal is under 1 ms each
// in a release build. The pieces are warm after the first question: a question makes no new
// objects.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/AppSettings.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Find.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/World.h"
#include "minigames/CountAmountMinigame.h"
#include "minigames/CountChangeMinigame.h"
#include "scenes/GameAssets.h"
#include "scenes/PracticeRoom.h"
#include "scenes/Scenes.h"

namespace {

// The practice scene with a minigame's screen open.
struct PracticeRoom {
    PracticeRoom() : driver(1.0f / 60.0f, 1280, 720) {
        const auto folder = std::filesystem::temp_directory_path() / "eb_bench_minigames";
        std::filesystem::create_directories(folder);
        Engine::Files::SetDataDir(folder);
        Engine::SettingsStore::OpenShared(folder / "settings.json");
        Engine::Resources::SetRoot(EB_ASSETS_DIR);
        Engine::Random::Seed(1);
        Launch::RegisterScenes(assets, Corvex::Settings::AppSettings::LoadFromResources());
        driver.LoadSceneNow(Launch::PRACTICE_SCENE);
        driver.AdvanceSeconds(1.0);
    }
    ~PracticeRoom() { Engine::World::Reset(); }

    template <typename G>
    G& Open() {
        G& game = *Engine::FindFirstObjectOfType<G>();
        game.StartGame();
        driver.AdvanceSeconds(1.5);
        return game;
    }

    Engine::HeadlessDriver driver;
    Launch::GameAssets assets;
};

void BM_CountAmountQuestion(benchmark::State& state) {
    PracticeRoom room;
    auto& game = room.Open<CountAmountMinigame>();
    for (auto _ : state) {
        game.CreateQuestion();
        benchmark::DoNotOptimize(game.AmountInEuro());
    }
}
BENCHMARK(BM_CountAmountQuestion)->Unit(benchmark::kMicrosecond);

void BM_CountChangeQuestion(benchmark::State& state) {
    PracticeRoom room;
    auto& game = room.Open<CountChangeMinigame>();
    for (auto _ : state) {
        game.StartQuestion();
        benchmark::DoNotOptimize(game.CorrectChangeInEuro());
    }
}
BENCHMARK(BM_CountChangeQuestion)->Unit(benchmark::kMicrosecond);

}  // namespace
