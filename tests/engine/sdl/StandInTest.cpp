// Backdrops named by stand-ins in canvas pictures: painted a band at a time they give the
// pixels of the whole texture, and a place whose backdrop went while its canvas picture was
// shown draws as a fresh renderer does when it is painted again or shown directly.
#include "engine/sdl/SpriteTextures.h"
#include "engine/sdl/UiRenderer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/paint/PackedImage.h"
#include "engine/scene/Camera.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/sdl/SoftwareTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace Engine;
using namespace Engine::UI;

// Every pixel different from its neighbours, so a row or column out of place shows.
RgbaImage Pattern(int w, int h) {
    RgbaImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.Set(x, y,
                      {std::uint8_t(x * 7 + y), std::uint8_t(y * 5 + x / 3),
                       std::uint8_t((x ^ y) * 3), 255});
    return image;
}

long Differing(const RgbaImage& a, const RgbaImage& b) {
    long n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += a.At(x, y) == b.At(x, y) ? 0 : 1;
    return n;
}

TEST(StandIn, APictureCopiedInBandsIsThePictureOfItsWholeTexture) {
    struct Case {
        const char* name;
        int width, height;  // of the picture
        float drawnWidth, drawnHeight;
        bool packed;
        SDL_Rect src;  // within the level drawn
        // Untinted into a canvas picture (a texture of the window's format): copied row by
        // row, not blended.
        bool intoCanvas = false;
    };
    for (const Case c : {Case{"native size, packed", 600, 450, 600, 450, true, {0, 0, 600, 450}},
                         Case{"part of it, packed", 600, 450, 600, 450, true, {13, 70, 500, 301}},
                         Case{"halved once", 1200, 900, 600, 450, true, {5, 131, 590, 250}},
                         Case{"held unpacked", 600, 450, 600, 450, false, {0, 37, 600, 400}},
                         Case{"into a canvas picture", 600, 450, 600, 450, true,
                              {0, 100, 600, 333}, true},
                         Case{"into a canvas picture, halved", 1200, 900, 600, 450, true,
                              {7, 0, 580, 450}, true}}) {
        SdlTest::SoftwareTarget target(640, 480);
        const RgbaImage picture = Pattern(c.width, c.height);
        const auto packed = std::make_shared<const PackedImage>(*PackedImage::Pack(picture));
        SpriteTextures sprites(target.Renderer(), [&](std::string_view) {
            return c.packed ? SpritePicture(packed) : SpritePicture(&picture);
        });
        sprites.BeginFrame();
        SDL_Texture* standIn = sprites.Get("backdrop", c.drawnWidth, c.drawnHeight, true).texture;
        ASSERT_TRUE(sprites.IsStandIn(standIn)) << c.name;
        EXPECT_EQ(sprites.Held(standIn), nullptr) << c.name;
        const SDL_Rect dst{17, 9, c.src.w, c.src.h};
        const SDL_Color tint =
            c.intoCanvas ? SDL_Color{255, 255, 255, 255} : SDL_Color{200, 150, 90, 180};
        SDL_Texture* canvas = SDL_CreateTexture(target.Renderer(), SDL_PIXELFORMAT_ARGB8888,
                                                SDL_TEXTUREACCESS_TARGET, 640, 480);
        auto clear = [&] {
            SDL_SetRenderTarget(target.Renderer(), c.intoCanvas ? canvas : nullptr);
            SDL_SetRenderDrawColor(target.Renderer(), 20, 120, 60, 255);
            SDL_RenderClear(target.Renderer());
        };
        // What was drawn, seen on the screen.
        auto shown = [&] {
            if (c.intoCanvas) {
                SDL_SetRenderTarget(target.Renderer(), nullptr);
                SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
                SDL_RenderCopy(target.Renderer(), canvas, nullptr, nullptr);
            }
            SDL_RenderFlush(target.Renderer());
            return target.Picture();
        };
        clear();
        ASSERT_TRUE(sprites.CopyInBands(standIn, c.src, dst, tint)) << c.name;
        const RgbaImage banded = shown();
        EXPECT_EQ(sprites.TextureCount(), 0u) << c.name << ": the whole texture was made";

        clear();
        SDL_Texture* whole = sprites.Get("backdrop", c.drawnWidth, c.drawnHeight).texture;
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(sprites.Held(standIn), whole) << c.name;
        SDL_SetTextureColorMod(whole, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(whole, tint.a);
        SDL_RenderCopy(target.Renderer(), whole, &c.src, &dst);
        EXPECT_EQ(Differing(banded, shown()), 0) << c.name;
        SDL_DestroyTexture(canvas);
    }
}

TEST(StandIn, CopyingInBandsRefusesWhatItCannotGiveExactly) {
    SdlTest::SoftwareTarget target(64, 64);
    const RgbaImage picture = Pattern(1200, 900);
    SpriteTextures sprites(target.Renderer(), [&](std::string_view) { return &picture; });
    sprites.BeginFrame();
    SDL_Texture* standIn = sprites.Get("backdrop", 600, 450, true).texture;
    ASSERT_TRUE(sprites.IsStandIn(standIn));
    // A halved copy of a picture held unpacked, a scaled copy, rows beyond the picture, and
    // a texture that is no stand-in.
    EXPECT_FALSE(
        sprites.CopyInBands(standIn, {0, 0, 600, 450}, {0, 0, 600, 450}, {255, 255, 255, 255}));
    SDL_Texture* small = SDL_CreateTexture(target.Renderer(), SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, 4, 4);
    EXPECT_FALSE(sprites.CopyInBands(small, {0, 0, 4, 4}, {0, 0, 4, 4}, {255, 255, 255, 255}));
    SDL_DestroyTexture(small);
    SpriteTextures whole(target.Renderer(), [&](std::string_view) { return &picture; });
    whole.BeginFrame();
    SDL_Texture* native = whole.Get("backdrop", 1200, 900, true).texture;
    ASSERT_TRUE(whole.IsStandIn(native));
    EXPECT_FALSE(
        whole.CopyInBands(native, {0, 0, 1200, 900}, {0, 0, 600, 450}, {255, 255, 255, 255}));
    EXPECT_FALSE(
        whole.CopyInBands(native, {0, 800, 1200, 200}, {0, 0, 1200, 200}, {255, 255, 255, 255}));
    EXPECT_EQ(whole.TextureCount(), 0u);
}

// A place: a world canvas of 800 x 600 units, covered by its backdrop, with a small picture on
// it, before the main camera.
class PlaceShownAgain : public ::testing::TestWithParam<int> {
protected:
    static constexpr int W = 640, H = 480;
    PlaceShownAgain() {
        const int side = GetParam();  // the backdrop picture's width
        backdrop = Pattern(side, side * 3 / 4);
        packed = std::make_shared<const PackedImage>(*PackedImage::Pack(backdrop));
        marker = SdlTest::Solid(16, 16, {255, 255, 255, 255});
        SceneObject& cam = CreateObject("Camera");
        cam.SetTag(Camera::MAIN_CAMERA_TAG);
        camera = &cam.AddComponent<Camera>();
        // 100 pixels a world unit: the canvas's texture has a pixel per canvas unit.
        camera->orthographic = true;
        camera->orthographicSize = H / 200.0f;
        cam.transform().localPosition = {0.3f, 0.2f, -10.0f};
        RectTransform& rt = CreateUIObject("Place");
        canvas = &rt.gameObject().AddComponent<Canvas>();
        canvas->renderMode = RenderMode::WorldSpace;
        canvas->worldCamera = camera;
        rt.SetSizeDelta({800.0f, 600.0f});
        rt.gameObject().transform().localScale = {0.01f, 0.01f, 0.01f};
        SdlTest::AddImage(rt.gameObject(), {0, 0}, {800, 600}, Color::White(), "backdrop");
        dot = &SdlTest::AddImage(rt.gameObject(), {100, 50}, {60, 40}, Color::White(), "dot");
    }
    SpritePicture Source(std::string_view id) const {
        if (id == "dot")
            return &marker;
        return id == "backdrop" ? SpritePicture(packed) : SpritePicture{};
    }
    // The scene as a renderer made now draws it.
    RgbaImage Fresh() const {
        SdlTest::SoftwareTarget fresh(W, H);
        UiRenderer ui(fresh.Renderer(), [this](std::string_view id) { return Source(id); });
        ui.SetBudgeted(false);
        ui.Prepare();
        ui.Draw();
        return fresh.Picture();
    }
    RgbaImage Shown() {
        driver.AdvanceFrame();
        if (shown.Prepare())
            shown.Draw();
        return target.Picture();
    }

    RgbaImage backdrop, marker;
    std::shared_ptr<const PackedImage> packed;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    Image* dot = nullptr;
    HeadlessDriver driver{HeadlessDriver::DEFAULT_STEP, W, H};
    SdlTest::SoftwareTarget target{W, H};
    UiRenderer shown{target.Renderer(), [this](std::string_view id) { return Source(id); }};
};

TEST_P(PlaceShownAgain, AfterItsBackdropWentWhileItsCanvasPictureWasShown) {
    shown.SetBudgeted(false);
    ASSERT_EQ(Differing(Shown(), Fresh()), 0);
    // The camera drifts: the canvas picture is laid in again and again, not painted, and the
    // backdrop's texture goes meanwhile.
    for (int i = 0; i < 6; ++i) {
        camera->gameObject().transform().localPosition.x -= 0.05f;
        Shown();
        EXPECT_EQ(shown.CanvasesPainted(), 0) << "frame " << i;
    }
    EXPECT_EQ(shown.Sprites().TextureCount(), 1u) << "only the dot's texture is held";
    EXPECT_EQ(Differing(target.Picture(), Fresh()), 0);

    // Something else on the place changes: its canvas picture is painted again.
    dot->color = Color::FromBytes(40, 90, 250);
    Shown();
    EXPECT_EQ(shown.CanvasesPainted(), 1);
    EXPECT_EQ(Differing(target.Picture(), Fresh()), 0);

    // The camera arrives: the place is drawn directly, with its backdrop made again.
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    Canvas::ForceUpdateCanvases();
    const RgbaImage arrived = Shown();
    EXPECT_EQ(shown.Sprites().TextureCount(), 2u);
    EXPECT_EQ(Differing(arrived, Fresh()), 0);
    for (int i = 0; i < 30; ++i) Shown();  // the stand-in goes, and nothing drawn changes
    EXPECT_EQ(Differing(target.Picture(), Fresh()), 0);
}

// Painted unscaled a band at a time, and scaled from a texture made again.
INSTANTIATE_TEST_SUITE_P(BackdropWidths, PlaceShownAgain, ::testing::Values(800, 1000));

}  // namespace
