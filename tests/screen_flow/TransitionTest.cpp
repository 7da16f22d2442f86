// Camera moves, the screen fade and the transitions that chain them with the panels.
#include <functional>

#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "screen_flow/CameraMovementManager.h"
#include "screen_flow/FlowFixture.h"
#include "screen_flow/ScreenFadeManager.h"
#include "screen_flow/TransitionManager.h"

namespace FlowTest {
namespace {

// Runs camera moves, the screen fade and whole transitions frame by frame, and checks the order
// and the times of their steps. A transition chains the other managers: by screen it moves the
// camera before the cover, after it, or beside the sliding panels with no cover. Camera travel
// takes 4 s, a fade 0.5 s and a plain panel opening 1 s, and the expected times are sums of these.
// The fade manager uncovers the screen by itself at start, so tests that sample the cover first
// let that finish.
const Vector3 kCalendarPos{0, 1, -5};
const Vector3 kLaptopPos{4, 1, -2};
const Vector3 kDoorPos{-6, 1.5f, 3};

// The members form one wired world, and their order matters because they are initialised in the
// order of declaration. The camera comes before its manager, which picks up the main camera by
// default; the cover comes before the fade manager, the controllers before the panel manager, and
// the managers before the transitions that refer to them.
class TransitionTest : public FlowFixture {
protected:
    Camera& camera = []() -> Camera& {
        SceneObject& obj = CreateObject("Main Camera");
        // The tag is what makes this the main camera that the camera manager finds without being
        // given one.
        obj.SetTag(Camera::MAIN_CAMERA_TAG);
        obj.transform().localPosition = kCalendarPos;
        return obj.AddComponent<Camera>();
    }();
    CameraMovementManager& cameraManager = MakeCameraManager();
    CanvasGroup& cover = []() -> CanvasGroup& {
        RectTransform& rt = CreateUIObject("FadeCanvas");
        rt.gameObject().AddComponent<Canvas>().sortingOrder = 100;
        CanvasGroup& group = rt.gameObject().AddComponent<CanvasGroup>();
        // Starts opaque, so that the uncovering at start has a visible course from 1 to 0.
        group.alpha = 1.0f;
        return group;
    }();
    ScreenFadeManager& fade = MakeFadeManager(cover);
    PanelController& calendarPanels = MakeController("Calendar", 1);
    PanelController& billPanels = MakeController("Bills", 2);
    PanelController& orderPanels = MakeController("Order", 1);
    PanelManager& panels = MakeManager({{PanelTag::CALENDAR, {calendarPanels}},
                                        {PanelTag::PAY_BILLS_MINIGAME, {billPanels}},
                                        {PanelTag::ORDER_MINIGAME, {orderPanels}}});
    TransitionManager& transitions = [&]() -> TransitionManager& {
        SceneObject& obj = CreateObject("Transitions");
        TransitionManager& t = obj.AddComponent<TransitionManager>();
        t.panelManager = panels;
        t.cameraMovementManager = cameraManager;
        return t;
    }();

    static SceneObject& Place(const std::string& name, Vector3 position, Vector3 euler) {
        SceneObject& obj = CreateObject(name);
        obj.transform().localPosition = position;
        obj.transform().SetLocalEulerAngles(euler);
        return obj;
    }

    static CameraMovementManager& MakeCameraManager() {
        SceneObject& obj = CreateObject("CameraMovement");
        CameraMovementManager& m = obj.AddComponent<CameraMovementManager>();
        // Tests address these entries by index: 0 is the calendar, 1 the laptop, 2 the door. The
        // door also has to stay last, since one test removes it with pop_back.
        m.positions = {{CameraPositionTag::CALENDAR, Place("CalendarPlace", kCalendarPos, {})},
                       {CameraPositionTag::LAPTOP, Place("LaptopPlace", kLaptopPos, {30, 0, 0})},
                       {CameraPositionTag::DOOR, Place("DoorPlace", kDoorPos, {0, 90, 0})}};
        return m;
    }

