// One frame of the game's payment screen at the door, with 80 notes and coins laid out in the
// wallet, as the real game scene builds it: the frame's update (every component, the screen's
// layout, the raycast-free idle frame) and its software drawing at 1280x720 are measured
// apart. Goals in a release build: update under 0.5 ms, drawing under 8 ms. The drawing is
// measured whole (the screen appearing) and while one piece is dragged (the software
// renderer then draws again only around the piece).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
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
constexpr int PIECES = 80;

// The game scene with the payment screen open and the cash laid out in the wallet.
struct PaymentScreen {
    PaymentScreen() : driver(1.0f / 60.0f, WIDTH, HEIGHT) {
        const auto folder = std::filesystem::temp_directory_path() / "eb_bench_payment_screen";
        std::filesystem::create_directories(folder);
        Engine::Files::SetDataDir(folder);
        Engine::SettingsStore::OpenShared(folder / "settings.json");
        Engine::Resources::SetRoot(EB_ASSETS_DIR);
        Engine::Random::Seed(1);
        Launch::RegisterScenes(assets, Corvex::Settings::AppSettings::LoadFromResources());
        driver.LoadSceneNow(Launch::GAME_SCENE);
        driver.AdvanceSeconds(1.0);

        // 80 pieces: five of each of the 15 denominations, and five more cents.
        auto cash = std::make_shared<Money::MoneyBreakdown>(0);
        for (const auto& d : Money::EuroDenominations::All()) cash->AddDenomination(d, 5);
        cash->AddDenomination(Money::EuroDenominations::All().back(), PIECES - 75);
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
    int laidOut = 0;
};

void BM_PaymentScreenUpdate(benchmark::State& state) {
    PaymentScreen screen;
    if (screen.laidOut != PIECES) {
        state.SkipWithError("the wallet does not hold the 80 pieces");
        return;
    }
    for (auto _ : state) screen.driver.AdvanceFrame();
    state.counters["pieces"] = screen.laidOut;
}
BENCHMARK(BM_PaymentScreenUpdate)->Unit(benchmark::kMicrosecond);

void BM_PaymentScreenDraw(benchmark::State& state) {
    PaymentScreen screen;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        Engine::UiRenderer ui(renderer,
                              [&screen](std::string_view id) { return screen.assets.Picture(id); });
        ui.InstallTextMeasure();
        ui.SetBudgeted(false);
        ui.Prepare();  // pictures and texts made once, as the game does before it shows them
        ui.Draw();
        for (auto _ : state) {
            // A whole picture each time: the game redraws every frame something moves.
            ui.Invalidate();
            ui.Prepare();
            ui.Draw();
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    state.counters["pieces"] = screen.laidOut;
}
BENCHMARK(BM_PaymentScreenDraw)->Unit(benchmark::kMillisecond);

void BM_PaymentScreenDrag(benchmark::State& state) {
    PaymentScreen screen;
    if (screen.laidOut != PIECES) {
        state.SkipWithError("the wallet does not hold the 80 pieces");
        return;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    double pixels = 0.0;
    {
        Engine::UiRenderer ui(renderer,
                              [&screen](std::string_view id) { return screen.assets.Picture(id); });
        ui.InstallTextMeasure();
        ui.SetBudgeted(false);
        ui.Prepare();
        ui.Draw();
        auto& rect = *Engine::UI::RectTransform::Of(
            Money::Wallet::Instance()->MoneyInWallet().front()->gameObject());
        bool back = false;
        for (auto _ : state) {
            const Engine::Vector2 at = rect.AnchoredPosition();
            rect.SetAnchoredPosition({at.x + (back ? -2.0f : 2.0f), at.y + 1.0f});
            back = !back;
            ui.Prepare();
            ui.Draw();
            pixels += double(ui.LastDraw().pixels);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    state.counters["redrawn_pixels"] =
        pixels / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_PaymentScreenDrag)->Unit(benchmark::kMillisecond);

}  // namespace
