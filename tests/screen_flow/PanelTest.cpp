// Sliding panels and opening screens.
#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "screen_flow/FlowFixture.h"

namespace FlowTest {
namespace {

// Slides panels between their shown and hidden positions and checks where they land and on which
// frame. A test builds controllers, in most cases a manager over them, starts a task and then
// advances frames by hand. A started task runs at once up to its first wait, so flags and instant
// results can be read straight after Tasks::Start. The frame counts below rest on 60 frames a
// second: a default slide of 0.5 s takes 30 frames, and a plain opening is one slide out followed
// by one slide in.
class PanelTest : public FlowFixture {};

TEST_F(PanelTest, SlideOfHalfASecondEndsOnAboutTheThirtiethFrameExactlyAtItsTarget) {
    PanelController& c = MakeController("A", 1);
    TaskHandle slide = Tasks::Start(c.MovePanel(c.panels[0].Target, {300, 40, 7}));
    // 15 frames are 0.25 s, half of the slide. Smoothstep gives 3 * 0.25 - 2 * 0.125 = 0.5, so x
    // is halfway from 0 to 300 and y halfway from 0 to 40.
    driver.AdvanceFrames(15);
    // Smoothstep of one half is one half.
    EXPECT_NEAR(Pos(c, 0).x, 150.0f, 1.0f);
    EXPECT_NEAR(Pos(c, 0).y, 20.0f, 0.2f);
    const int more = FramesUntilDone(slide);
    EXPECT_NEAR(15 + more, 30, 1);
    EXPECT_TRUE(slide.Succeeded());
    // Compared without tolerance: the slide has to finish on the target itself, not on the last
    // interpolated value. The target's z of 7 plays no part, as an anchored position has two
    // components.
    EXPECT_EQ(Pos(c, 0), (Vector2{300, 40}));
}

TEST_F(PanelTest, SlideWithoutDurationJumpsWithoutWaitingAFrame) {
    PanelController& c = MakeController("A", 1, 0.0f);
    TaskHandle slide = Tasks::Start(c.MovePanel(c.panels[0].Target, {5, 6, 0}));
    // No frame has been advanced, so the whole slide must have run inside Tasks::Start.
    EXPECT_TRUE(slide.Succeeded());
    EXPECT_EQ(Pos(c, 0), (Vector2{5, 6}));
}

TEST_F(PanelTest, SlideOfAnElementThatGoesAwayFails) {
    PanelController& c = MakeController("A", 1);
    TaskHandle slide = Tasks::Start(c.MovePanel(c.panels[0].Target, {300, 0, 0}));
    driver.AdvanceFrames(5);
    Destroy(c.panels[0].Target->gameObject());
    LogCapture log;
    // The limit of 60 frames is twice the length of the slide, so a handle that never finishes
    // ends the loop instead of hanging the test.
    FramesUntilDone(slide, 60);
    EXPECT_TRUE(slide.Failed());
}

TEST_F(PanelTest, TargetPositionPicksOnOrOffScreen) {
    // The lookup needs just the two positions, so a null target is enough here.
    PanelController::PanelData data{nullptr, {1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(PanelController::GetTargetPosition(data, true), (Vector3{1, 2, 3}));
    EXPECT_EQ(PanelController::GetTargetPosition(data, false), (Vector3{4, 5, 6}));
}

TEST_F(PanelTest, ShownFlagChangesOnlyWhenEverySlideHasEnded) {
    PanelController& c = MakeController("A", 2);
    EXPECT_TRUE(c.IsShown());
    TaskHandle hide = Tasks::Start(c.HidePanel());
    // 20 of the 30 frames: the panels are well on their way out, yet the controller must still
    // count as shown.
    driver.AdvanceFrames(20);
    EXPECT_TRUE(c.IsShown());
    FramesUntilDone(hide);
    EXPECT_FALSE(c.IsShown());
    EXPECT_TRUE(AtOff(c, 0) && AtOff(c, 1));
    TaskHandle show = Tasks::Start(c.ShowPanel());
    FramesUntilDone(show);
    EXPECT_TRUE(c.IsShown());
    EXPECT_TRUE(AtOn(c, 0) && AtOn(c, 1));
}

TEST_F(PanelTest, FirstOpenSlidesOutEveryPanelOfEveryController) {
    PanelController& calendar = MakeController("Calendar", 2);
    PanelController& game = MakeController("Game", 1);
    PanelController& shared = MakeController("Shared", 1);
    PanelManager& m = MakeManager(
        {{PanelTag::CALENDAR, {calendar, shared}}, {PanelTag::COUNT_MINIGAME, {game, shared}}});
    // The shared controller is listed under both screens but collected once. Walking the screens
    // in order gives calendar, shared, game.
    EXPECT_EQ(m.AllPanelControllers().size(), 3u) << "distinct controllers, first appearance";
    EXPECT_EQ(m.AllPanelControllers()[1].Get(), &shared);
    EXPECT_EQ(m.AllPanelControllers()[2].Get(), &game);

    TaskHandle open = Tasks::Start(m.OpenPanelAsync(PanelTag::COUNT_MINIGAME));
    EXPECT_TRUE(m.IsLerping());
    bool gameWentOut = false, sharedWentOut = false;
    int frames = 0;
    // The frame counter is raised only while the task is unfinished, so after the loop it equals
    // the number of frames advanced.
    while (!open.IsDone() && frames++ < 1000) {
        driver.AdvanceFrame();
        // Latched on each frame, because the opened screen's panels rest at their hidden position
        // just briefly before they slide back in.
        gameWentOut = gameWentOut || AtOff(game, 0);
        sharedWentOut = sharedWentOut || AtOff(shared, 0);
    }
    EXPECT_TRUE(gameWentOut && sharedWentOut)
        << "everything out first, the opened screen's controllers included";
    // 30 frames out and 30 frames in. Controllers slide together, so their number does not
    // lengthen the opening.
    EXPECT_NEAR(frames, 60, 2);
    EXPECT_FALSE(m.IsLerping());
    EXPECT_TRUE(AtOn(game, 0) && AtOn(shared, 0));
    EXPECT_TRUE(AtOff(calendar, 0));
    EXPECT_FALSE(calendar.IsShown());
    EXPECT_TRUE(game.IsShown());
}

TEST_F(PanelTest, SecondOpenRequestWhileOneRunsIsDroppedAndReturnsAtOnce) {
    PanelController& calendar = MakeController("Calendar", 1);
    PanelController& game = MakeController("Game", 1);
    PanelManager& m =
        MakeManager({{PanelTag::CALENDAR, {calendar}}, {PanelTag::PAY_MINIGAME, {game}}});
    TaskHandle first = Tasks::Start(m.OpenPanelAsync(PanelTag::PAY_MINIGAME));
    TaskHandle second = Tasks::Start(m.OpenPanelAsync(PanelTag::CALENDAR));
    // Success of the handle therefore does not prove that the screen was opened; a dropped request
    // looks the same to its caller.
    EXPECT_TRUE(second.Succeeded()) << "reports success at once";
    FramesUntilDone(first);
    EXPECT_TRUE(AtOn(game, 0));
    EXPECT_TRUE(AtOff(calendar, 0)) << "the dropped request changed nothing";

    m.OpenPanel(PanelTag::CALENDAR);
    EXPECT_TRUE(m.IsLerping());
    // OpenPanel hands back no handle to wait on, so the test waits by count: 60 frames for both
    // slides and two to spare.
    driver.AdvanceFrames(62);
    EXPECT_FALSE(m.IsLerping());
    EXPECT_TRUE(AtOn(calendar, 0));
}

TEST_F(PanelTest, SequentialOpenSlidesPanelByPanelWithPausesInOrder) {
    PanelController& a = MakeController("A", 2);
    PanelController& b = MakeController("B", 2);
    PanelManager& m = MakeManager({{PanelTag::PAY_BILLS_MINIGAME, {a, b}}});
    // Every panel starts shown, so the first half second slides all four out.
    TaskHandle open = Tasks::Start(m.OpenPanelsSequentialy(PanelTag::PAY_BILLS_MINIGAME, 1000));

    struct Arrival {
        const PanelController* controller;
        int panel;
        // A negative time marks an arrival not seen yet, so that the first sighting is the one
        // kept.
        double time = -1;
    };
    std::vector<Arrival> arrivals = {{&a, 0}, {&a, 1}, {&b, 0}, {&b, 1}};
    double aShownAt = -1, bFirstMovedAt = -1;
    // The clock starts after the slide out, which takes 30 frames. Sampling earlier would find the
    // first controller still flagged as shown and the second not yet at its hidden position, and
    // both times would be latched too soon.
    driver.AdvanceFrames(32);  // the hiding
    const double t0 = Time::UnscaledTime();
    while (!open.IsDone() && Time::UnscaledTime() - t0 < 20) {
        driver.AdvanceFrame();
        const double t = Time::UnscaledTime() - t0;
        for (Arrival& arr : arrivals) {
            if (arr.time < 0 && AtOn(*arr.controller, arr.panel))
                arr.time = t;
        }
        if (aShownAt < 0 && a.IsShown())
            aShownAt = t;
        if (bFirstMovedAt < 0 && !AtOff(b, 0))
            bFirstMovedAt = t;
    }
    ASSERT_TRUE(open.Succeeded());
    // Four slides of 0.5 s, each followed by a pause of 1 s.
    const double expected[] = {0.5, 2.0, 3.5, 5.0};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(arrivals[i].time, expected[i], 0.05) << "panel " << i;
    // The second panel lands at 2.0 s and its pause of 1 s follows, so the flag turns at 3.0 s,
    // after the pause and not on arrival.
    EXPECT_NEAR(aShownAt, 3.0, 0.05);
    EXPECT_GE(bFirstMovedAt, aShownAt) << "the second controller starts after the first is shown";
    // The last panel lands at 5.0 s and is followed by a pause too, which the task waits out
    // before it ends.
    EXPECT_NEAR(Time::UnscaledTime() - t0, 6.0, 0.05);
    EXPECT_FALSE(m.IsLerping());
}

TEST_F(PanelTest, ScreenWithoutEntriesHidesEverythingAndShowsNothing) {
    PanelController& a = MakeController("A", 1);
    PanelManager& m = MakeManager({{PanelTag::CALENDAR, {a}}});
    // The manager has no entry for this screen. That is not an error: the slide out still runs and
    // the task succeeds.
    TaskHandle open = Tasks::Start(m.OpenPanelAsync(PanelTag::ORDER_MINIGAME));
    FramesUntilDone(open);
    EXPECT_TRUE(open.Succeeded());
    EXPECT_TRUE(AtOff(a, 0));
    EXPECT_FALSE(a.IsShown());
}

TEST_F(PanelTest, NullControllerIsSkippedWhenCollectedAndFailsTheScreenThatHoldsIt) {
    PanelController& a = MakeController("A", 1);
    PanelManager& m = MakeManager({{PanelTag::CALENDAR, {a, nullptr}}});
    // Collecting skips the null entry, so building the manager works; the failure comes when the
    // screen holding it is opened.
    EXPECT_EQ(m.AllPanelControllers().size(), 1u);
    LogCapture log;
    TaskHandle open = Tasks::Start(m.OpenPanelAsync(PanelTag::CALENDAR));
    FramesUntilDone(open);
    EXPECT_TRUE(open.Failed());
    EXPECT_FALSE(m.IsLerping()) << "a failed request frees the manager for the next one";
}

TEST_F(PanelTest, InstanceFindsAndInitialisesAManagerOfTheLoadedScenes) {
    PanelController& a = MakeController("A", 1);
    PanelManager& m = MakeManager({{PanelTag::CALENDAR, {a}}});
    EXPECT_EQ(PanelManager::Instance(), &m);
    Destroy(m.gameObject());
    // Instance must not go on handing out a manager that has been destroyed; with no other one in
    // the scenes it gives null.
    EXPECT_EQ(PanelManager::Instance(), nullptr);
}

}  // namespace
}  // namespace FlowTest
