// Queues, busy flags, animations and the backdrop of the popup manager.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Easing.h"
#include "engine/ui/Tween.h"
#include "popup/PopupFixture.h"
#include "popup/PopupManager.h"

namespace PopupTest {
namespace {

// Steps the popup manager frame by frame and checks which popup is up, how far its animation has
// come and what still waits. Requests enter through the static ShowPopup, a press on the right
// button starts the closing, and the end of that animation brings up the next request of the same
// kind. Opening, closing and the backdrop's fade last kSecond frames, so many checks sit one frame
// before the end or exactly on it. The last test does without the fixture and lets its own scene
// create the manager.
constexpr int kSecond = 60;  // frames of the default step

class PopupManagerTest : public PopupFixture {};

// The popup on screen does not count as queued, so three requests in one frame leave 2 waiting.
// They come up in the order they were made.
TEST_F(PopupManagerTest, LargePopupsOfOneFrameFollowEachOtherAfterEachClosingAnimation) {
    PopupManager::ShowPopup(Info("first"));
    PopupManager::ShowPopup(Info("second"));
    PopupManager::ShowPopup(Info("third"));
    EXPECT_TRUE(Shown(large));
    EXPECT_EQ(Title(large), "first");
    EXPECT_EQ(manager.QueuedCount(PopupType::LARGE), 2u);

    driver.AdvanceFrames(kSecond);
    PressRight(large);
    // Frame 59 of the closing still has the old title; the exchange falls on frame 60, with no
    // empty frame between the two popups.
    driver.AdvanceFrames(kSecond - 1);
    EXPECT_EQ(Title(large), "first") << "the next popup waits for the end of the shrinking";
    driver.AdvanceFrame();
    EXPECT_TRUE(Shown(large));
    EXPECT_EQ(Title(large), "second");

    driver.AdvanceFrames(kSecond);
    PressRight(large);
    driver.AdvanceFrames(kSecond);
    EXPECT_EQ(Title(large), "third");
    EXPECT_TRUE(manager.IsBusy(PopupType::LARGE));

    driver.AdvanceFrames(kSecond);
    PressRight(large);
    driver.AdvanceFrames(kSecond);
    EXPECT_FALSE(Shown(large));
    EXPECT_FALSE(manager.IsBusy(PopupType::LARGE));
}

TEST_F(PopupManagerTest, LargeAndSmallPopupsShowAtTheSameTimeInTheirOwnContainers) {
    PopupManager::ShowPopup(Info("big"));
    PopupManager::ShowPopup(Info("side", PopupType::SMALL));
    EXPECT_TRUE(Shown(large));
    EXPECT_TRUE(Shown(small));
    EXPECT_EQ(Title(large), "big");
    EXPECT_EQ(Title(small), "side");
    EXPECT_EQ(manager.QueuedCount(PopupType::LARGE), 0u);
    EXPECT_EQ(manager.QueuedCount(PopupType::SMALL), 0u);
}

// Callers rely on this order: the action runs while the popup has its full size and the large kind
// is still busy. A popup it requests is therefore queued until the closing ends, instead of
// replacing the one on screen.
TEST_F(PopupManagerTest, ContinueRunsTheContinuationBeforeClosingAndItsPopupIsQueued) {
    PopupCreateInfo info = Info("result");
    std::vector<std::string> order;
    info.RightButtonCreateInfo.OnClickAction = [&] {
        // std::to_string prints six decimals, so a full scale is recorded as 1.000000.
        order.push_back(std::string("action, scale ") +
                        std::to_string(large.gameObject().transform().localScale.x));
        EXPECT_FALSE(Tweens::IsTweening(large.gameObject())) << "closing has not begun";
        PopupManager::ShowPopup(Info("next"));
    };
    PopupManager::ShowPopup(info);
    driver.AdvanceFrames(kSecond);
    PressRight(large);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], "action, scale 1.000000");
    EXPECT_EQ(manager.QueuedCount(PopupType::LARGE), 1u);
    driver.AdvanceFrames(kSecond);
    EXPECT_EQ(Title(large), "next");
}

