// The renderer drawing real UI trees on a software surface: where things land, in which
// colours, in which order, and whether a frame needs drawing at all.
#include "engine/sdl/UiRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Camera.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/SoftwareTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace Engine;
using namespace Engine::UI;
using SdlTest::AddImage;
using SdlTest::Overlay;
using SdlTest::Solid;

constexpr int W = 320, H = 240;

class UiRendererTest : public ::testing::Test {
protected:
    UiRendererTest() {
        pictures["wide"] = std::make_unique<RgbaImage>(Solid(200, 100, {0, 0, 255, 255}));
        ui.SetClearColor(Color::Black());
    }

    RgbaImage Draw() {
        driver.AdvanceFrame();
        changed = ui.Prepare();
        ui.Draw();
        return target.Picture();
    }
    // Picture pixel of a point given from the screen centre, y up.
    static Rgba8 At(const RgbaImage& p, float x, float y) {
        return p.At(int(W / 2 + x), int(H / 2 - y));
    }

    HeadlessDriver driver{HeadlessDriver::DEFAULT_STEP, W, H};
    SdlTest::SoftwareTarget target{W, H};
    std::map<std::string, std::unique_ptr<RgbaImage>> pictures;
    UiRenderer ui{target.Renderer(), [this](std::string_view id) {
                      auto it = pictures.find(std::string(id));
                      return it == pictures.end() ? nullptr : it->second.get();
                  }};
    bool changed = false;
};

constexpr Rgba8 BLACK{0, 0, 0, 255};
constexpr Rgba8 RED{255, 0, 0, 255};
constexpr Rgba8 BLUE{0, 0, 255, 255};

TEST_F(UiRendererTest, AnOverlayImageLandsOnItsPixels) {
    Canvas& canvas = Overlay();
    AddImage(canvas.gameObject(), {-60.0f, 40.0f}, {40.0f, 20.0f}, Color::Red());
    const RgbaImage p = Draw();
    EXPECT_EQ(At(p, -60, 40), RED);
    EXPECT_EQ(At(p, -79.5f, 40), RED);    // just inside the left edge
    EXPECT_EQ(At(p, -81.0f, 40), BLACK);  // just outside
    EXPECT_EQ(At(p, -60, 51), BLACK);
    EXPECT_EQ(At(p, 60, -40), BLACK);
}

TEST_F(UiRendererTest, AStillFrameIsNotDrawnAgain) {
    Canvas& canvas = Overlay();
    Image& image = AddImage(canvas.gameObject(), {0, 0}, {40, 40}, Color::Red());
    Draw();
    EXPECT_TRUE(changed);
    Draw();
    EXPECT_FALSE(changed);
    image.rectTransform().SetAnchoredPosition({1.0f, 0.0f});
    Draw();
    EXPECT_TRUE(changed);
    Draw();
    EXPECT_FALSE(changed);
    image.color = Color::Green();
    Draw();
    EXPECT_TRUE(changed);
    ui.Invalidate();
    Draw();
    EXPECT_TRUE(changed);
}

TEST_F(UiRendererTest, TintAndGroupAlphaShadeTheColour) {
    Canvas& canvas = Overlay();
    canvas.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    Image& image = AddImage(canvas.gameObject(), {0, 0}, {40, 40}, Color::White());
    image.SetTint(Color(1.0f, 0.0f, 0.0f, 1.0f));
    const Rgba8 c = At(Draw(), 0, 0);
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
}

// Pictures fade like plain colours, at their own size and scaled, in the first frame and once
// a scaled copy is kept; a group's alpha and the image's own multiply.
TEST_F(UiRendererTest, PicturesFadeByTheirAlphaAndTheirGroup) {
    pictures["white"] = std::make_unique<RgbaImage>(Solid(64, 32, {255, 255, 255, 255}));
    Canvas& canvas = Overlay();
    CanvasGroup& group = canvas.gameObject().AddComponent<CanvasGroup>();
    struct Case {
        Vector2 size;
        float alpha;
    };
    const Case cases[] = {{{64, 32}, 1.0f}, {{64, 32}, 0.6f}, {{40, 20}, 1.0f}, {{40, 20}, 0.6f}};
    for (int i = 0; i < 4; ++i)
        AddImage(canvas.gameObject(), {-120.0f + 80.0f * float(i), 0.0f}, cases[i].size,
                 Color(1, 1, 1, cases[i].alpha), "white");
    for (float groupAlpha : {1.0f, 0.6f}) {
        group.alpha = groupAlpha;
        for (int frame = 0; frame < 2; ++frame) {
            const RgbaImage p = Draw();
            for (int i = 0; i < 4; ++i) {
                const float expected = 255.0f * cases[i].alpha * groupAlpha;
                EXPECT_NEAR(At(p, -120.0f + 80.0f * float(i), 0.0f).r, expected, 2.0f)
                    << "picture " << i << ", group " << groupAlpha << ", frame " << frame;
            }
        }
    }
}

