// Making a backdrop's texture from its packed bytes, as the camera travel does when a place
// comes into view: the laptop's backdrop (1280 x 720) packed as the game keeps it, unpacked
// straight into a texture of SDL's software renderer (BM_UploadPacked), or only its rows
// (BM_UnpackRows: the inflating and the differences undone, no texture), at full size and
// halved once.
//
// Goal (release build): a backdrop's texture well under the 8 ms a travel frame may take.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <optional>

#include "engine/core/Resources.h"
#include "engine/paint/PackedImage.h"
#include "engine/sdl/PackedUpload.h"
#include "scenes/GameAssets.h"

namespace {

const Engine::PackedImage& Backdrop() {
    static std::optional<Engine::PackedImage> packed = [] {
        Engine::Resources::SetRoot(EB_ASSETS_DIR);
        Launch::GameAssets assets;
        return Engine::PackedImage::Pack(*assets.Picture("bg_laptop"));
    }();
    return *packed;
}

void BM_UploadPacked(benchmark::State& state) {
    const Engine::PackedImage& packed = Backdrop();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    for (auto _ : state) {
        Engine::PixelRect core;
        SDL_Texture* texture = Engine::UploadPacked(renderer, packed, int(state.range(0)), core);
        benchmark::DoNotOptimize(texture);
        SDL_DestroyTexture(texture);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_UploadPacked)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_UnpackRows(benchmark::State& state) {
    const Engine::PackedImage& packed = Backdrop();
    for (auto _ : state) {
        unsigned sum = 0;
        packed.UnpackRows(32, [&](int, int, const uint8_t* px) { sum += px[0]; });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_UnpackRows)->Unit(benchmark::kMillisecond);

void BM_PackedSize(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Backdrop().PackedBytes());
    state.counters["packed_kb"] = double(Backdrop().PackedBytes()) / 1024.0;
}
BENCHMARK(BM_PackedSize);

}  // namespace
