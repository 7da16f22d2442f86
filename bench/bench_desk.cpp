// The game room's frame at the calendar, as the real game scene builds it, on SDL's software
// renderer at 1280x720: with the tablet showing the room live through its security camera,
// and the same room with the tablet taken away. Each frame advances the world by 1/60 s; the
// frame is the world's update, the preparation of the commands and the drawing of what
// changed. Argument 0: the room as the game has it, the wall clock's second hand jumping once
// a second (the camera sees the clock, so its picture changes once a second). Argument 1: the
// second hand sweeping, so that something in the camera's view moves in every frame and the
// picture is drawn again at every look (15 a second): the tablet's worst case.
//
// Goal (release build): the frame with the tablet within 1.5 times the frame without it.
// BM_RoomWithTabletAgainstWithout runs both rooms in turn and reports "ratio".
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/AppSettings.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Find.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/World.h"
#include "engine/sdl/CameraPictures.h"
#include "engine/sdl/UiRenderer.h"
#include "props/SmallBehaviours.h"
#include "props/Tablet.h"
#include "scenes/GameAssets.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "screen_flow/CameraMovementManager.h"

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

struct Room {
    explicit Room(bool sweepingClock) : driver(1.0f / 60.0f, WIDTH, HEIGHT) {
        Engine::LogCapture quiet;
        const auto folder = std::filesystem::temp_directory_path() / "eb_bench_desk";
        std::filesystem::create_directories(folder);
        Engine::Files::SetDataDir(folder);
        Engine::SettingsStore::OpenShared(folder / "settings.json");
        Engine::Resources::SetRoot(EB_ASSETS_DIR);
        Engine::Random::Seed(1);
        Launch::RegisterScenes(assets, Corvex::Settings::AppSettings::LoadFromResources());
        driver.LoadSceneNow(Launch::GAME_SCENE);
        // The month's first message is up, the camera at rest before the calendar.
        driver.AdvanceUntil(
            [] {
                auto* moves =
                    Engine::FindFirstObjectOfType<Valdrin::General::CameraMovementManager>();
                return moves != nullptr && !moves->IsMoving();
            },
            60 * 20);
        // The popup has grown in and the panels have slid in: only the clock moves now.
        driver.AdvanceSeconds(6.0);
        surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ui = std::make_unique<Engine::UiRenderer>(
            renderer, [this](std::string_view id) { return assets.Picture(id); });
        ui->InstallTextMeasure();
        ui->SetBudgeted(false);
        tablet = Engine::FindFirstObjectOfType<TabletDisplayController>();
        if (sweepingClock)
            for (auto* rotator : Engine::FindObjectsOfType<ObjectRotator>())
                rotator->stepSeconds = 0.0f;
        Frame();
    }
    ~Room() {
        ui.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        Engine::World::Reset();
    }
    // Takes the tablet and its camera out of the room, or puts them back.
    void ShowTablet(bool shown) {
        if (tablet == nullptr)
            return;
        tablet->gameObject().SetActive(shown);
        for (auto* hookup : Engine::FindObjectsOfType<FreebieCameraHookupScript>(true))
            hookup->gameObject().SetActive(shown);
        Frame();
    }
    void Frame() {
        driver.AdvanceFrame();
        ui->Prepare();
        ui->Draw();
    }

    Engine::HeadlessDriver driver;
    Launch::GameAssets assets;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Engine::UiRenderer> ui;
    TabletDisplayController* tablet = nullptr;
};

void RoomFrames(benchmark::State& state, bool withTablet) {
    Room room(state.range(0) != 0);
    if (room.tablet == nullptr) {
        state.SkipWithError("the room has no tablet");
        return;
    }
    room.ShowTablet(withTablet);
    for (auto _ : state) room.Frame();
}

void BM_RoomWithTablet(benchmark::State& state) {
    RoomFrames(state, true);
}
BENCHMARK(BM_RoomWithTablet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RoomWithoutTablet(benchmark::State& state) {
    RoomFrames(state, false);
}
BENCHMARK(BM_RoomWithoutTablet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A second of frames with the tablet, then a second without, in turn; the first few frames
// after the tablet comes or goes (its canvases made again) are not counted.
void BM_RoomWithTabletAgainstWithout(benchmark::State& state) {
    Room room(state.range(0) != 0);
    if (room.tablet == nullptr) {
        state.SkipWithError("the room has no tablet");
        return;
    }
    using Clock = std::chrono::steady_clock;
    constexpr int FRAMES = 60, SETTLE = 4;
    double with = 0, without = 0;
    for (auto _ : state) {
        room.ShowTablet(true);
        for (int i = 0; i < SETTLE; ++i) room.Frame();
        auto t0 = Clock::now();
        for (int i = 0; i < FRAMES; ++i) room.Frame();
        with += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        room.ShowTablet(false);
        for (int i = 0; i < SETTLE; ++i) room.Frame();
        t0 = Clock::now();
        for (int i = 0; i < FRAMES; ++i) room.Frame();
        without += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    const double frames = double(state.iterations()) * FRAMES;
    state.counters["with_ms"] = with / frames;
    state.counters["without_ms"] = without / frames;
    state.counters["ratio"] = with / without;
}
BENCHMARK(BM_RoomWithTabletAgainstWithout)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The tablet in the room with its camera switched off (F12): the picture stands still.
void BM_RoomWithTabletStill(benchmark::State& state) {
    Room room(true);
    room.ShowTablet(true);
    for (auto* camera : Engine::FindObjectsOfType<Engine::Camera>())
        if (camera->targetTexture)
            camera->SetEnabled(false);
    room.Frame();
    for (auto _ : state) room.Frame();
}
BENCHMARK(BM_RoomWithTabletStill)->Unit(benchmark::kMillisecond);

// One frame in its parts (ms): the world's update, the preparation, the drawing; and the
// pixels drawn again. Arguments: with the tablet, the second hand sweeping.
void BM_RoomParts(benchmark::State& state) {
    Room room(state.range(1) != 0);
    room.ShowTablet(state.range(0) != 0);
    using Clock = std::chrono::steady_clock;
    double adv = 0, prep = 0, draw = 0, lookPrep = 0, lookDraw = 0;
    int looks = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        room.driver.AdvanceFrame();
        auto t1 = Clock::now();
        room.ui->Prepare();
        auto t2 = Clock::now();
        room.ui->Draw();
        auto t3 = Clock::now();
        adv += std::chrono::duration<double, std::milli>(t1 - t0).count();
        prep += std::chrono::duration<double, std::milli>(t2 - t1).count();
        draw += std::chrono::duration<double, std::milli>(t3 - t2).count();
        if (room.ui->Pictures() != nullptr && room.ui->Pictures()->LastDrawnCount() > 0) {
            ++looks;
            lookPrep += std::chrono::duration<double, std::milli>(t2 - t1).count();
            lookDraw += std::chrono::duration<double, std::milli>(t3 - t2).count();
        }
    }
    const double n = double(state.iterations());
    state.counters["advance"] = adv / n;
    state.counters["prepare"] = prep / n;
    state.counters["draw"] = draw / n;
    // The frames in which the tablet's picture was drawn again, and how often that was.
    if (looks > 0) {
        state.counters["pictureFrames"] = double(looks) / n;
        state.counters["pictureFramePrepare"] = lookPrep / looks;
        state.counters["pictureFrameDraw"] = lookDraw / looks;
    }
    state.counters["drawnPixels"] = double(room.ui->LastDraw().pixels);
}
BENCHMARK(BM_RoomParts)->ArgPair(0, 1)->ArgPair(1, 1)->Unit(benchmark::kMillisecond);

}  // namespace
