// One frame of a payment screen with notes and coins laid out in the wallet: the frame as
// it runs while the player looks (nothing moves), while a piece is dragged across the zone
// (a raycast under the pointer, the drag, the overlap test and highlight every frame), and
// the laying out itself (hide and show again from the warm pool). Each runs with 10, 100 and
// 1,000 pieces (the argument); goal: laying out 1,000 pieces under 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "cash/CashSceneKit.h"
#include "cash/MoneyDropZone.h"
#include "cash/MoneyPiece.h"
#include "cash/MoneyPieceManager.h"
#include "cash/Wallet.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "money/EuroDenominations.h"
#include "screen_flow/AudioManager.h"

namespace {

using namespace Engine;
using namespace Engine::UI;

const Money::MoneyDenomination& D(int cents) {
    for (const auto& d : Money::EuroDenominations::All())
        if (d.ValueInCents() == cents)
            return d;
    return Money::EuroDenominations::All().front();
}

// `pieces` notes and coins in the proportions of a full wallet of 80 (every denomination
// present from 15 pieces on; the €1 coins take what rounding leaves).
Money::MoneyBreakdown Pieces(int pieces) {
    Money::MoneyBreakdown b;
    const std::pair<int, int> counts[] = {{50000, 1}, {20000, 1}, {10000, 2}, {5000, 3}, {2000, 4},
                                          {1000, 5},  {500, 6},   {200, 8},   {50, 8},   {20, 8},
                                          {10, 8},    {5, 6},     {2, 5},     {1, 5},    {100, 10}};
    int left = pieces;
    for (auto [cents, count] : counts) {
        const int n = cents == 100 ? left : std::min(left, count * pieces / 80);
        if (n > 0)
            b.AddDenomination(D(cents), n);
        left -= n;
    }
    return b;
}

struct PaymentScreen {
    HeadlessDriver driver;
    Money::CashArea area;
    explicit PaymentScreen(int pieces) {
        CreateObject("EventSystem").AddComponent<EventSystem>();
        SceneObject& audioObject = CreateObject("Audio");
        audioObject.SetActive(false);
        auto library = std::make_shared<Valdrin::Audio::AudioLibrary>();
        auto pick = std::make_shared<AudioClip>();
        pick->name = "sfx_pick";
        library->Objects.push_back({Valdrin::Audio::AudioTag::PICK, pick});
        audioObject.AddComponent<Valdrin::Audio::AudioManager>().library = library;
        audioObject.SetActive(true);
        RectTransform& canvasRect = CreateUIObject("Canvas");
        Canvas& canvas = canvasRect.gameObject().AddComponent<Canvas>();
        canvas.scaleMode = ScaleMode::ScaleWithScreenSize;
        area = Money::BuildCashArea(canvas);
        area.manager->ShowMoney(
            Valdrin::General::ShowMoneyInfo(Valdrin::General::Position::WALLET, Pieces(pieces)));
        driver.AdvanceFrame();
    }
};

void BM_PaymentScreenFrameIdle(benchmark::State& state) {
    PaymentScreen screen(int(state.range(0)));
    for (auto _ : state) screen.driver.AdvanceFrame();
    state.counters["pieces"] = static_cast<double>(screen.area.wallet->MoneyInWallet().size());
}
BENCHMARK(BM_PaymentScreenFrameIdle)->Unit(benchmark::kMicrosecond)->Arg(10)->Arg(100)->Arg(1000);

void BM_PaymentScreenFrameWhileDragging(benchmark::State& state) {
    PaymentScreen screen(int(state.range(0)));
    // The top €1 coin is picked up and swept back and forth over the drop zone.
    Money::Wallet& wallet = *screen.area.wallet;
    RectTransform* slot = wallet.SlotOf(D(100));
    const SceneObject& coin = *slot->gameObject().Children().back();
    const Vector2 from = *UiDriver::ScreenCenter(coin);
    const Vector2 zone = *UiDriver::ScreenCenter(screen.area.dropZone->gameObject());
    screen.driver.PointerDown(from);
    screen.driver.AdvanceFrame();
    screen.driver.PointerMove(zone);
    screen.driver.AdvanceFrame();
    int frame = 0;
    for (auto _ : state) {
        const float dx = static_cast<float>(frame++ % 40 - 20) * 8.0f;
        screen.driver.PointerMove(zone + Vector2{dx, 0.0f});
        screen.driver.AdvanceFrame();
    }
    state.counters["dragging"] = coin.GetComponent<Money::MoneyPiece>()->IsDragging() ? 1.0 : 0.0;
}
BENCHMARK(BM_PaymentScreenFrameWhileDragging)
    ->Unit(benchmark::kMicrosecond)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000);

void BM_LayOutPiecesFromTheWarmPool(benchmark::State& state) {
    PaymentScreen screen(int(state.range(0)));
    const Valdrin::General::ShowMoneyInfo info(Valdrin::General::Position::WALLET,
                                               Pieces(int(state.range(0))));
    for (auto _ : state) screen.area.manager->ShowMoney(info);
    state.counters["pieces"] = static_cast<double>(screen.area.wallet->MoneyInWallet().size());
}
BENCHMARK(BM_LayOutPiecesFromTheWarmPool)
    ->Unit(benchmark::kMicrosecond)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000);

}  // namespace