TEST_F(UiRendererTest, LaterSiblingsAndHigherCanvasesDrawOnTop) {
    Canvas& low = Overlay(0);
    Canvas& high = Overlay(5);
    AddImage(high.gameObject(), {0, 0}, {20, 20}, Color::Blue());
    AddImage(low.gameObject(), {0, 0}, {60, 60}, Color::Red());
    AddImage(low.gameObject(), {20, 0}, {20, 20}, Color::Green());
    const RgbaImage p = Draw();
    EXPECT_EQ(At(p, 0, 0), BLUE);
    EXPECT_EQ(At(p, 20, 0), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(At(p, -20, 0), RED);
}

TEST_F(UiRendererTest, PreserveAspectKeepsThePictureInProportion) {
    Canvas& canvas = Overlay();
    Image& image = AddImage(canvas.gameObject(), {0, 0}, {100, 100}, Color::White(), "wide");
    image.preserveAspect = true;
    const RgbaImage p = Draw();
    EXPECT_EQ(At(p, 0, 0), BLUE);
    EXPECT_EQ(At(p, 0, 20), BLUE);
    EXPECT_EQ(At(p, 0, 30), BLACK);  // the 2:1 picture is 50 high in a 100 box
    EXPECT_EQ(At(p, 45, -20), BLUE);
}

TEST_F(UiRendererTest, AHorizontalFillShowsItsShare) {
    Canvas& canvas = Overlay();
    Image& image = AddImage(canvas.gameObject(), {0, 0}, {100, 20}, Color::White(), "wide");
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Horizontal;
    image.fillAmount = 0.25f;
    const RgbaImage p = Draw();
    EXPECT_EQ(At(p, -40, 0), BLUE);
    EXPECT_EQ(At(p, -10, 0), BLACK);
}

// A part of a picture stretched over the whole element: the left, red half of a picture red
// on the left and blue on the right; then its lower right corner, blue.
TEST_F(UiRendererTest, AUvRectShowsThatPartOfThePicture) {
    RgbaImage halves = Solid(64, 32, {0, 0, 255, 255});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) halves.Set(x, y, {255, 0, 0, 255});
    pictures["halves"] = std::make_unique<RgbaImage>(std::move(halves));
    Canvas& canvas = Overlay();
    Image& image = AddImage(canvas.gameObject(), {0, 0}, {100, 40}, Color::White(), "halves");
    image.uvRect = {0.0f, 0.0f, 0.4f, 1.0f};
    RgbaImage p = Draw();
    for (const float x : {-45.0f, 0.0f, 45.0f}) EXPECT_EQ(At(p, x, 0), RED) << x;
    image.uvRect = {0.9f, 0.0f, 0.1f, 0.1f};
    p = Draw();
    for (const float x : {-45.0f, 0.0f, 45.0f}) EXPECT_EQ(At(p, x, 0), BLUE) << x;
}

