// A camera that renders into a picture: what it sees is shown by an image elsewhere, kept up
// to date as its view changes, and drawn again only when it does.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/scene/Camera.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/World.h"
#include "engine/sdl/CameraPictures.h"
#include "engine/sdl/SoftwareTarget.h"
#include "engine/sdl/UiRenderer.h"

namespace {

using namespace Engine;
using namespace Engine::UI;

constexpr int W = 320, H = 240;

class CameraPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.SetClearColor(Color::Black());
        // The main camera looks at a green poster; the picture's camera at a red one far
        // off to the side, out of the main camera's view.
        SdlTest::CameraAndWorldCanvas room = SdlTest::WorldCanvasBeforeCamera(0.01f);
        SdlTest::AddImage(room.canvas->gameObject(), {}, {200.0f, 150.0f}, Color::Green());
        roomCamera = room.camera;
        RectTransform& far = CreateUIObject("FarWall");
        Canvas& farCanvas = far.gameObject().AddComponent<Canvas>();
        farCanvas.renderMode = RenderMode::WorldSpace;
        farCanvas.worldCamera = room.camera;
        far.SetSizeDelta({400.0f, 300.0f});
        far.gameObject().transform().localScale = {0.01f, 0.01f, 0.01f};
        far.gameObject().transform().localPosition = {100.0f, 0.0f, 0.0f};
        poster = &SdlTest::AddImage(far.gameObject(), {}, {400.0f, 300.0f}, Color::Red());
        farWall = &far.gameObject();

        SceneObject& lens = CreateObject("PictureCamera");
        lens.transform().localPosition = {100.0f, 0.0f, -5.0f};
        pictureCamera = &lens.AddComponent<Camera>();
        pictureCamera->targetTexture = RenderTexture::Create("Monitor", 80, 60);

        // The monitor: an overlay image in the upper left quarter showing the picture.
        Canvas& overlay = SdlTest::Overlay(1);
        monitor = &SdlTest::AddImage(overlay.gameObject(), {-100.0f, 70.0f}, {80.0f, 60.0f},
                                     Color::White(), pictureCamera->targetTexture->Id());
    }

    RgbaImage Draw() {
        driver.AdvanceFrame();
        changed = ui.Prepare();
        ui.Draw();
        return target.Picture();
    }
    // The monitor's centre on screen.
    static Rgba8 Monitor(const RgbaImage& p) { return p.At(W / 2 - 100, H / 2 - 70); }

    HeadlessDriver driver{HeadlessDriver::DEFAULT_STEP, W, H};
    SdlTest::SoftwareTarget target{W, H};
    UiRenderer ui{target.Renderer(), [](std::string_view) { return nullptr; }};
    Camera* pictureCamera = nullptr;
    Camera* roomCamera = nullptr;
    Image* poster = nullptr;
    SceneObject* farWall = nullptr;
    Image* monitor = nullptr;
    bool changed = false;
};