    static ScreenFadeManager& MakeFadeManager(CanvasGroup& group) {
        SceneObject& obj = CreateObject("ScreenFade");
        // Kept inactive until the canvas is assigned, so that the manager wakes with a cover to
        // work on.
        obj.SetActive(false);
        ScreenFadeManager& f = obj.AddComponent<ScreenFadeManager>();
        f.fadeCanvas = group;
        obj.SetActive(true);
        return f;
    }

    Vector3 CameraPos() { return camera.transform().GetPosition(); }

    // Runs frames until the handle is done, calling `sample` with the seconds since the start
    // after every frame.
    double Run(const TaskHandle& handle, const std::function<void(double)>& sample) {
        const double t0 = Time::UnscaledTime();
        // The 30 s limit is far above the 6 s of the longest transition here and ends a run that
        // never finishes. The loop can thus stop with the handle still open, so callers that
        // depend on completion check the handle themselves.
        while (!handle.IsDone() && Time::UnscaledTime() - t0 < 30) {
            driver.AdvanceFrame();
            sample(Time::UnscaledTime() - t0);
        }
        return Time::UnscaledTime() - t0;
    }

    // The uncovering at start lasts about 30 frames. Without this wait the samplers would take its
    // alpha above 0 for the cover of a transition.
    void SettleStartUp() { driver.AdvanceFrames(40); }
};

// --- Camera ----------------------------------------------------------------------------------

TEST_F(TransitionTest, CameraArrivesAfterItsDurationAlongTheEaseInOutCurve) {
    EXPECT_EQ(cameraManager.mainCamera.Get(), &camera) << "the main camera by default";
    TaskHandle move =
        Tasks::Start(cameraManager.MoveCameraToPositionAsync(CameraPositionTag::DOOR));
    EXPECT_TRUE(cameraManager.IsMoving());
    // 60 frames are 1 s, a quarter of the 4 s travel. The curve gives 3 * 0.0625 - 2 * 0.015625 =
    // 0.15625, so x has gone from 0 to about -0.94 on its way to -6.
    driver.AdvanceFrames(60);
    const float p1 = cameraManager.movementCurve.Evaluate(0.25f);
    EXPECT_NEAR(p1, 0.15625f, 1e-3f) << "slow start";
    EXPECT_NEAR(CameraPos().x, kCalendarPos.x + (kDoorPos.x - kCalendarPos.x) * p1, 0.05f);
    driver.AdvanceFrames(60);
    // Halfway through the time, halfway along the way (within one frame).
    EXPECT_NEAR(CameraPos().z, (kCalendarPos.z + kDoorPos.z) / 2, 0.1f);
    // The turn follows the same curve as the path: halfway from 0 to 90 degrees.
    EXPECT_NEAR(camera.transform().GetEulerAngles().y, 45.0f, 1.0f);
    const int more = FramesUntilDone(move);
    EXPECT_NEAR(120 + more, 240, 2);
    EXPECT_TRUE(move.Succeeded());
    // Exact equality, for the position and the rotation below: the move must end on the place
    // itself and leave no interpolation error.
    EXPECT_EQ(CameraPos(), kDoorPos);
    EXPECT_EQ(camera.transform().GetRotation(),
              cameraManager.positions[2].Transform->transform().GetRotation());
    EXPECT_FALSE(cameraManager.IsMoving());
}

TEST_F(TransitionTest, SecondCameraMoveIsRefusedWithOneWarningAndTheFirstGoesOn) {
    TaskHandle first =
        Tasks::Start(cameraManager.MoveCameraToPositionAsync(CameraPositionTag::DOOR));
    driver.AdvanceFrames(30);
    LogCapture log;
    TaskHandle second =
        Tasks::Start(cameraManager.MoveCameraToPositionAsync(CameraPositionTag::LAPTOP));
    // As with the panels, a refused request ends as a success; the warning is the sign that it was
    // ignored.
    EXPECT_TRUE(second.Succeeded()) << "reports success at once";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, "Camera is already moving. Ignoring new movement request."));
    FramesUntilDone(first);
    EXPECT_EQ(CameraPos(), kDoorPos);
}