// Translucent fills blended straight into the screen's surface give the pixels SDL gives,
// drawn whole and drawn again in part (a panel moving over a dimmer, clipped).
TEST_F(UiRendererTest, FillsBlendedIntoTheScreenSurfaceMatchSdls) {
    RgbaImage ramp(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) ramp.Set(x, y, {uint8_t(x * 4), uint8_t(y * 8), 90, 255});
    pictures["ramp"] = std::make_unique<RgbaImage>(std::move(ramp));
    SdlTest::SoftwareTarget fastTarget{W, H};
    UiRenderer fast{fastTarget.Renderer(), [this](std::string_view id) {
                        auto it = pictures.find(std::string(id));
                        return it == pictures.end() ? nullptr : it->second.get();
                    }};
    fast.SetClearColor(Color::Black());
    fast.SetScreenSurface(fastTarget.Surface());
    Canvas& canvas = Overlay();
    AddImage(canvas.gameObject(), {0, 0}, {W, H}, Color::White(), "ramp");
    Image& dimmer = AddImage(canvas.gameObject(), {0, 0}, {W, H}, Color(0.0f, 0.0f, 0.0f, 0.45f));
    Image& panel =
        AddImage(canvas.gameObject(), {-40, 10}, {90, 50}, Color(0.9f, 0.8f, 0.2f, 0.6f));
    AddImage(canvas.gameObject(), {30, -20}, {41, 23}, Color(0.1f, 0.7f, 1.0f, 0.3f), "ramp");
    for (int step = 0; step < 4; ++step) {
        const RgbaImage slow = Draw();
        fast.Prepare();
        fast.Draw();
        ASSERT_EQ(fastTarget.Picture().Pixels(), slow.Pixels()) << "step " << step;
        // Whole at first and once the dimmer changed; a part drawn again in between.
        EXPECT_EQ(fast.LastDraw().whole, step == 0 || step == 3) << "step " << step;
        panel.rectTransform().SetAnchoredPosition({-40.0f + 13.0f * float(step + 1), 10.0f});
        if (step == 2)
            dimmer.color = Color(0.2f, 0.0f, 0.1f, 0.7f);
    }
}

