// One raycast into a screen of 1,000 UI elements: panels of rows of images and labels on an
// overlay canvas, the shape of a busy game screen. The pointer lands where several elements
// overlap.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace Engine;
using namespace Engine::UI;

// 10 panels x 9 rows x (1 row image + 10 cells, every other with a label) plus panels
// themselves: 1,000 elements.
int BuildScreen(SceneObject& root) {
    int count = 0;
    for (int p = 0; p < 10; ++p) {
        RectTransform& panel = CreateUIObject("Panel " + std::to_string(p), &root);
        panel.SetSizeDelta({900, 900});
        panel.SetAnchoredPosition({static_cast<float>(p * 20 - 100), 0});
        panel.gameObject().AddComponent<Image>();
        panel.gameObject().AddComponent<CanvasGroup>();
        ++count;
        for (int r = 0; r < 9; ++r) {
            RectTransform& row = CreateUIObject("Row", &panel.gameObject());
            row.SetAnchors({0, 1}, {1, 1});
            row.SetPivot({0.5f, 1});
            row.SetSizeDelta({0, 100});
            row.SetAnchoredPosition({0, -100.0f * r});
            row.gameObject().AddComponent<Image>();
            ++count;
            for (int c = 0; c < 10 && count < 1000; ++c) {
                RectTransform& cell = CreateUIObject("Cell", &row.gameObject());
                cell.SetAnchors({0, 0.5f}, {0, 0.5f});
                cell.SetSizeDelta({80, 80});
                cell.SetAnchoredPosition({45.0f + 90.0f * c, 0});
                if (c % 2 == 0) {
                    cell.gameObject().AddComponent<Text>().text = "12 €";
                } else {
                    cell.gameObject().AddComponent<Image>().sprite = "coin_1";
                }
                ++count;
            }
        }
    }
    return count;
}

void BM_RaycastThousandElements(benchmark::State& state) {
    HeadlessDriver driver;
    RectTransform& canvas = CreateUIObject("Canvas");
    canvas.gameObject().AddComponent<Canvas>();
    int elements = BuildScreen(canvas.gameObject());
    driver.AdvanceFrame();
    std::vector<RaycastResult> results;
    Vector2 point{960 + 45, 540 + 300};
    for (auto _ : state) {
        Raycaster::RaycastAll(point, results);
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["elements"] = elements;
    state.counters["hits"] = static_cast<double>(results.size());
}
BENCHMARK(BM_RaycastThousandElements)->Unit(benchmark::kMicrosecond);

// For comparison: only visiting the same 1,000 objects, without any UI work.
int CountNodes(const SceneObject& o) {
    int n = 1;
    for (const auto& c : o.Children())
        if (c->ActiveSelf())
            n += CountNodes(*c);
    return n;
}

void BM_VisitThousandObjects(benchmark::State& state) {
    HeadlessDriver driver;
    RectTransform& canvas = CreateUIObject("Canvas");
    canvas.gameObject().AddComponent<Canvas>();
    BuildScreen(canvas.gameObject());
    for (auto _ : state) benchmark::DoNotOptimize(CountNodes(canvas.gameObject()));
}
BENCHMARK(BM_VisitThousandObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
