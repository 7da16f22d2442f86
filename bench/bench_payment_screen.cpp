// One frame of the game's payment screen at the door, with notes and coins laid out in the
// wallet, as the real game scene builds it: the frame's update (every component, the screen's
// layout, the raycast-free idle frame) and its software drawing at 1280x720 are measured
// apart. Each runs with 10, 100 and 1,000 pieces (the argument; 80 is a full month's wallet).
// Goals in a release build: update under 0.5 ms, a whole picture under 8 ms, and a frame in
// which one piece moves (the software renderer then draws again only around it) within twice
// a bare clear-and-present of the same surface, with 1,000 pieces too.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/AppSettings.h"
#include "cash/MoneyPiece.h"
#include "cash/Wallet.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/paint/RgbaImage.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/World.h"
#include "engine/sdl/UiRenderer.h"
#include "engine/ui/RectTransform.h"
#include "money/EuroDenominations.h"
#include "payment_events/EventLibrary.h"
#include "payment_flow/PaymentEventManager.h"
#include "player/Player.h"
#include "popup/PopupManager.h"
#include "scenes/GameAssets.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

// The game scene with the payment screen open and `pieces` notes and coins laid out in the
// wallet.
struct PaymentScreen {
    explicit PaymentScreen(int pieces) : driver(1.0f / 60.0f, WIDTH, HEIGHT), pieces(pieces) {
        const auto folder = std::filesystem::temp_directory_path() / "eb_bench_payment_screen";
        std::filesystem::create_directories(folder);
        Engine::Files::SetDataDir(folder);
        Engine::SettingsStore::OpenShared(folder / "settings.json");
        Engine::Resources::SetRoot(EB_ASSETS_DIR);
        Engine::Random::Seed(1);
        Launch::RegisterScenes(assets, Corvex::Settings::AppSettings::LoadFromResources());
        driver.LoadSceneNow(Launch::GAME_SCENE);
        driver.AdvanceSeconds(1.0);

        // As many of each of the 15 denominations, the cents taking what is left over.
        auto cash = std::make_shared<Money::MoneyBreakdown>(0);
        const auto& all = Money::EuroDenominations::All();
        const int each = pieces / int(all.size());
        for (const auto& d : all) {
            if (each > 0)
                cash->AddDenomination(d, each);
        }
        if (pieces > each * int(all.size()))
            cash->AddDenomination(all.back(), pieces - each * int(all.size()));
        Player::ChangeMoneyBreakdown(cash);

        auto* payments = PaymentEvents::PaymentEventManager::Instance();
        payments->StartEvent(PaymentEvents::Event_Library::LoadFromResources().GetEventByType(
            PaymentEvents::Type::PAY_WATER));
        driver.AdvanceUntil(
            [payments] {
                return payments->CurrentPhase() == PaymentEvents::PaymentEventManager::Phase::Open;
            },
            60 * 30);
        Popup::PopupManager::ClosePopups();
        driver.AdvanceSeconds(1.5);
        laidOut = static_cast<int>(Money::Wallet::Instance()->MoneyInWallet().size());
    }
    ~PaymentScreen() { Engine::World::Reset(); }

    Engine::HeadlessDriver driver;
    Launch::GameAssets assets;
    int pieces = 0;
    int laidOut = 0;
};