TEST_F(CameraPictureTest, MonitorShowsWhatItsCameraSeesAndFollowsChanges) {
    RgbaImage p = Draw();
    EXPECT_EQ(pictureCamera->PixelWidth(), 80);
    EXPECT_FLOAT_EQ(pictureCamera->Aspect(), 80.0f / 60.0f);
    EXPECT_EQ(Monitor(p), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(p.At(W / 2, H / 2), (Rgba8{0, 255, 0, 255}));  // the main view is unchanged
    ASSERT_NE(ui.Pictures(), nullptr);
    EXPECT_EQ(ui.Pictures()->LastDrawnCount(), 1);

    poster->color = Color::Blue();
    p = Draw();
    EXPECT_TRUE(changed);
    EXPECT_EQ(Monitor(p), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(ui.LastDraw().whole, false);  // only the monitor's corner is drawn again
    EXPECT_LT(ui.LastDraw().pixels, W * H / 4);

    // Nothing changed in the picture's view: neither it nor the screen is drawn again.
    Draw();
    EXPECT_FALSE(changed);
    EXPECT_EQ(ui.Pictures()->LastDrawnCount(), 0);
}

TEST_F(CameraPictureTest, SwitchedOffCameraKeepsItsLastPictureAndUnshownPicturesAreLetGo) {
    Draw();
    pictureCamera->SetEnabled(false);
    poster->color = Color::Blue();
    RgbaImage p = Draw();
    EXPECT_EQ(Monitor(p), (Rgba8{255, 0, 0, 255}));
    pictureCamera->SetEnabled(true);
    p = Draw();
    EXPECT_EQ(Monitor(p), (Rgba8{0, 0, 255, 255}));

    monitor->gameObject().SetActive(false);
    for (int i = 0; i <= int(CameraPictures::PICTURE_KEEP_FRAMES) + 1; ++i) Draw();
    EXPECT_EQ(ui.Pictures()->PictureCount(), 0u);
    monitor->gameObject().SetActive(true);
    p = Draw();
    EXPECT_EQ(Monitor(p), (Rgba8{0, 0, 255, 255}));
}

}  // namespace

namespace {

// The picture is drawn at the size its image is shown at, in the texture's aspect when the
// image keeps it; the camera's own pixel size stays the texture's.
TEST_F(CameraPictureTest, PictureIsDrawnAtTheSizeItIsShownAt) {
    struct Case {
        Vector2 shown;
        bool preserveAspect;
        std::pair<int, int> drawn;
    };
    const Case cases[] = {
        {{80.0f, 60.0f}, false, {80, 60}},     {{160.0f, 120.0f}, false, {160, 120}},
        {{200.0f, 100.0f}, false, {200, 100}},  // stretched, as the image shows it
        {{200.0f, 100.0f}, true, {133, 100}},   // fitted into the image in 4:3
        {{40.0f, 90.0f}, true, {40, 30}},
    };
    for (const Case& c : cases) {
        monitor->rectTransform().SetSizeDelta(c.shown);
        monitor->preserveAspect = c.preserveAspect;
        const RgbaImage p = Draw();
        const std::string id = pictureCamera->targetTexture->Id();
        EXPECT_EQ(ui.Pictures()->DrawnSize(id), c.drawn) << c.shown.x << "x" << c.shown.y;
        EXPECT_EQ(pictureCamera->PixelWidth(), 80);
        EXPECT_EQ(Monitor(p), (Rgba8{255, 0, 0, 255})) << c.shown.x << "x" << c.shown.y;
    }
}

// A camera with a refresh rate looks at the room that often: a change in between is shown
// at its next look, which the frame loop is told to wake for like a timer (never later than
// the look is due, and not at display rate until then); a room at rest owes nothing.
TEST_F(CameraPictureTest, RefreshRateSpacesTheLooksAndTheLastChangeIsShown) {
    pictureCamera->targetTexture->SetRefreshRate(20.0f);  // every third frame at 60
    Draw();
    int looks = 0;
    for (int frame = 0; frame < 12; ++frame) {
        poster->color = frame % 2 == 0 ? Color::Blue() : Color::Red();
        Draw();
        looks += ui.Pictures()->LastDrawnCount();
    }
    EXPECT_EQ(looks, 4);
    poster->color = Color::Green();
    RgbaImage p = Draw();
    int waited = 0;
    while (Monitor(p) != Rgba8{0, 255, 0, 255} && waited < 5) {
        const std::optional<double> owed = ui.OwedLookIn();
        ASSERT_TRUE(owed.has_value()) << "a held-back change must ask for a wake";
        EXPECT_LE(*owed, 1.0 / 20.0) << "the look is due within one refresh interval";
        EXPECT_FALSE(ui.Incomplete()) << "an owed look is a timed wake, not frames at once";
        p = Draw();
        ++waited;
    }
    EXPECT_EQ(Monitor(p), (Rgba8{0, 255, 0, 255}));
    EXPECT_LE(waited, 2);
    // At most one look more, which finds nothing new; then the room rests.
    for (int frame = 0; frame < 3 && ui.OwedLookIn(); ++frame) Draw();
    EXPECT_FALSE(ui.OwedLookIn().has_value());
    EXPECT_FALSE(ui.Prepare());  // no frame of the world ran: nothing owed, nothing new
    EXPECT_FALSE(ui.OwedLookIn().has_value());
}

// Waking exactly when the owed look said finds it due: one frame takes it, however long the
// wait (a room at rest whose clock stepped, waking for the tablet's next look).
TEST_F(CameraPictureTest, WakingWhenTheOwedLookSaysTakesIt) {
    pictureCamera->targetTexture->SetRefreshRate(15.0f);
    Draw();
    poster->color = Color::Blue();
    Draw();  // looked: the change shows
    poster->color = Color::Green();
    RgbaImage p = Draw();  // held back
    const std::optional<double> owed = ui.OwedLookIn();
    ASSERT_TRUE(owed.has_value());
    EXPECT_GT(*owed, 0.0);
    World::Tick(float(*owed));  // one frame after a sleep of exactly that long
    changed = ui.Prepare();
    ui.Draw();
    p = target.Picture();
    EXPECT_EQ(Monitor(p), (Rgba8{0, 255, 0, 255}));
    EXPECT_FALSE(ui.OwedLookIn().has_value());
}

// A look due in a frame that paints a new canvas picture (a place coming into view) waits for
// the next frame, once: the two are not made in the same frame, and the change still shows
// a frame later.
TEST_F(CameraPictureTest, ALookDueInABusyFrameWaitsOneFrame) {
    pictureCamera->targetTexture->SetRefreshRate(15.0f);
    ui.SetBudgeted(true);
    RectTransform& newcomer = CreateUIObject("Newcomer");
    Canvas& canvas = newcomer.gameObject().AddComponent<Canvas>();
    canvas.renderMode = RenderMode::WorldSpace;
    canvas.worldCamera = roomCamera;
    newcomer.SetSizeDelta({100.0f, 100.0f});
    newcomer.gameObject().transform().localScale = {0.01f, 0.01f, 0.01f};
    newcomer.gameObject().transform().localPosition = {-2.5f, 0.0f, 0.0f};
    SdlTest::AddImage(newcomer.gameObject(), {}, {100.0f, 100.0f}, Color::White());
    newcomer.gameObject().SetActive(false);
    Draw();
    poster->color = Color::Blue();
    World::Tick(1.0f / 15.0f);  // the next look is due
    newcomer.gameObject().SetActive(true);
    changed = ui.Prepare();
    ui.Draw();
    EXPECT_EQ(Monitor(target.Picture()), (Rgba8{255, 0, 0, 255})) << "looked in the busy frame";
    ASSERT_TRUE(ui.OwedLookIn().has_value());
    EXPECT_EQ(*ui.OwedLookIn(), 0.0);
    EXPECT_EQ(Monitor(Draw()), (Rgba8{0, 0, 255, 255}));
}

// A canvas seen through a camera's picture is painted as sharp as the picture shows it:
// parts of it beyond the picture's edges, nearer to the camera (a place's surround), make its
// texture no sharper, only as much larger as the canvas is.
TEST_F(CameraPictureTest, ACanvasBeyondThePicturesEdgesAsksForNoSharperTexture) {
    farWall->transform().localRotation = Quaternion::Euler(0.0f, 40.0f, 0.0f);
    Draw();
    const std::int64_t alone = ui.Pictures()->CanvasPixels();
    ASSERT_GT(alone, 0);
    // Strips a wall's width long on either side: one comes towards the camera, out of view.
    SdlTest::AddImage(*farWall, {-400.0f, 0.0f}, {400.0f, 300.0f}, Color::Blue());
    SdlTest::AddImage(*farWall, {400.0f, 0.0f}, {400.0f, 300.0f}, Color::Blue());
    const RgbaImage p = Draw();
    EXPECT_EQ(Monitor(p), (Rgba8{255, 0, 0, 255}));
    // Three walls' width at about the same sharpness (its sharpness is sampled along grid
    // lines, the nearest seen a little nearer than the wall's edge); measured from the strip
    // nearest the camera, it would be some forty times the wall's alone.
    EXPECT_LE(ui.Pictures()->CanvasPixels(), alone * 6);
}

}  // namespace