// The halfway values tell the curves apart. By the usual formulas InExpo(0.5) is 2^-5, about
// 0.031, and OutCubic(0.5) is 0.875, so the popup is still tiny halfway through growing and
// already down to 0.125 halfway through shrinking.
TEST_F(PopupManagerTest, LargePopupGrowsWithExponentialEaseInAndShrinksWithCubicEaseOut) {
    PopupManager::ShowPopup(Info("grow"));
    // ShowPopup itself sets the scale to zero, so the popup is not at full size before its first
    // tween step.
    EXPECT_EQ(large.gameObject().transform().localScale, Vector3::Zero());
    driver.AdvanceFrames(kSecond / 2);
    EXPECT_NEAR(large.gameObject().transform().localScale.x, Easing::Evaluate(Ease::InExpo, 0.5f),
                1e-4f);
    driver.AdvanceFrames(kSecond / 2);
    EXPECT_EQ(large.gameObject().transform().localScale, Vector3::One());

    PressRight(large);
    driver.AdvanceFrames(kSecond / 2);
    EXPECT_NEAR(large.gameObject().transform().localScale.x,
                1.0f - Easing::Evaluate(Ease::OutCubic, 0.5f), 1e-4f);
    EXPECT_TRUE(Shown(large));
    driver.AdvanceFrames(kSecond / 2);
    EXPECT_EQ(large.gameObject().transform().localScale, Vector3::Zero());
    EXPECT_FALSE(Shown(large));
}

// With OutCubic(0.5) at 0.875, an eighth of SIDE_MOVEMENT is left halfway through the slide in.
TEST_F(PopupManagerTest, SmallPopupSlidesInToZeroAndOutToTheSideMovementKeepingY) {
    RectTransform& rt = *RectTransform::Of(small.gameObject());
    // Read before the popup shows, so that a slide which also moved y would be noticed.
    const float y = rt.AnchoredPosition().y;
    PopupManager::ShowPopup(Info("side", PopupType::SMALL));
    driver.AdvanceFrames(kSecond / 2);
    EXPECT_NEAR(rt.AnchoredPosition().x,
                PopupManager::SIDE_MOVEMENT * (1.0f - Easing::Evaluate(Ease::OutCubic, 0.5f)),
                1e-2f);
    driver.AdvanceFrames(kSecond / 2);
    EXPECT_EQ(rt.AnchoredPosition().x, 0.0f);
    EXPECT_EQ(rt.AnchoredPosition().y, y);

    PressRight(small);
    driver.AdvanceFrames(kSecond);
    EXPECT_EQ(rt.AnchoredPosition().x, PopupManager::SIDE_MOVEMENT);
    EXPECT_FALSE(Shown(small));
    EXPECT_FALSE(manager.IsBusy(PopupType::SMALL));
}

TEST_F(PopupManagerTest, BlockingPopupDimsTheSceneAndItsClosingUndimsIt) {
    EXPECT_FALSE(Backdrop().ActiveSelf()) << "hidden when the manager wakes";
    PopupManager::ShowPopup(Info("dim", PopupType::LARGE, true));
    EXPECT_TRUE(Backdrop().ActiveSelf());
    // The backdrop is active at once but fully transparent; the fade is linear, so half the time
    // gives half of ALPHA_FADE.
    EXPECT_EQ(BackdropAlpha(), 0.0f);
    driver.AdvanceFrames(kSecond / 2);
    EXPECT_NEAR(BackdropAlpha(), PopupManager::ALPHA_FADE / 2, 1e-3f);
    driver.AdvanceFrames(kSecond / 2);
    EXPECT_FLOAT_EQ(BackdropAlpha(), PopupManager::ALPHA_FADE);

    PressRight(large);
    // The object must stay active until its fade is over. Alpha zero and the switch to inactive
    // fall on the same frame, the 60th after the press.
    driver.AdvanceFrames(kSecond - 1);
    EXPECT_TRUE(Backdrop().ActiveSelf());
    driver.AdvanceFrame();
    EXPECT_EQ(BackdropAlpha(), 0.0f);
    EXPECT_FALSE(Backdrop().ActiveSelf());
}

TEST_F(PopupManagerTest, NonBlockingPopupLeavesTheBackdropAlone) {
    PopupManager::ShowPopup(Info("plain"));
    EXPECT_FALSE(Backdrop().ActiveSelf());
}

