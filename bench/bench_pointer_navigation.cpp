// One keyboard navigation step (scan, visibility filter, selection, pointer move) on a screen
// of 500 buttons with labels, laid out in a grid on an overlay canvas, with a panel covering
// part of them; and the parts of the step on their own.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "pointer_navigation/PointerNavigationController.h"
#include "pointer_navigation/PointerNavigationKit.h"
#include "pointer_navigation/PointerNavigationScanner.h"
#include "pointer_navigation/PointerNavigationSelector.h"
#include "pointer_navigation/PointerNavigationVisibilityFilter.h"

namespace {

using namespace Engine;
using namespace Engine::UI;
using namespace Valdrin::PointerNavigation;

// With the 75 by 52 spacing used below, button positions run from -900 to 900 across and from -500
// to 488 down the rows. The 64 by 40 buttons keep gaps of 11 and 12, so they never overlap each
// other.
constexpr int COLUMNS = 25;
constexpr int ROWS = 20;  // 500 buttons

// Each benchmark builds its own screen before its loop, so construction is not timed.
struct Screen500 {
    // Declared first so that it exists before the constructor body creates any objects, and is
    // destroyed after the other members.
    HeadlessDriver driver;
    EventSystem* events = nullptr;

    Screen500() {
        events = &CreateObject("EventSystem").AddComponent<EventSystem>();
        RectTransform& root = CreateUIObject("Canvas");
        root.gameObject().AddComponent<Canvas>();
        for (int r = 0; r < ROWS; ++r)
            for (int c = 0; c < COLUMNS; ++c) {
                RectTransform& b = CreateUIObject("Button", &root.gameObject());
                b.SetSizeDelta({64, 40});
                b.SetAnchoredPosition({-900.0f + 75.0f * c, -500.0f + 52.0f * r});
                b.gameObject().AddComponent<Image>();
                b.gameObject().AddComponent<Button>();
                RectTransform& label = CreateUIObject("Label", &b.gameObject());
                StretchOver(label);
                label.gameObject().AddComponent<Text>().text = "OK";
            }
        // A panel over a corner: the buttons under it are filtered out.
        RectTransform& panel = CreateUIObject("Panel", &root.gameObject());
        panel.SetSizeDelta({400, 300});
        panel.SetAnchoredPosition({600, 300});
        panel.gameObject().AddComponent<Image>();
        driver.AdvanceFrame();
    }
};

void BM_NavigationStep500Targets(benchmark::State& state) {
    Screen500 screen;
    // Class-wide state outlives a single run, and the library may call this function several
    // times, so it is cleared before building and again at the end.
    PointerNavigationController::ResetClassState();
    PointerNavigationController& controller = BuildPointerNavigation(Scenes::Active());
    screen.driver.PressKey(Key::K);
    screen.driver.AdvanceFrame();
    const PointerNavigationDirection directions[] = {
        PointerNavigationDirection::Right, PointerNavigationDirection::Down,
        PointerNavigationDirection::Left, PointerNavigationDirection::Up};
    int i = 0;
    for (auto _ : state) {
        // Seven steps go in each direction before turning: i 0 to 6 is Right, 7 to 13 Down, 14 to
        // 20 Left, 21 to 27 Up, then Right again. The loop keeps the selection moving instead of
        // pushing against one edge.
        controller.Navigate(directions[(i++ / 7) % 4]);
        benchmark::DoNotOptimize(controller.CurrentTarget().Identity());
    }
    // Without a target the loop would have timed steps that select nothing, so the result is
    // reported as an error.
    if (!controller.HasCurrentTarget())
        state.SkipWithError("no target");
    PointerNavigationController::ResetClassState();
}
BENCHMARK(BM_NavigationStep500Targets)->Unit(benchmark::kMicrosecond);

void BM_Scan500Targets(benchmark::State& state) {
    Screen500 screen;
    PointerNavigationScanner scanner;
    for (auto _ : state) benchmark::DoNotOptimize(scanner.Scan().size());
}
BENCHMARK(BM_Scan500Targets)->Unit(benchmark::kMicrosecond);

void BM_Filter500Targets(benchmark::State& state) {
    Screen500 screen;
    PointerNavigationScanner scanner;
    PointerNavigationVisibilityFilter filter({screen.events});
    size_t kept = 0;
    for (auto _ : state) {
        // Filter shrinks the scanner's list in place, so every iteration needs a fresh scan. The
        // time therefore includes the scan; compare it with BM_Scan500Targets.
        auto& targets = scanner.Scan();
        filter.Filter(targets);
        kept = targets.size();
    }
    state.counters["visible"] = static_cast<double>(kept);
}
BENCHMARK(BM_Filter500Targets)->Unit(benchmark::kMicrosecond);

void BM_Select500Targets(benchmark::State& state) {
    Screen500 screen;
    PointerNavigationScanner scanner;
    // Scanned once, outside the timing, and not filtered, so buttons under the panel are
    // candidates too. The request points at this list, so the scanner must outlive the loop.
    auto& targets = scanner.Scan();
    PointerNavigationSelector selector;
    PointerNavigationSelectionRequest request;
    request.Targets = &targets;
    // Starts from the middle of the list, index 250 of 500; the list must not be empty.
    request.CurrentTarget = targets[targets.size() / 2];
    request.HasCurrentTarget = true;
    request.Direction = PointerNavigationDirection::Right;
    for (auto _ : state) benchmark::DoNotOptimize(selector.Select(request).HasTarget);
}
BENCHMARK(BM_Select500Targets)->Unit(benchmark::kMicrosecond);

}  // namespace
