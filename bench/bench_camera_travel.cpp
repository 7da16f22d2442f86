// The camera's travel from the calendar to the door in the real game scene, drawn on SDL's
// software renderer into a 1280 x 720 surface (the path of every machine without a GPU).
//
// One iteration is the whole scripted travel (moveDuration seconds at 60 frames a second); each
// of its frames is timed on the thread's CPU clock: the world's tick, preparing the frame and
// drawing it. The counters give the median and the worst frame in milliseconds and the frames
// of one travel. Between iterations the camera is put back at the calendar and rests there
// (not measured), so every iteration starts from the room at rest as the game does.
//
// Goal (release build): every frame of the travel under 8 ms.
//
// BM_CameraTravelWhole draws each frame whole with every canvas painted afresh and laid through
// its projected grid: the slow reference the picture tests compare with, and how the renderer
// drew the travel before canvas pictures were kept.
//
// TRAVEL_BENCH_SLOW=1 lists every frame over 2 ms with the canvases painted in it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "app/AppSettings.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Find.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/Task.h"
#include "engine/scene/World.h"
#include "engine/sdl/UiRenderer.h"
#include "popup/PopupManager.h"
#include "scenes/GameAssets.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "screen_flow/CameraMovementManager.h"

namespace {

using Valdrin::General::CameraMovementManager;
using Valdrin::General::CameraPositionTag;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

double ThreadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct GameRoom {
    GameRoom() : driver(1.0f / 60.0f, WIDTH, HEIGHT) {
        const auto folder = std::filesystem::temp_directory_path() / "eb_bench_camera_travel";
        std::filesystem::create_directories(folder);
        Engine::Files::SetDataDir(folder);
        Engine::SettingsStore::OpenShared(folder / "settings.json");
        Engine::Resources::SetRoot(EB_ASSETS_DIR);
        Engine::Random::Seed(1);
        Launch::RegisterScenes(assets, Corvex::Settings::AppSettings::LoadFromResources());
        driver.LoadSceneNow(Launch::GAME_SCENE);
        driver.AdvanceSeconds(1.0);
        // The month's first popup is closed, as the player does before walking anywhere.
        Popup::PopupManager::ClosePopups();
        driver.AdvanceSeconds(1.0);
        moves = Engine::FindFirstObjectOfType<CameraMovementManager>();
        // The month opens with the camera on its way to the calendar.
        if (moves != nullptr)
            driver.AdvanceUntil([this] { return !moves->IsMoving(); }, 60 * 10);
        surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~GameRoom() {
        Engine::World::Reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    // Puts the camera back at the calendar and lets the room come to rest there.
    void BackToCalendar(Engine::UiRenderer& ui) {
        const auto calendar = moves->GetCameraPosition(CameraPositionTag::CALENDAR);
        moves->mainCamera->transform().SetPosition(calendar->Transform->transform().GetPosition());
        for (int i = 0; i < 30; ++i) Frame(ui);
    }

    void Frame(Engine::UiRenderer& ui) {
        driver.AdvanceFrame();
        if (ui.Prepare())
            ui.Draw();
    }

    // The travel to the door; the CPU time of each of its frames in milliseconds.
    std::vector<double> Travel(Engine::UiRenderer& ui) {
        std::vector<double> frames;
        if (std::getenv("TRAVEL_BENCH_SLOW"))
            std::fprintf(stderr, "travel\n");
        Engine::Tasks::Start(moves->MoveCameraToPositionAsync(CameraPositionTag::DOOR));
        while (moves->IsMoving()) {
            const double t0 = ThreadMs();
            Frame(ui);
            frames.push_back(ThreadMs() - t0);
            if (std::getenv("TRAVEL_BENCH_SLOW") && frames.back() > 2.0)
                std::fprintf(stderr, "frame %zu: %.2f ms, %d canvases painted\n", frames.size(),
                             frames.back(), ui.CanvasesPainted());
        }
        if (std::getenv("TRAVEL_BENCH_SLOW"))
            std::fprintf(stderr, "%zu frames\n", frames.size());
        return frames;
    }

    Engine::HeadlessDriver driver;
    Launch::GameAssets assets;
    CameraMovementManager* moves = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

void RunTravel(benchmark::State& state, bool whole) {
    GameRoom room;
    if (room.moves == nullptr || room.renderer == nullptr) {
        state.SkipWithError("the game scene could not be built");
        return;
    }
    std::vector<double> all;
    double frames = 0;
    {
        Engine::UiRenderer ui(room.renderer,
                              [&room](std::string_view id) { return room.assets.Sprite(id); });
        ui.InstallTextMeasure();
        ui.SetBudgeted(false);
        if (whole)
            ui.SetPartialRedraw(false);
        // One travel there and back first: every picture and label is made once, as the game
        // has done by the time the player first walks to the door.
        room.BackToCalendar(ui);
        room.Travel(ui);
        for (auto _ : state) {
            state.PauseTiming();
            room.BackToCalendar(ui);
            state.ResumeTiming();
            if (whole) {
                // Every canvas painted afresh, every frame.
                ui.SetCanvasCache(false);
            }
            const std::vector<double> t = room.Travel(ui);
            all.insert(all.end(), t.begin(), t.end());
            frames = double(t.size());
        }
    }
    if (all.empty())
        return;
    std::sort(all.begin(), all.end());
    state.counters["frames"] = frames;
    state.counters["median_ms"] = all[all.size() / 2];
    state.counters["p95_ms"] = all[all.size() * 95 / 100];
    state.counters["worst_ms"] = all.back();
}

void BM_CameraTravel(benchmark::State& state) {
    RunTravel(state, false);
}
BENCHMARK(BM_CameraTravel)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CameraTravelWhole(benchmark::State& state) {
    RunTravel(state, true);
}
BENCHMARK(BM_CameraTravelWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