// A software renderer on a plain ARGB surface, as the headless screenshots use.
struct SoftwareSurface {
    SoftwareSurface() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~SoftwareSurface() {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// The screen's renderer with every picture and label made (as the game makes them before it
// shows them) and a first whole picture drawn.
struct ScreenRenderer {
    explicit ScreenRenderer(PaymentScreen& screen)
        : ui(target.renderer,
             [&screen](std::string_view id) { return screen.assets.Picture(id); }) {
        ui.InstallTextMeasure();
        ui.SetBudgeted(false);
        ui.Prepare();
        ui.Draw();
        // PAYMENT_BENCH_SHOT=<file.png> keeps the picture, to see what is being measured.
        if (const char* shot = std::getenv("PAYMENT_BENCH_SHOT"); shot && *shot)
            Engine::SavePng(Engine::FromSurface(target.surface), shot);
    }
    SoftwareSurface target;
    Engine::UiRenderer ui;
};

// The screen, or null with the benchmark skipped when the wallet does not hold the pieces.
std::unique_ptr<PaymentScreen> ReadyScreen(benchmark::State& state) {
    auto screen = std::make_unique<PaymentScreen>(int(state.range(0)));
    if (screen->laidOut == screen->pieces)
        return screen;
    state.SkipWithError("the wallet does not hold the pieces asked for");
    return nullptr;
}

// Moves the bottom piece of the first slot two pixels to the right or back, as a drag does.
struct Nudger {
    Engine::UI::RectTransform& rect = *Engine::UI::RectTransform::Of(
        Money::Wallet::Instance()->MoneyInWallet().front()->gameObject());
    bool back = false;
    void operator()() {
        const Engine::Vector2 at = rect.AnchoredPosition();
        rect.SetAnchoredPosition({at.x + (back ? -2.0f : 2.0f), at.y});
        back = !back;
    }
};

double ThreadMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void BM_PaymentScreenUpdate(benchmark::State& state) {
    auto screen = ReadyScreen(state);
    if (!screen)
        return;
    for (auto _ : state) screen->driver.AdvanceFrame();
    state.counters["pieces"] = screen->laidOut;
}
BENCHMARK(BM_PaymentScreenUpdate)
    ->Unit(benchmark::kMicrosecond)
    ->Arg(10)
    ->Arg(80)
    ->Arg(100)
    ->Arg(1000);

// A whole picture each time: what a renderer that does not keep its picture (or the screen
// appearing) costs.
void BM_PaymentScreenDraw(benchmark::State& state) {
    auto screen = ReadyScreen(state);
    if (!screen)
        return;
    ScreenRenderer r(*screen);
    for (auto _ : state) {
        r.ui.Invalidate();
        r.ui.Prepare();
        r.ui.Draw();
    }
    state.counters["pieces"] = screen->laidOut;
}
BENCHMARK(BM_PaymentScreenDraw)
    ->Unit(benchmark::kMillisecond)
    ->Arg(10)
    ->Arg(80)
    ->Arg(100)
    ->Arg(1000);

void BM_PaymentScreenDrag(benchmark::State& state) {
    auto screen = ReadyScreen(state);
    if (!screen)
        return;
    ScreenRenderer r(*screen);
    Nudger nudge;
    double pixels = 0.0;
    for (auto _ : state) {
        nudge();
        r.ui.Prepare();
        r.ui.Draw();
        pixels += double(r.ui.LastDraw().pixels);
    }
    state.counters["redrawn_pixels"] =
        pixels / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_PaymentScreenDrag)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(100)->Arg(1000);

// The frame in which one piece moves and a bare clear-and-present of another surface, in turn
// under the same conditions, on the thread's CPU clock (a loaded machine does not skew the
// ratio). Counters: each one's mean in milliseconds and their ratio (goal: at most 2).
void BM_PaymentScreenDragAgainstBare(benchmark::State& state) {
    auto screen = ReadyScreen(state);
    if (!screen)
        return;
    ScreenRenderer r(*screen);
    SoftwareSurface bare;
    Nudger nudge;
    double frameTime = 0.0, bareTime = 0.0;
    int i = 0;
    for (auto _ : state) {
        const double t0 = ThreadMilliseconds();
        nudge();
        r.ui.Prepare();
        r.ui.Draw();
        SDL_RenderPresent(r.target.renderer);
        const double t1 = ThreadMilliseconds();
        SDL_SetRenderDrawColor(bare.renderer, Uint8(30 + (i++ & 1)), 36, 48, 255);
        SDL_RenderClear(bare.renderer);
        SDL_RenderPresent(bare.renderer);
        const double t2 = ThreadMilliseconds();
        frameTime += t1 - t0;
        bareTime += t2 - t1;
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["frame_ms"] = frameTime / n;
    state.counters["bare_ms"] = bareTime / n;
    state.counters["ratio"] = bareTime > 0.0 ? frameTime / bareTime : 0.0;
}
BENCHMARK(BM_PaymentScreenDragAgainstBare)
    ->Unit(benchmark::kMillisecond)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000);

}  // namespace
