// The SDL renderer drawing the gallery with notes and coins laid on its tray, on SDL's
// software renderer into a 1280 x 720 surface (the headless screenshot path), against a bare
// clear-and-present of the same surface.
//
// Every measured frame moves one piece of the tray by a pixel, as a drag does, so the
// renderer's "nothing changed, nothing to draw" shortcut never applies: each iteration
// prepares the whole frame's commands, compares them with the last frame and draws again what
// changed (the software renderer keeps its picture, so only the region around the moved
// piece is cleared and drawn over).
//
// Each gallery benchmark runs with 10, 100 and 1,000 pieces on the tray (the argument).
// Goals (release build): the gallery frame at most twice the bare frame, and under 8 ms; a
// whole redraw under 8 ms, with 1,000 pieces too.
// BM_GalleryAgainstBare runs both in turn and reports their ratio as the counter "ratio".
// BM_GalleryWholeRedraw draws every frame whole, for comparison: the bare frame is a fill at
// memset speed, a whole redraw blends over a million picture pixels on top.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "art/SpriteLibrary.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/paint/RgbaImage.h"
#include "engine/scene/Find.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/UiRenderer.h"
#include "engine/ui/RectTransform.h"
#include "scenes/Gallery.h"
#include "scenes/GameAssets.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

namespace {

using namespace Engine;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr std::array<int, 15> VALUES{1,   2,    5,    10,   20,    50,    100,  200,
                                     500, 1000, 2000, 5000, 10000, 20000, 50000};

// A software renderer on a plain ARGB surface, as --headless uses.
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

// The real gallery scene, with `count` copies of the row pieces (the denominations in turn)
// laid over the tray in a grid of 10 columns, overlapping as a full tray does.
struct GalleryWithTray {
    explicit GalleryWithTray(int count) : count(count) {
        LogCapture quiet;  // the tray logs every change of its total
        // The gallery loads the stored language, and loading stores it: a folder of the
        // bench's own keeps the player's settings untouched.
        const auto folder = std::filesystem::temp_directory_path() / "eb_bench_render";
        std::filesystem::create_directories(folder);
        Engine::Files::SetDataDir(folder);
        Engine::SettingsStore::OpenShared(folder / "settings.json");
        Launch::RegisterScenes(assets, std::nullopt);
        if (!driver.LoadSceneNow(Launch::GALLERY_SCENE))
            return;
        driver.AdvanceFrame();
        auto* zone = FindFirstObjectOfType<Launch::GalleryDropZone>();
        if (zone == nullptr || !zone->content)
            return;
        std::vector<const SceneObject*> originals;
        for (int cents : VALUES) {
            const std::string id = Art::SpriteLibrary::MoneyId(cents);
            for (auto* piece : FindObjectsOfType<Launch::GalleryPiece>()) {
                if (piece->gameObject().Name() == id) {
                    originals.push_back(&piece->gameObject());
                    break;
                }
            }
        }
        if (originals.size() != VALUES.size())
            return;
        constexpr float trayWidth = 772.0f, trayHeight = 386.0f;
        const int rows = std::max(1, (count + 9) / 10);
        for (int i = 0; i < count; ++i) {
            SceneObject& copy =
                Instantiate(*originals[size_t(i) % originals.size()], zone->content.Get(), false);
            UI::RectTransform& rect = *UI::RectTransform::Of(copy);
            const Vector2 size = rect.SizeDelta();
            const int col = i % 10, row = i / 10;
            Launch::Kit::Place(rect, (trayWidth - size.x) * float(col) / 9.0f,
                               (trayHeight - size.y) * float(row) / float(std::max(1, rows - 1)),
                               size.x, size.y);
            zone->Add(*copy.GetComponent<Launch::GalleryPiece>());
            pieces.push_back(&rect);
        }
        driver.AdvanceFrame();
        ready = zone->Count() == count;
    }

    // Moves the first laid piece a pixel right or back, so the next frame differs.
    void Nudge() {
        UI::RectTransform& rect = *pieces.front();
        const Vector2 at = rect.AnchoredPosition();
        rect.SetAnchoredPosition({at.x + (odd ? -1.0f : 1.0f), at.y});
        odd = !odd;
    }

