// Keyboard and pointer state per frame, the camera's projections, audio and device facts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Audio.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Device.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/Input.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

using namespace Engine;

namespace {

class DeviceCameraTest : public ::testing::Test {
protected:
    // The projection tests below rely on this screen size: its centre is (640, 360) and its upper
    // right corner (1280, 720).
    HeadlessDriver driver{HeadlessDriver::DEFAULT_STEP, 1280, 720};
};

// Samples the key state during Update, as game components read it.
struct KeyProbe : Cloneable<KeyProbe> {
    // Holds one entry per Update, so the index tells the frame and an empty string means that
    // nothing happened.
    std::vector<std::string> seen;
    void Update() override {
        std::string s;
        if (Input::GetKeyDown(Key::Return))
            s += "down ";
        if (Input::GetKey(Key::Return))
            s += "held ";
        if (Input::GetKeyUp(Key::Return))
            s += "up ";
        if (Input::AnyKeyDown())
            s += "any ";
        // Typed text comes last, after the key words, so a released key together with a typed 7
        // reads "up 7".
        s += Input::InputString();
        seen.push_back(s);
    }
};

TEST_F(DeviceCameraTest, KeyPressIsSeenForExactlyOneFrame) {
    auto& probe = CreateObject("p").AddComponent<KeyProbe>();
    // Press and release arrive in the same frame, and the key must still read as down, held and up
    // there, or a fast tap would be lost. With KeyDown and KeyUp apart, the frames read "down held
    // any ", "held " and then "up ", where the key no longer counts as held.
    driver.PressKey(Key::Return);
    driver.AdvanceFrames(2);
    driver.KeyDown(Key::Return);
    driver.AdvanceFrames(2);
    driver.KeyUp(Key::Return);
    driver.TypeText("7");
    driver.AdvanceFrame();
    EXPECT_THAT(probe.seen,
                ::testing::ElementsAre("down held up any ", "", "down held any ", "held ", "up 7"));
}

TEST_F(DeviceCameraTest, PointerStateFollowsQueuedEventsWithDeltasAndTouchLifetimes) {
    // Without an id the event belongs to the mouse; the id 0 in the next line is a finger.
    driver.PointerDown({100, 100});
    driver.PointerDown({500, 500}, 0);
    driver.AdvanceFrame();
    ASSERT_EQ(Input::Pointers().size(), 2u);
    EXPECT_EQ(Input::Pointers()[0].id, MOUSE_POINTER_ID);
    const Pointer* mouse = Input::GetPointer(MOUSE_POINTER_ID);
    EXPECT_TRUE(mouse->pressed && mouse->pressedThisFrame);
    driver.PointerMove({110, 90});
    driver.PointerUp({520, 500}, 0);
    driver.AdvanceFrame();
    // Asked for again after the frame, so the test does not depend on the earlier pointer staying
    // valid.
    mouse = Input::GetPointer(MOUSE_POINTER_ID);
    EXPECT_FALSE(mouse->pressedThisFrame);
    EXPECT_TRUE(mouse->pressed);
    // The move from (100, 100) to (110, 90) gives (10, -10), while the press position stays where
    // the button went down.
    EXPECT_EQ(mouse->delta, Vector2(10, -10));
    EXPECT_EQ(mouse->pressPosition, Vector2(100, 100));
    // A lifted finger stays listed for the frame of its release, so that game code can react to it
    // at its last position.
    const Pointer* touch = Input::GetPointer(0);
    ASSERT_NE(touch, nullptr);
    EXPECT_TRUE(touch->releasedThisFrame);
    EXPECT_EQ(touch->position, Vector2(520, 500));
    driver.AdvanceFrame();
    EXPECT_EQ(Input::GetPointer(0), nullptr);  // a lifted finger is gone
    EXPECT_EQ(Input::MousePosition(), Vector2(110, 90));
}

TEST_F(DeviceCameraTest, EventsQueuedByAnInputPhaseListenerAreSeenInTheSameFrame) {
    // This is how a window back end feeds its events: it polls at the start of the frame.
    World::InputPhase().Subscribe([] {
        // Only the third frame queues the key. If the event were read one frame late, the third
        // entry of the probe would be empty.
        if (Time::FrameCount() == 3)
            Input::QueueKey(Key::F12, true);
    });
    auto& probe = CreateObject("p").AddComponent<KeyProbe>();
    driver.AdvanceFrames(3);
    EXPECT_THAT(probe.seen, ::testing::ElementsAre("", "", "any "));
    // No release was queued, so the key is still held. The probe wrote only "any " because its
    // other checks ask for Return.
    EXPECT_TRUE(Input::GetKey(Key::F12));
}

TEST_F(DeviceCameraTest, ClickAndDragHelpersSpanTheExpectedFrames) {
    auto start = Time::FrameCount();
    driver.Click({5, 5});
    EXPECT_EQ(Time::FrameCount(), start + 2);
    // The helper returns while the release is still current, so a caller can check the result of
    // the click right away.
    EXPECT_TRUE(Input::GetPointer(MOUSE_POINTER_ID)->releasedThisFrame);
    driver.Drag({0, 0}, {100, 0}, 4);
    // A drag in 4 steps takes 6 frames, two more than its steps, so the total since the start is
    // 8.
    EXPECT_EQ(Time::FrameCount(), start + 2 + 6);
    EXPECT_EQ(Input::MousePosition(), Vector2(100, 0));
}

// Compares each axis on its own, and a failed EXPECT does not stop the others, so all the axes
// that are off get reported.
void ExpectNear(Vector3 a, Vector3 b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct CameraCase {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;
};

class CameraRoundTrip : public DeviceCameraTest,
                        public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraRoundTrip, WorldToScreenAndBackAgreeAtAnyPose) {
    const CameraCase& c = GetParam();
    SceneObject& o = CreateObject("cam");
    o.SetTag(Camera::MAIN_CAMERA_TAG);
    auto& cam = o.AddComponent<Camera>();
    cam.orthographic = c.orthographic;
    o.transform().localPosition = c.position;
    o.transform().localRotation = Quaternion::Euler(c.euler);
    ASSERT_EQ(Camera::Main(), &cam);

    // A point straight ahead projects to the screen centre at its distance.
    Vector3 ahead = o.transform().GetPosition() + o.transform().Forward() * 10.0f;
    // The z of a screen point is the distance in front of the camera in world units, here 10, and
    // not a depth value between 0 and 1.
    ExpectNear(cam.WorldToScreenPoint(ahead), {640, 360, 10}, 1e-2f);

    for (Vector3 p : {Vector3{1, 2, 3}, Vector3{-4, 0.5f, 8}, Vector3{0, -3, -2}}) {
        // Moves the points 6 units forward in camera space. The nearest one, with z = -2, ends up
        // 4 in front of the camera.
        Vector3 world = o.transform().TransformPoint(p + Vector3{0, 0, 6});  // in front
        Vector3 screen = cam.WorldToScreenPoint(world);
        ExpectNear(cam.ScreenToWorldPoint(screen), world, 2e-3f);
        Ray ray = cam.ScreenPointToRay(screen.XY());
        Vector3 toPoint = world - ray.origin;
        // The ray is built from x and y alone and does not know the depth. The dot product finds
        // how far along the ray the point lies; stepping that far must hit it again, which also
        // needs a direction of length one.
        float along = Vector3::Dot(toPoint, ray.direction);
        ExpectNear(ray.GetPoint(along), world, 2e-3f);
    }
}

// The turned poses mix several axes, which would expose a wrong rotation order. The last case
// repeats the round trip without perspective, where rays do not spread from a single point.
INSTANTIATE_TEST_SUITE_P(
    Poses, CameraRoundTrip,
    ::testing::Values(CameraCase{"Identity", false, {0, 0, 0}, {0, 0, 0}},
                      CameraCase{"MovedTurned", false, {3, 1.5f, -7}, {20, -35, 5}},
                      CameraCase{"LookingBack", false, {-2, 4, 9}, {0, 180, 0}},
                      CameraCase{"OrthoTurned", true, {1, 2, 3}, {-10, 60, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceCameraTest, PerspectiveProjectionPutsScreenOriginLowerLeft) {
    SceneObject& o = CreateObject("cam");
    auto& cam = o.AddComponent<Camera>();
    cam.fieldOfView = 90.0f;  // tan(45) = 1: at distance 1 the screen spans y in [-1, 1]
    // The visible width is the height times the aspect, so at distance 1 the right edge is at x =
    // 1280 / 720, about 1.78.
    Vector3 upperRight = cam.WorldToScreenPoint({cam.Aspect(), 1.0f, 1.0f});
    ExpectNear(upperRight, {1280, 720, 1}, 1e-2f);
    Vector3 lowerLeft = cam.WorldToScreenPoint({-cam.Aspect(), -1.0f, 1.0f});
    ExpectNear(lowerLeft, {0, 0, 1}, 1e-2f);
    // Projection matrix agrees with the direct formula.
    Vector3 p{0.3f, -0.2f, 4.0f};
    Vector3 clip = cam.ProjectionMatrix().MultiplyPoint(cam.WorldToCameraMatrix().MultiplyPoint(p));
    Vector3 vp = cam.WorldToViewportPoint(p);
    // Projected coordinates run from -1 to 1 and viewport ones from 0 to 1, so 0 must land on 0.5.
    EXPECT_NEAR((clip.x + 1) / 2, vp.x, 1e-4f);
    EXPECT_NEAR((clip.y + 1) / 2, vp.y, 1e-4f);
}

TEST_F(DeviceCameraTest, MainCameraNeedsTheTagAnEnabledComponentAndAnActiveObject) {
    SceneObject& untagged = CreateObject("plain");
    untagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
    SceneObject& tagged = CreateObject("main");
    tagged.SetTag("MainCamera");
    auto& cam = tagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &cam);
    cam.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Enabled again first, so that the inactive object is the only reason left for finding no main
    // camera.
    cam.SetEnabled(true);
    tagged.SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(DeviceCameraTest, SilentBackendRecordsOneShotsInOrderAndOverlapping) {
    // 2205 mono samples at 22050 per second last 0.1 s.
    auto clip = std::make_shared<AudioClip>(
        AudioClip::FromPcm16("coin", 22050, 1, std::vector<std::int16_t>(2205, 1000)));
    EXPECT_NEAR(clip->LengthSeconds(), 0.1f, 1e-6f);
    // Moves on to frame 1, the number that the records of the played clips must carry.
    driver.AdvanceFrame();
    Audio::PlayOneShot(clip);
    Audio::PlayClipAtPoint(clip, {1, 2, 3}, 0.5f);
    LogCapture log;
    // Playing nothing must log a warning and leave no record, so the list below still has two
    // entries.
    Audio::PlayOneShot(nullptr);
    ASSERT_NE(Audio::Silent(), nullptr);
    const auto& played = Audio::Silent()->PlayedClips();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clipName, "coin");
    EXPECT_EQ(played[1].volume, 0.5f);
    EXPECT_EQ(played[1].frame, 1);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "PlayOneShot: no clip."));
    EXPECT_EQ(clip->ToPcm16()[0], 1000);
}

TEST_F(DeviceCameraTest, DeviceFactsAreStoredAndResetWithTheWorld) {
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
    Screen::SetSleepTimeout(Screen::NEVER_SLEEP);
    EXPECT_EQ(Screen::SleepTimeout(), -1);
    EXPECT_FALSE(Application::IsQuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    // Both the quit request and the sleep setting were changed above, so a reset that misses one
    // of them fails here.
    World::Reset();
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_EQ(Screen::SleepTimeout(), Screen::SYSTEM_SETTING);
}

}  // namespace
