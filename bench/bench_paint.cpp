// Painting the game's pictures with the software painter, as the game does the first time a
// picture is asked for. The main menu's backdrop is on the path of every start (it is painted
// while the title card waits) and brings four notes and six coins with it; the other rows
// show where the time of a picture goes: one note, one coin, the fills the backdrops are
// made of, over a whole 1280 x 720 picture.
//
// Every iteration paints with a new sprite library, so nothing painted before is reused (the
// fonts stay open: the game opens them once per run too).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "art/SpriteLibrary.h"
#include "engine/paint/Fill.h"
#include "engine/paint/Painter.h"
#include "engine/paint/RgbaImage.h"

namespace {

using namespace Engine;

void PaintSprite(benchmark::State& state, const std::string& id) {
    for (auto _ : state) {
        Art::SpriteLibrary library;
        benchmark::DoNotOptimize(library.Get(id));
    }
}

void BM_MenuBackdrop(benchmark::State& state) {
    PaintSprite(state, "bg_menu");
}
BENCHMARK(BM_MenuBackdrop)->Unit(benchmark::kMillisecond);

void BM_Note(benchmark::State& state) {
    PaintSprite(state, "money_5000");
}
BENCHMARK(BM_Note)->Unit(benchmark::kMillisecond);

void BM_Coin(benchmark::State& state) {
    PaintSprite(state, "money_200");
}
BENCHMARK(BM_Coin)->Unit(benchmark::kMillisecond);

void BM_Title(benchmark::State& state) {
    PaintSprite(state, "title_latin");
}
BENCHMARK(BM_Title)->Unit(benchmark::kMillisecond);

// Every picture of the library, one after the other (what the gallery and a whole game ask
// for in time).
void BM_EveryPicture(benchmark::State& state) {
    for (auto _ : state) {
        Art::SpriteLibrary library;
        for (const std::string& id : Art::SpriteLibrary::Ids())
            benchmark::DoNotOptimize(library.Get(id));
    }
}
BENCHMARK(BM_EveryPicture)->Unit(benchmark::kMillisecond);

// One fill over a whole screen-sized picture that already holds an opaque ground.
void PaintFill(benchmark::State& state, const Fill& fill) {
    RgbaImage image(1280, 720);
    Painter painter(image);
    painter.Clear(PaintColor::Hex(0x14365A));
    for (auto _ : state) {
        painter.FillRect({0, 0, 1280, 720}, fill);
        benchmark::DoNotOptimize(image.Pixels().data());
    }
}

void BM_FillSolidTranslucent(benchmark::State& state) {
    PaintFill(state, PaintColor::Hex(0xFFFFFF, 0.3f));
}
BENCHMARK(BM_FillSolidTranslucent)->Unit(benchmark::kMillisecond);

void BM_FillLinear(benchmark::State& state) {
    PaintFill(state, Fill::Linear({0, 0}, {1280, 720},
                                  {{0.0f, PaintColor::Hex(0x0F4C5C)},
                                   {0.55f, PaintColor::Hex(0x14365A)},
                                   {1.0f, PaintColor::Hex(0x1B1F4B)}}));
}
BENCHMARK(BM_FillLinear)->Unit(benchmark::kMillisecond);

void BM_FillRadial(benchmark::State& state) {
    PaintFill(state, Fill::Radial({640, 360}, 800,
                                  {{0.0f, PaintColor{0, 0, 0, 0}},
                                   {0.6f, PaintColor{0, 0, 0, 0}},
                                   {1.0f, PaintColor{0, 0, 0, 0.35f}}}));
}
BENCHMARK(BM_FillRadial)->Unit(benchmark::kMillisecond);

void BM_FillWaves(benchmark::State& state) {
    PaintFill(state, Fill::Waves(26, 12, 420, 1.2f, 0.35f, PaintColor::Hex(0xFFFFFF, 0.05f)));
}
BENCHMARK(BM_FillWaves)->Unit(benchmark::kMillisecond);

void BM_DrawImageTurned(benchmark::State& state) {
    Art::SpriteLibrary library;
    const RgbaImage* note = library.Get("money_5000");
    RgbaImage image(1280, 720);
    Painter painter(image);
    painter.Clear(PaintColor::Hex(0x14365A));
    for (auto _ : state) {
        painter.DrawImageTransformed(*note, {640, 360}, 0.55f, -0.35f, 0.85f);
        benchmark::DoNotOptimize(image.Pixels().data());
    }
}
BENCHMARK(BM_DrawImageTurned)->Unit(benchmark::kMillisecond);

}  // namespace