TEST_F(TransitionTest, FirstEntryOfAPlaceWinsAndAMissingPlaceFailsWithoutMoving) {
    // Added at the end, so the lookup meets the original door first.
    cameraManager.positions.push_back({CameraPositionTag::DOOR, Place("OtherDoor", {9, 9, 9}, {})});
    EXPECT_EQ(cameraManager.GetCameraPosition(CameraPositionTag::DOOR)->Transform->Name(),
              "DoorPlace");
    cameraManager.positions.erase(cameraManager.positions.begin() + 1);  // no laptop
    EXPECT_FALSE(cameraManager.GetCameraPosition(CameraPositionTag::LAPTOP).has_value());
    LogCapture log;
    TaskHandle move =
        Tasks::Start(cameraManager.MoveCameraToPositionAsync(CameraPositionTag::LAPTOP));
    // The lookup fails inside Start, before a frame has passed, and the moving flag must not stay
    // set, or later moves would be refused.
    EXPECT_TRUE(move.Failed());
    EXPECT_FALSE(cameraManager.IsMoving());
    // A few frames more show that no movement was left running.
    driver.AdvanceFrames(5);
    EXPECT_EQ(CameraPos(), kCalendarPos);
}

TEST_F(TransitionTest, StopMovementFreesTheFlagButTheMoveRunsToItsEnd) {
    TaskHandle move =
        Tasks::Start(cameraManager.MoveCameraToPositionAsync(CameraPositionTag::DOOR));
    driver.AdvanceFrames(10);
    // Clears the flag and nothing else. The running task goes on writing the camera's position
    // until it lands at the door, so a cleared flag does not mean that the camera rests.
    cameraManager.StopMovement();
    EXPECT_FALSE(cameraManager.IsMoving());
    FramesUntilDone(move);
    EXPECT_EQ(CameraPos(), kDoorPos);
}

// --- Fade ------------------------------------------------------------------------------------

TEST_F(TransitionTest, FadeManagerUncoversAtStartAndOutlivesSceneChanges) {
    EXPECT_EQ(ScreenFadeManager::Instance(), &fade);
    // Living in the persistent scene is what lets the manager survive the load further down.
    EXPECT_TRUE(fade.gameObject().GetScene()->IsPersistent());
    EXPECT_TRUE(cover.blocksRaycasts);
    driver.AdvanceFrames(15);
    EXPECT_NEAR(cover.alpha, 0.5f, 0.04f);
    // 31 frames in all, one more than the half second needs.
    driver.AdvanceFrames(16);
    EXPECT_EQ(cover.alpha, 0.0f);
    EXPECT_FALSE(cover.blocksRaycasts);

    // A fade manager that a later scene brings removes itself; the first one stays.
    driver.RegisterScene("Next", [](Scene& scene) {
        // This copy has no canvas assigned; it has to give way to the first manager without
        // needing one.
        scene.CreateObject("SecondFade").AddComponent<ScreenFadeManager>();
    });
    ASSERT_TRUE(driver.LoadSceneNow("Next"));
    driver.AdvanceFrame();
    EXPECT_EQ(ScreenFadeManager::Instance(), &fade);
    // The duplicate's whole object has gone, not just its component.
    EXPECT_EQ(Scenes::Find("Next")->RootCount(), 0);
}

TEST_F(TransitionTest, FadeOfHalfASecondEndsOnAboutTheThirtiethFrameAtItsGoal) {
    SettleStartUp();
    TaskHandle out = Tasks::Start(fade.Fade(true));
    EXPECT_TRUE(cover.blocksRaycasts) << "blocks from the first frame";
    EXPECT_NEAR(FramesUntilDone(out), 30, 1);
    EXPECT_EQ(cover.alpha, 1.0f);
    EXPECT_TRUE(cover.blocksRaycasts) << "a covered screen keeps blocking";

    // From its goal it still takes the whole half second.
    TaskHandle again = Tasks::Start(fade.Fade(true));
    // The fade runs for its fixed time whatever the distance. Here alpha goes from 1 to 1 and
    // still takes 30 frames, so callers can count on the duration.
    EXPECT_NEAR(FramesUntilDone(again), 30, 1);

    TaskHandle in = Tasks::Start(fade.Fade(false));
    driver.AdvanceFrames(15);
    EXPECT_NEAR(cover.alpha, 0.5f, 0.04f);
    // While uncovering, input stays blocked up to the last frame and is released when alpha
    // reaches 0.
    EXPECT_TRUE(cover.blocksRaycasts);
    FramesUntilDone(in);
    EXPECT_EQ(cover.alpha, 0.0f);
    EXPECT_FALSE(cover.blocksRaycasts);
}