// The closing fade of one blocking popup ends in the frame the next one comes up; the next
// popup must keep its backdrop.
TEST_F(PopupManagerTest, QueuedBlockingPopupKeepsItsBackdropAfterThePreviousOneCloses) {
    PopupManager::ShowPopup(Info("one", PopupType::LARGE, true));
    PopupManager::ShowPopup(Info("two", PopupType::LARGE, true));
    driver.AdvanceFrames(kSecond);
    PressRight(large);
    driver.AdvanceFrames(kSecond);
    ASSERT_EQ(Title(large), "two");
    // Five frames past the end of the second popup's fade in, so that a late hide left over from
    // the first closing would show up here.
    driver.AdvanceFrames(kSecond + 5);
    EXPECT_TRUE(Backdrop().ActiveSelf());
    EXPECT_FLOAT_EQ(BackdropAlpha(), PopupManager::ALPHA_FADE);
}

// A second press while the popup shrinks must neither run the action again nor make the
// manager skip the popup queued behind it.
TEST_F(PopupManagerTest, PressDuringClosingIsIgnored) {
    int actions = 0;
    PopupCreateInfo first = Info("first");
    first.RightButtonCreateInfo.OnClickAction = [&] { ++actions; };
    PopupManager::ShowPopup(first);
    PopupManager::ShowPopup(Info("second"));
    PopupManager::ShowPopup(Info("third"));
    driver.AdvanceFrames(kSecond);
    PressRight(large);
    driver.AdvanceFrames(10);
    PressRight(large);
    EXPECT_EQ(actions, 1);
    // This makes 70 frames since the first press: the closing ended on frame 60. A press counted
    // twice would have taken two popups from the queue and left 0 waiting instead of 1.
    driver.AdvanceFrames(kSecond);
    EXPECT_EQ(Title(large), "second");
    EXPECT_EQ(manager.QueuedCount(PopupType::LARGE), 1u);
}

// The containers vanish without a closing animation, while the backdrop still takes its 60 frames
// to fade out.
TEST_F(PopupManagerTest, ClosePopupsHidesEverythingAtOnceAndForgetsTheQueue) {
    PopupManager::ShowPopup(Info("a", PopupType::LARGE, true));
    PopupManager::ShowPopup(Info("b", PopupType::LARGE, true));
    PopupManager::ShowPopup(Info("s", PopupType::SMALL));
    PopupManager::ShowPopup(Info("t", PopupType::SMALL));
    driver.AdvanceFrames(kSecond);

    PopupManager::ClosePopups();
    EXPECT_FALSE(Shown(large));
    EXPECT_FALSE(Shown(small));
    EXPECT_EQ(manager.QueuedCount(PopupType::LARGE), 0u);
    EXPECT_EQ(manager.QueuedCount(PopupType::SMALL), 0u);
    EXPECT_TRUE(Backdrop().ActiveSelf());
    driver.AdvanceFrames(kSecond / 2);
    EXPECT_NEAR(BackdropAlpha(), PopupManager::ALPHA_FADE / 2, 1e-3f);
    driver.AdvanceFrames(kSecond / 2);
    EXPECT_FALSE(Backdrop().ActiveSelf());

    driver.AdvanceFrames(3 * kSecond);
    EXPECT_FALSE(Shown(large)) << "queued popups never show";
    EXPECT_FALSE(Shown(small));

    // The kinds are idle again, so a popup requested later in the same scene shows.
    PopupManager::ShowPopup(Info("later"));
    EXPECT_TRUE(Shown(large));
    EXPECT_EQ(Title(large), "later");
}

// The end of the shrinking would normally fetch "b". ClosePopups comes on frame 10 of 60, and the
// 120 frames after it run well past that end, so a surviving callback would show itself.
TEST_F(PopupManagerTest, ClosePopupsDuringAClosingAnimationDoesNotBringTheNextPopupBack) {
    PopupManager::ShowPopup(Info("a"));
    PopupManager::ShowPopup(Info("b"));
    driver.AdvanceFrames(kSecond);
    PressRight(large);
    driver.AdvanceFrames(10);
    PopupManager::ClosePopups();
    driver.AdvanceFrames(2 * kSecond);
    EXPECT_FALSE(Shown(large));
    EXPECT_FALSE(manager.IsBusy(PopupType::LARGE));
}