// A part of a picture stretched over an image is drawn from the copy as sharp as the part is
// shown: a quarter of a fine checkerboard drawn pixel for pixel keeps every square, and no
// smaller copy is made for it.
TEST_F(UiRendererTest, APartOfAPictureIsDrawnAsSharpAsItIsShown) {
    RgbaImage checks(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            checks.Set(x, y, (x + y) % 2 == 0 ? Rgba8{255, 0, 0, 255} : Rgba8{0, 0, 255, 255});
    pictures["checks"] = std::make_unique<RgbaImage>(std::move(checks));
    Canvas& canvas = Overlay();
    Image& image = AddImage(canvas.gameObject(), {0, 0}, {32, 32}, Color::White(), "checks");
    image.uvRect = {0.25f, 0.25f, 0.5f, 0.5f};
    const RgbaImage p = Draw();
    for (int y = H / 2 - 16; y < H / 2 + 16; ++y) {
        for (int x = W / 2 - 16; x < W / 2 + 16; ++x) {
            const Rgba8 c = p.At(x, y);
            ASSERT_TRUE(c == RED || c == BLUE) << x << "," << y;
            ASSERT_NE(c, p.At(x + 1, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(ui.Sprites().TextureCount(), 1u);
}

// Scaled pictures are kept scaled once their size holds for two frames; the kept copy must
// give exactly the pixels of drawing the picture scaled, wherever it lies (partly off the
// picture, tinted, faded, cut by a fill), and must not outlive the textures it came from.
TEST_F(UiRendererTest, ScaledPicturesLookTheSameOnceKeptScaled) {
    RgbaImage ramp(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            ramp.Set(x, y, {uint8_t(x * 4), uint8_t(y * 8), uint8_t(255 - x * 2), uint8_t(x * 4)});
    pictures["ramp"] = std::make_unique<RgbaImage>(ramp);
    Canvas& canvas = Overlay();
    AddImage(canvas.gameObject(), {0, 0}, {W, H}, Color(0.2f, 0.4f, 0.6f, 1.0f));
    AddImage(canvas.gameObject(), {-50, 30}, {101, 37}, Color::White(), "ramp");
    AddImage(canvas.gameObject(), {60, 30}, {101, 37}, Color(1.0f, 0.5f, 0.8f, 0.6f), "ramp");
    AddImage(canvas.gameObject(), {W / 2.0f - 10, -40}, {90, 70}, Color::White(), "ramp");
    Image& cut = AddImage(canvas.gameObject(), {0, -70}, {150, 50}, Color::White(), "ramp");
    cut.type = ImageType::Filled;
    cut.fillMethod = FillMethod::Horizontal;
    cut.fillAmount = 0.6f;
    const RgbaImage first = Draw();
    for (int frame = 0; frame < 3; ++frame) {
        ui.Invalidate();
        const RgbaImage again = Draw();
        ASSERT_EQ(again.Pixels(), first.Pixels()) << "frame " << frame;
    }
    EXPECT_EQ(ui.ScaledCopyCount(), 3u);  // the two of one size share a copy

    // New pictures after the textures were dropped are drawn, not the kept copies.
    pictures["ramp"] = std::make_unique<RgbaImage>(Solid(64, 32, {255, 0, 0, 255}));
    ui.Sprites().Clear();
    Draw();
    EXPECT_EQ(At(Draw(), -50, 30), RED);
}

// An opaque backdrop over the whole picture stands in for the clear; one that is faded or
// leaves a border does not.
TEST_F(UiRendererTest, ABackdropOverEverythingReplacesTheClear) {
    struct Case {
        Vector2 centre, size;
        Color color;
        Rgba8 inside, lowerLeft;  // picture pixels beside the small square and in the corner
    };
    const Rgba8 halfRed{128, 0, 0, 255};
    const Case cases[] = {
        {{0, 0}, {W, H}, Color::Red(), RED, RED},
        {{0, 0}, {W + 40, H + 40}, Color::Red(), RED, RED},
        {{0, 0}, {W - 4, H - 4}, Color::Red(), RED, BLACK},
        {{0, 2}, {W, H - 4}, Color::Red(), RED, BLACK},  // short at the bottom only
        {{0, 0}, {W, H}, Color(1.0f, 0.0f, 0.0f, 0.5f), halfRed, halfRed},
    };
    for (const Case& c : cases) {
        HeadlessDriver fresh{HeadlessDriver::DEFAULT_STEP, W, H};
        Canvas& canvas = Overlay();
        AddImage(canvas.gameObject(), c.centre, c.size, c.color);
        AddImage(canvas.gameObject(), {0, 0}, {20, 20}, Color::Blue());
        driver.AdvanceFrame();
        ui.Prepare();
        ui.Draw();
        const RgbaImage p = target.Picture();
        const Rgba8 inside = At(p, 30, 0), corner = p.At(0, H - 1);
        EXPECT_NEAR(inside.r, c.inside.r, 1) << c.size.x << "x" << c.size.y;
        EXPECT_EQ(inside.g, c.inside.g);
        EXPECT_NEAR(corner.r, c.lowerLeft.r, 1) << c.size.x << "x" << c.size.y;
        EXPECT_EQ(At(p, 0, 0), BLUE);
    }
}

TEST_F(UiRendererTest, AnUnknownSpriteDrawsNothing) {
    Canvas& canvas = Overlay();
    AddImage(canvas.gameObject(), {0, 0}, {40, 40}, Color::White(), "missing");
    EXPECT_EQ(At(Draw(), 0, 0), BLACK);
}

TEST_F(UiRendererTest, ScaledCanvasesScaleTheirElements) {
    Canvas& canvas = Overlay();
    canvas.scaleMode = ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {W * 2.0f, H * 2.0f};
    AddImage(canvas.gameObject(), {100, 0}, {40, 40}, Color::Red());
    const RgbaImage p = Draw();
    EXPECT_EQ(At(p, 50, 0), RED);  // half the distance...
    EXPECT_EQ(At(p, 50, 9), RED);  // ...and half the size
    EXPECT_EQ(At(p, 50, 11), BLACK);
}

TEST_F(UiRendererTest, LabelsAreDrawnAtTheirMeasuredSize) {
    ui.InstallTextMeasure();
    Canvas& canvas = Overlay();
    RectTransform& rt = CreateUIObject("Label", &canvas.gameObject());
    rt.SetSizeDelta({300, 60});
    Text& label = rt.gameObject().AddComponent<Text>();
    label.text = "20.00 €";
    label.fontSize = 40;
    label.alignment = TextAnchor::MiddleCenter;
    const RgbaImage p = Draw();
    const Vector2 size = label.PreferredSize();
    // Light pixels only inside the measured box around the centre.
    int inside = 0, outside = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (p.At(x, y).r < 128)
                continue;
            const bool in =
                std::abs(x - W / 2) <= size.x / 2 + 1 && std::abs(y - H / 2) <= size.y / 2 + 1;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(size.x, 100.0f);
}

// A label wanted at a new size once the frame's time for labels is spent is shown from its
// last picture, scaled to the new size, and the frame says it is not complete; the next frame
// with time to spare draws it as a renderer that never waited does.
TEST_F(UiRendererTest, ALabelWaitingForItsNewSizeShowsItsLastPictureMeanwhile) {
    ui.InstallTextMeasure();
    ui.SetBudgeted(true);
    Canvas& canvas = Overlay();
    RectTransform& rt = CreateUIObject("Label", &canvas.gameObject());
    rt.SetSizeDelta({300, 80});
    Text& label = rt.gameObject().AddComponent<Text>();
    label.text = "20.00 €";
    label.fontSize = 24;
    label.alignment = TextAnchor::MiddleCenter;
    auto lit = [](const RgbaImage& p) {
        int x0 = W, x1 = -1;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (p.At(x, y).r >= 128) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                }
        return x1 - x0;
    };
    const int small = lit(Draw());
    EXPECT_FALSE(ui.Incomplete());
    label.fontSize = 36;
    ui.SetTextBudget(std::chrono::microseconds(0));
    const int meanwhile = lit(Draw());
    EXPECT_TRUE(ui.Incomplete()) << "the label is owed its picture at the new size";
    EXPECT_NEAR(meanwhile, small * 1.5, small * 0.15) << "the old picture is scaled to the new size";
    ui.SetTextBudget(UiRenderer::TEXT_BUDGET);
    auto asFresh = [&](const RgbaImage& drawn) {
        SdlTest::SoftwareTarget fresh{W, H};
        UiRenderer other{fresh.Renderer(), [](std::string_view) { return nullptr; }};
        other.SetClearColor(Color::Black());
        other.Prepare();
        other.Draw();
        return drawn.Pixels() == fresh.Picture().Pixels();
    };
    EXPECT_TRUE(asFresh(Draw()));
    EXPECT_FALSE(ui.Incomplete());
    // Shrinking (a popup closing): its picture scaled down while it shrinks, time or not;
    // drawn anew once it keeps its size.
    label.fontSize = 30;
    EXPECT_FALSE(asFresh(Draw()));
    EXPECT_TRUE(ui.Incomplete());
    EXPECT_TRUE(asFresh(Draw()));
    EXPECT_FALSE(ui.Incomplete());
}

// A world-space canvas in front of a camera: drawn into its own texture and laid into the
// picture through the camera, so it moves on screen when the camera moves.
class WorldCanvasTest : public UiRendererTest {
protected:
    void SetUp() override {
        const SdlTest::CameraAndWorldCanvas placed =
            SdlTest::WorldCanvasBeforeCamera(0.01f);  // 4 x 3 units
        camera = placed.camera;
        RectTransform& rt = *placed.canvas;
        RectTransform& img = CreateUIObject("Poster", &rt.gameObject());
        img.SetSizeDelta({200.0f, 150.0f});
        img.gameObject().AddComponent<Image>().color = Color::Green();
    }
    // Where the poster's centre is seen, in picture pixels.
    SDL_Point Seen() const {
        const Vector3 s = camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f});
        return {int(s.x), int(H - s.y)};
    }
    static bool Green(Rgba8 c) { return c.g > 200 && c.r < 50 && c.b < 50; }
    Camera* camera = nullptr;
};

TEST_F(WorldCanvasTest, IsSeenThroughTheCamera) {
    const RgbaImage p = Draw();
    const SDL_Point c = Seen();
    EXPECT_TRUE(Green(p.At(c.x, c.y)));
    EXPECT_FALSE(Green(p.At(2, 2)));
}

TEST_F(WorldCanvasTest, MovesOnScreenAsTheCameraTravels) {
    Draw();
    camera->gameObject().transform().localPosition = {1.2f, 0.0f, -10.0f};
    const RgbaImage p = Draw();
    EXPECT_TRUE(changed);
    const SDL_Point c = Seen();
    EXPECT_LT(c.x, W / 2 - 10);
    EXPECT_TRUE(Green(p.At(c.x, c.y)));
    EXPECT_FALSE(Green(p.At(W / 2 + 40, H / 2)));
}

TEST_F(WorldCanvasTest, IsNotDrawnBehindTheCamera) {
    camera->gameObject().transform().localRotation = Quaternion::Euler({0.0f, 180.0f, 0.0f});
    const RgbaImage p = Draw();
    for (int y = 0; y < H; y += 8)
        for (int x = 0; x < W; x += 8) ASSERT_FALSE(Green(p.At(x, y))) << x << "," << y;
}

}  // namespace