// --- Transitions -----------------------------------------------------------------------------

TEST_F(TransitionTest, SequentialScreenCameraThenCoverThenPanelsThenUncoverASecondLater) {
    SettleStartUp();
    cameraManager.positions[0].Transform->transform().localPosition = kCalendarPos;
    double coverStarts = -1, covered = -1, uncoverStarts = -1, panelsStart = -1;
    bool cameraAtDoorWhenCoverStarts = false;
    // Expected course: camera from 0 to 4 s, cover from 4 to 4.5 s, panels from 4.5 s, uncovering
    // from 5.5 to 6 s. In the second between cover and uncovering the old panels slide out and the
    // first new one slides in, each in 0.5 s.
    TaskHandle t = Tasks::Start(transitions.Transition(PanelTag::PAY_BILLS_MINIGAME, true));
    const double total = Run(t, [&](double s) {
        // Each time is latched once, at the first frame that meets its condition, so later frames
        // cannot overwrite it.
        if (coverStarts < 0 && cover.alpha > 0) {
            coverStarts = s;
            cameraAtDoorWhenCoverStarts = CameraPos() == kDoorPos;
        }
        if (covered < 0 && cover.alpha == 1.0f)
            covered = s;
        if (panelsStart < 0 && panels.IsLerping())
            panelsStart = s;
        // Requires a complete cover first; otherwise the partly transparent frames of the covering
        // would count as uncovering.
        if (covered > 0 && uncoverStarts < 0 && cover.alpha < 1.0f)
            uncoverStarts = s;
    });
    ASSERT_TRUE(t.Succeeded());
    EXPECT_NEAR(coverStarts, 4.0, 0.05) << "4 s of camera travel first";
    EXPECT_TRUE(cameraAtDoorWhenCoverStarts);
    EXPECT_NEAR(covered, 4.5, 0.05);
    EXPECT_NEAR(panelsStart, 4.5, 0.05);
    EXPECT_NEAR(uncoverStarts, 5.5, 0.05);
    EXPECT_NEAR(total, 6.0, 0.05);
    EXPECT_EQ(cover.alpha, 0.0f);
    // The transition does not wait for the sequential opening, so its end must not be taken for
    // the end of the panel slides.
    EXPECT_TRUE(panels.IsLerping()) << "later panels are still coming in";
    driver.AdvanceSeconds(5);
    EXPECT_TRUE(AtOn(billPanels, 0) && AtOn(billPanels, 1));
    EXPECT_TRUE(AtOff(calendarPanels, 0));
}

TEST_F(TransitionTest, SequentialScreenTakesTheFullCameraTravelAlsoFromTheDoor) {
    SettleStartUp();
    camera.transform().localPosition = kDoorPos;
    // Position and rotation both match the door, so the move has no distance left and takes its
    // full 4 s all the same.
    camera.transform().localRotation =
        cameraManager.positions[2].Transform->transform().localRotation;
    double coverStarts = -1;
    TaskHandle t =
        Tasks::Start(transitions.Transition(PanelTag::PAY_OPTIONAL_EVENT_MINIGAME, true));
    Run(t, [&](double s) {
        if (coverStarts < 0 && cover.alpha > 0)
            coverStarts = s;
    });
    EXPECT_NEAR(coverStarts, 4.0, 0.05);
}