// Clearing touches waiting popups alone. The shown one keeps its busy flag and closes as usual,
// and with nothing behind it the kind becomes idle.
TEST_F(PopupManagerTest, ClearAllQueuesKeepsThePopupOnScreenAndNothingFollowsIt) {
    PopupManager::ShowPopup(Info("on screen"));
    PopupManager::ShowPopup(Info("queued"));
    PopupManager::ShowPopup(Info("queued small", PopupType::SMALL));
    PopupManager::ShowPopup(Info("queued small 2", PopupType::SMALL));
    PopupManager::ClearAllQueues();
    EXPECT_TRUE(Shown(large));
    EXPECT_TRUE(manager.IsBusy(PopupType::LARGE));
    driver.AdvanceFrames(kSecond);
    PressRight(large);
    driver.AdvanceFrames(kSecond);
    EXPECT_FALSE(Shown(large));
    EXPECT_FALSE(manager.IsBusy(PopupType::LARGE));
    EXPECT_EQ(Title(small), "queued small");
}

TEST_F(PopupManagerTest, ClearingOneQueueLeavesTheOther) {
    PopupManager::ShowPopup(Info("a"));
    PopupManager::ShowPopup(Info("b"));
    PopupManager::ShowPopup(Info("s", PopupType::SMALL));
    PopupManager::ShowPopup(Info("t", PopupType::SMALL));
    PopupManager::ClearLargePopupQueue();
    // "b" and "t" were waiting behind "a" and "s", so emptying the large queue must leave exactly
    // "t".
    EXPECT_EQ(manager.QueuedCount(PopupType::LARGE), 0u);
    EXPECT_EQ(manager.QueuedCount(PopupType::SMALL), 1u);
    PopupManager::ClearSmallPopupQueue();
    EXPECT_EQ(manager.QueuedCount(PopupType::SMALL), 0u);
}

TEST_F(PopupManagerTest, ARealClickOnContinueClosesTheShownPopup) {
    bool continued = false;
    PopupCreateInfo info = Info("click me");
    info.RightButtonCreateInfo.OnClickAction = [&] { continued = true; };
    PopupManager::ShowPopup(info);
    driver.AdvanceFrames(kSecond + 1);
    // The click goes to the button's own object through ui, not through PressRight. If it is not
    // taken the test ends here, as the later checks would mean nothing.
    ASSERT_TRUE(ui.Click(large.rightButton->gameObject()));
    EXPECT_TRUE(continued);
    driver.AdvanceFrames(kSecond);
    EXPECT_FALSE(Shown(large));
}

TEST_F(PopupManagerTest, InstanceIsTheLiveManagerAndADestroyedOneCountsAsAbsent) {
    EXPECT_EQ(PopupManager::Instance(), &manager);
    Destroy(manager.gameObject());
    // No frame passes after Destroy: the instance has to read as null at once, and the request
    // below then logs an error.
    EXPECT_EQ(PopupManager::Instance(), nullptr);
    LogCapture log;
    PopupManager::ShowPopup(Info("nobody"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "PopupManager instance is missing."));
}

}  // namespace
}  // namespace PopupTest

namespace PopupTest {
namespace {

// Scene builders may request a popup before the manager wakes at the end of the build.
TEST(PopupManagerSceneTest, PopupRequestedWhileTheSceneIsBuiltStaysUp) {
    HeadlessDriver driver;
    driver.RegisterScene("WithPopup", [](Scene& scene) {
        SceneObject& root = scene.CreateObject("Canvas");
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>();
        BuildPopupLayer(root);
        // The request runs inside the builder. Waking normally hides the backdrop, so the checks
        // after the load make sure that it undoes neither this popup nor its dimming.
        PopupManager::ShowPopup(PopupManager::GetMonthStartInfo());
    });
    ASSERT_TRUE(driver.LoadSceneNow("WithPopup"));
    driver.AdvanceFrames(61);
    PopupManager* manager = PopupManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->largePopup->gameObject().ActiveInHierarchy());
    EXPECT_EQ(manager->largePopup->titleText->text, "New Month");
    EXPECT_TRUE(manager->fadeImage->gameObject().ActiveInHierarchy());
    EXPECT_FALSE(manager->smallPopup->gameObject().ActiveSelf());
}

}  // namespace
}  // namespace PopupTest