    int count;
    HeadlessDriver driver{HeadlessDriver::DEFAULT_STEP, WIDTH, HEIGHT};
    Launch::GameAssets assets;
    std::vector<UI::RectTransform*> pieces;
    bool ready = false;
    bool odd = false;
};

// One gallery at a time (a driver owns the whole world): built again for another count.
std::unique_ptr<GalleryWithTray>& KeptGallery() {
    static std::unique_ptr<GalleryWithTray> gallery;
    return gallery;
}

GalleryWithTray& Gallery(int count) {
    std::unique_ptr<GalleryWithTray>& gallery = KeptGallery();
    if (!gallery || gallery->count != count) {
        gallery.reset();
        gallery = std::make_unique<GalleryWithTray>(count);
        // The world the gallery lives in is a static made during the first build; a handler
        // registered after it runs before it is torn down, so the gallery goes first.
        static const bool registered = std::atexit([] { KeptGallery().reset(); }) == 0;
        (void)registered;
    }
    return *gallery;
}

// The gallery with the benchmark's count of pieces, or null with the benchmark skipped when
// it could not be built.
GalleryWithTray* ReadyGallery(benchmark::State& state) {
    GalleryWithTray& gallery = Gallery(int(state.range(0)));
    if (gallery.ready)
        return &gallery;
    state.SkipWithError("the gallery with its tray could not be built");
    return nullptr;
}

// One gallery frame as the headless path draws it: prepare, draw, present.
bool GalleryFrame(GalleryWithTray& gallery, UiRenderer& ui, SDL_Renderer* renderer) {
    gallery.Nudge();
    const bool changed = ui.Prepare();
    ui.Draw();
    SDL_RenderPresent(renderer);
    return changed;
}

void BareFrame(SDL_Renderer* renderer, int i) {
    SDL_SetRenderDrawColor(renderer, Uint8(30 + (i & 1)), 36, 48, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

struct GalleryRenderer {
    explicit GalleryRenderer(GalleryWithTray& gallery)
        : ui(target.renderer,
             [&gallery](std::string_view id) { return gallery.assets.Picture(id); }) {
        ui.SetBudgeted(false);
        ui.SetClearColor(Color::FromBytes(30, 36, 48));
        ui.InstallTextMeasure();
        // The first frame uploads every picture and lays out every label: not measured.
        ui.Prepare();
        ui.Draw();
        // RENDER_BENCH_SHOT=<file.png> keeps the picture, to see what is being measured.
        if (const char* shot = std::getenv("RENDER_BENCH_SHOT"); shot && *shot)
            SavePng(FromSurface(target.surface), shot);
    }
    SoftwareSurface target;
    UiRenderer ui;
};

void BM_GalleryFrame(benchmark::State& state) {
    GalleryWithTray* ready = ReadyGallery(state);
    if (ready == nullptr)
        return;
    GalleryWithTray& gallery = *ready;
    GalleryRenderer r(gallery);
    double pixels = 0.0;
    for (auto _ : state) {
        if (!GalleryFrame(gallery, r.ui, r.target.renderer)) {
            state.SkipWithError("a frame was not seen as changed");
            break;
        }
        pixels += double(r.ui.LastDraw().pixels);
    }
    state.counters["sprite_textures"] = double(r.ui.Sprites().TextureCount());
    state.counters["redrawn_pixels"] = pixels / double(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_GalleryFrame)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(100)->Arg(1000);

void BM_GalleryWholeRedraw(benchmark::State& state) {
    GalleryWithTray* ready = ReadyGallery(state);
    if (ready == nullptr)
        return;
    GalleryWithTray& gallery = *ready;
    GalleryRenderer r(gallery);
    r.ui.SetPartialRedraw(false);
    for (auto _ : state) GalleryFrame(gallery, r.ui, r.target.renderer);
}
BENCHMARK(BM_GalleryWholeRedraw)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(100)->Arg(1000);

// Building the frame's draw commands and comparing them with the last frame, without drawing:
// the part of every changed frame that does not depend on how much is drawn.
void BM_GalleryPrepare(benchmark::State& state) {
    GalleryWithTray* ready = ReadyGallery(state);
    if (ready == nullptr)
        return;
    GalleryWithTray& gallery = *ready;
    GalleryRenderer r(gallery);
    for (auto _ : state) {
        gallery.Nudge();
        benchmark::DoNotOptimize(r.ui.Prepare());
    }
}
BENCHMARK(BM_GalleryPrepare)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(100)->Arg(1000);

void BM_BareClearPresent(benchmark::State& state) {
    SoftwareSurface target;
    int i = 0;
    for (auto _ : state) BareFrame(target.renderer, i++);
}
BENCHMARK(BM_BareClearPresent)->Unit(benchmark::kMillisecond);

// Both frames in turn under the same conditions; the counters give each one's mean CPU time
// in milliseconds and their ratio (goals: ratio <= 2, gallery_ms < 8).
void BM_GalleryAgainstBare(benchmark::State& state) {
    GalleryWithTray* ready = ReadyGallery(state);
    if (ready == nullptr)
        return;
    GalleryWithTray& gallery = *ready;
    GalleryRenderer r(gallery);
    SoftwareSurface bare;
    // Thread CPU time, like the benchmarks' own CPU column: a loaded machine does not skew
    // the ratio.
    auto now = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    };
    double galleryTime = 0.0, bareTime = 0.0;
    int i = 0;
    for (auto _ : state) {
        const double t0 = now();
        GalleryFrame(gallery, r.ui, r.target.renderer);
        const double t1 = now();
        BareFrame(bare.renderer, i++);
        const double t2 = now();
        galleryTime += t1 - t0;
        bareTime += t2 - t1;
    }
    const double n = double(state.iterations());
    const double g = galleryTime / n;
    const double b = bareTime / n;
    state.counters["gallery_ms"] = g;
    state.counters["bare_ms"] = b;
    state.counters["ratio"] = b > 0 ? g / b : 0.0;
}
BENCHMARK(BM_GalleryAgainstBare)->Unit(benchmark::kMillisecond)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