TEST_F(TransitionTest, CalendarIsCoveredOpenedUncoveredAndOnlyThenTheCameraReturns) {
    SettleStartUp();
    camera.transform().localPosition = kDoorPos;
    // The calendar follows the same course for both values of the flag.
    for (bool sequential : {false, true}) {
        SCOPED_TRACE(sequential);
        // The pass before leaves the camera at the calendar, so it has to go back to the door.
        camera.transform().localPosition = kDoorPos;
        bool cameraMovedWhileCovered = false;
        double uncovered = -1, cameraLeaves = -1;
        TaskHandle t = Tasks::Start(transitions.Transition(PanelTag::CALENDAR, sequential));
        const double total = Run(t, [&](double s) {
            if (cover.alpha > 0 && CameraPos() != kDoorPos)
                cameraMovedWhileCovered = true;
            // Alpha is 0 before the covering as well. Samples up to 0.6 s are ignored, by which
            // time the cover is fully up.
            if (uncovered < 0 && s > 0.6 && cover.alpha == 0.0f)
                uncovered = s;
            if (cameraLeaves < 0 && CameraPos() != kDoorPos)
                cameraLeaves = s;
        });
        ASSERT_TRUE(t.Succeeded());
        EXPECT_FALSE(cameraMovedWhileCovered);
        EXPECT_TRUE(AtOn(calendarPanels, 0));
        EXPECT_NEAR(uncovered, 2.0, 0.05) << "0.5 s cover, 1 s panels, 0.5 s uncover";
        EXPECT_GE(cameraLeaves, uncovered);
        // 2 s behind the cover and its fades, then 4 s of camera travel.
        EXPECT_NEAR(total, 6.0, 0.05);
        EXPECT_EQ(CameraPos(), kCalendarPos);
    }
}

TEST_F(TransitionTest, OrderScreenSlidesItsPanelsWhileTheCameraTravelsWithoutCover) {
    SettleStartUp();
    bool everCovered = false;
    double orderShown = -1;
    bool cameraMovingWhenShown = false;
    TaskHandle t = Tasks::Start(transitions.Transition(PanelTag::ORDER_MINIGAME, false));
    const double total = Run(t, [&](double s) {
        everCovered = everCovered || cover.alpha > 0;
        // The order panels start out shown, so the flag alone would match on the first frame.
        // Asking also that the manager is idle skips ahead to the end of the opening.
        if (orderShown < 0 && orderPanels.IsShown() && !panels.IsLerping()) {
            orderShown = s;
            cameraMovingWhenShown = cameraManager.IsMoving();
        }
    });
    ASSERT_TRUE(t.Succeeded());
    EXPECT_FALSE(everCovered);
    // Half a second out and half a second in, while the camera still has about 3 s to go.
    EXPECT_NEAR(orderShown, 1.0, 0.05);
    EXPECT_TRUE(cameraMovingWhenShown);
    // The camera travel is the longer of the two parallel parts and sets the length of the
    // transition.
    EXPECT_NEAR(total, 4.0, 0.05);
    EXPECT_EQ(CameraPos(), kLaptopPos);
}

TEST_F(TransitionTest, CameraPlaceOfEachScreen) {
    const std::vector<std::pair<PanelTag, CameraPositionTag>> table = {
        {PanelTag::CALENDAR, CameraPositionTag::CALENDAR},
        {PanelTag::ORDER_MINIGAME, CameraPositionTag::LAPTOP},
        {PanelTag::PAY_MINIGAME, CameraPositionTag::DOOR},
        {PanelTag::COUNT_MINIGAME, CameraPositionTag::DOOR},
        {PanelTag::COUNT_CHANGE_MINIGAME, CameraPositionTag::DOOR},
        {PanelTag::PAY_BILLS_MINIGAME, CameraPositionTag::DOOR},
        {PanelTag::PAY_OPTIONAL_EVENT_MINIGAME, CameraPositionTag::DOOR},
    };
    // The mapping is static, so it is checked without running a transition. The number in the
    // message tells which screen failed.
    for (auto [panel, place] : table)
        EXPECT_EQ(TransitionManager::GetCameraPositionTag(panel), place) << static_cast<int>(panel);
    EXPECT_EQ(TransitionManager::Instance(), &transitions);
}

TEST_F(TransitionTest, TransitionToAMissingCameraPlaceFails) {
    SettleStartUp();
    cameraManager.positions.pop_back();  // no door
    LogCapture log;
    TaskHandle t = Tasks::Start(transitions.Transition(PanelTag::COUNT_MINIGAME, false));
    // The missing door is noticed inside Start, before a frame has passed, so the screen is left
    // uncovered.
    EXPECT_TRUE(t.Failed());
    EXPECT_EQ(cover.alpha, 0.0f);
}

}  // namespace
}  // namespace FlowTest
