// The camera's travel from the calendar to the door as the window draws it on the software
// renderer (canvas pictures kept between frames, laid in with plain copies, only what changed
// drawn again) against a whole, slow redraw of the same frame: every canvas painted afresh and
// laid through its projected grid, on a second surface; and against the path an accelerated
// renderer takes (every frame whole, nothing left out, pictures scaled as they are drawn) on a
// third, which must give the window's picture exactly. Set EB_KEEP_SCREENSHOTS to a folder to
// keep the pictures of each point.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>
#include <string>

#include "GameFixture.h"
#include "engine/paint/RgbaImage.h"
#include "engine/scene/Find.h"
#include "engine/scene/Task.h"
#include "engine/sdl/UiRenderer.h"
#include "popup/PopupManager.h"
#include "props/SmallBehaviours.h"
#include "screen_flow/CameraMovementManager.h"

namespace GameTest {
namespace {

using Valdrin::General::CameraMovementManager;
using Valdrin::General::CameraPositionTag;

constexpr int WIDTH = 1920;
constexpr int HEIGHT = 1080;
// Largest channel difference allowed (of 255), after the one-pixel leeway of Compare; and how
// many pixels may go beyond it. The slow redraw's triangles sample a canvas texture at a
// scale a hair off one, so here and there they skip a row or a column of texels: a line one
// pixel thin is then missing from the reference only (250 to 900 pixels a frame here).
constexpr int TOLERANCE = 8;
constexpr int MAX_OVER = WIDTH * HEIGHT / 1000;

struct Surface {
    Surface() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~Surface() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// How far two pictures differ. The slow redraw lays each canvas through a grid of triangles
// whose edges land up to a pixel away from a plain copy's (its last row or column may stay
// empty), so each pixel is held against the reference's pixels within one pixel of it: a
// pixel differs by the smallest of those channel differences. `largest` is the largest such
// difference, `over` counts pixels differing by more than `tolerance`, `exact` pixels that
// equal their reference pixel.
struct Difference {
    int largest = 0;
    int over = 0;
    std::int64_t exact = 0;
};
Difference Compare(const Engine::RgbaImage& a, const Engine::RgbaImage& b, int tolerance) {
    Difference d;
    auto channels = [](Engine::Rgba8 p, Engine::Rgba8 q) {
        return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    };
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const Engine::Rgba8 p = a.At(x, y);
            int best = channels(p, b.At(x, y));
            if (best == 0)
                ++d.exact;
            for (int dy = -1; dy <= 1 && best > 0; ++dy) {
                for (int dx = -1; dx <= 1 && best > 0; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < b.Width() && ny < b.Height())
                        best = std::min(best, channels(p, b.At(nx, ny)));
                }
            }
            d.largest = std::max(d.largest, best);
            if (best > tolerance)
                ++d.over;
        }
    }
    return d;
}

class CameraTravelPicture : public GameScene {};

TEST_F(CameraTravelPicture, EveryPointOfTheTravelLooksAsAWholeSlowRedrawOfIt) {
    StartNewGame();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
    PressLarge(true);
    ASSERT_FALSE(WaitForLargePopup().empty());
    Popup::PopupManager::ClosePopups();
    driver.AdvanceSeconds(1.0);
    auto* moves = Engine::FindFirstObjectOfType<CameraMovementManager>();
    ASSERT_NE(moves, nullptr);
    ASSERT_FALSE(moves->IsMoving());
    // The room's live props change their own small canvases in every frame by design (the
    // clock's second hand, the tablet's camera picture): they hold still here, so that what
    // is counted is the room's canvases being painted again.
    for (auto* rotator : Engine::FindObjectsOfType<ObjectRotator>()) rotator->SetEnabled(false);
    for (auto* camera : Engine::FindObjectsOfType<Engine::Camera>())
        if (camera->targetTexture)
            camera->SetEnabled(false);

    Surface fast, slow, gpu;
    auto pictures = [this](std::string_view id) { return assets.Sprite(id); };
    Engine::UiRenderer shown(fast.renderer, pictures);
    shown.InstallTextMeasure();
    shown.SetBudgeted(false);
    Engine::UiRenderer reference(slow.renderer, pictures);
    reference.SetBudgeted(false);
    reference.SetPartialRedraw(false);
    reference.SetCanvasCache(false);
    Engine::UiRenderer accelerated(gpu.renderer, pictures);
    accelerated.SetBudgeted(false);
    accelerated.SetDrawingPath(Engine::UiRenderer::DrawingPath::Accelerated);
    shown.Prepare();
    shown.Draw();
    // Drawn in every frame too, as a window on a GPU is: its canvas pictures then have the
    // window's history.
    accelerated.Prepare();
    accelerated.Draw();

    const char* keep = std::getenv("EB_KEEP_SCREENSHOTS");
    Engine::Tasks::Start(moves->MoveCameraToPositionAsync(CameraPositionTag::DOOR));
    const int frames = int(moves->moveDuration * FRAMES_PER_SECOND);
    constexpr int POINTS = 12;
    int compared = 0, painted = 0;
    for (int frame = 1; moves->IsMoving(); ++frame) {
        driver.AdvanceFrame();
        if (shown.Prepare())
            shown.Draw();
        painted += shown.CanvasesPainted();
        accelerated.Prepare();
        accelerated.Draw();
        // Points spread over the whole travel, the first frame and the last included.
        if (frame != 1 && frame % (frames / (POINTS - 1)) != 0 && moves->IsMoving())
            continue;
        reference.Prepare();
        reference.Draw();
        const Engine::RgbaImage a = Engine::FromSurface(fast.surface);
        const Engine::RgbaImage b = Engine::FromSurface(slow.surface);
        const Engine::RgbaImage c = Engine::FromSurface(gpu.surface);
        std::int64_t unlike = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) unlike += a.At(x, y) == c.At(x, y) ? 0 : 1;
        EXPECT_EQ(unlike, 0) << "frame " << frame << ": the accelerated path's picture differs";
        if (keep != nullptr) {
            Engine::SavePng(a, std::filesystem::path(keep) / fmt::format("travel-{0}.png", frame));
            Engine::SavePng(
                b, std::filesystem::path(keep) / fmt::format("travel-{0}-reference.png", frame));
        }
        const Difference d = Compare(a, b, TOLERANCE);
        EXPECT_LE(d.over, MAX_OVER) << "frame " << frame << ": largest difference " << d.largest;
        if (keep != nullptr)
            std::printf("frame %d: %.1f %% of pixels exact, %d beyond the tolerance\n", frame,
                        100.0 * double(d.exact) / (double(WIDTH) * HEIGHT), d.over);
        ++compared;
    }
    EXPECT_GE(compared, 10);
    // The room was painted a few times, when a place came into view, not in every frame.
    EXPECT_LE(painted, 6);
}

}  // namespace
}  // namespace GameTest
