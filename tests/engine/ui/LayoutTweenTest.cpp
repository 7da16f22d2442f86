// Vertical layout with rebuilds and size fitting; value animations with easing, completion
// callbacks, killing, destroyed targets and unscaled time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"

namespace UiTest {
namespace {

// Lays out the children of a list and animates values over frames of 1/60 second, comparing the
// results with sums worked out by hand. LayoutTest changes one padded list and then forces a
// rebuild or lets a frame do it. TweenTest starts tweens, advances frames, and looks at the
// target, the Tween handle and the count of active tweens. The time scale is shared beyond a
// single test, so a test that changes it must put it back.
class LayoutTest : public UiFixture {
protected:
    // The lambda needs canvas, which the base class has built before the members here are
    // initialised. The padding reads left, right, top, bottom. Heights are not stretched, so spare
    // room stays empty.
    RectTransform& list = [&]() -> RectTransform& {
        RectTransform& rt = CreateUIObject("Content", &canvas.gameObject());
        rt.SetSizeDelta({400, 300});
        auto& group = rt.gameObject().AddComponent<VerticalLayoutGroup>();
        group.padding = {10, 10, 20, 30};
        group.spacing = 5;
        group.childForceExpandHeight = false;
        return rt;
    }();
    // Must be declared after list: members are initialised in that order, and this looks up the
    // component that list's initialiser added.
    VerticalLayoutGroup& group = *list.gameObject().GetComponent<VerticalLayoutGroup>();

    RectTransform& Item(const std::string& name, float preferredHeight) {
        RectTransform& rt = CreateUIObject(name, &list.gameObject());
        rt.gameObject().AddComponent<Image>();
        rt.gameObject().AddComponent<LayoutElement>().preferredHeight = preferredHeight;
        return rt;
    }
    // Top edge of an element, measured downwards from the list's top edge.
    float TopOffset(RectTransform& rt) {
        // Corner 1 is the upper left and world y points up, so the element is subtracted from the
        // list to give a positive offset downwards.
        return list.GetWorldCorners()[1].y - rt.GetWorldCorners()[1].y;
    }
};

TEST_F(LayoutTest, RebuildStacksActiveChildrenWithPaddingAndSpacing) {
    RectTransform& a = Item("A", 40);
    RectTransform& hidden = Item("Hidden", 500);
    // An inactive child takes neither height nor spacing: B lands at 65, not 570.
    hidden.gameObject().SetActive(false);
    RectTransform& b = Item("B", 60);
    Text& text = CreateUIObject("Label", &list.gameObject()).gameObject().AddComponent<Text>();
    text.text = "Line one\nLine two";
    text.fontSize = 20;

    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_FLOAT_EQ(TopOffset(a), 20);
    EXPECT_FLOAT_EQ(TopOffset(b), 20 + 40 + 5);
    RectTransform& label = text.rectTransform();
    EXPECT_FLOAT_EQ(TopOffset(label), 20 + 40 + 5 + 60 + 5);
    EXPECT_FLOAT_EQ(label.GetRect().height, 2 * 20 * 1.2f);
    // Widths fill the padded inner width.
    EXPECT_FLOAT_EQ(a.GetRect().width, 380);
    EXPECT_FLOAT_EQ(a.GetWorldCorners()[0].x - list.GetWorldCorners()[0].x, 10);

    // A fitter makes the list as tall as its content wants.
    list.gameObject().AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    // The sum is 208, with the children, two gaps and both paddings, in place of the 300 set at
    // first.
    EXPECT_FLOAT_EQ(list.GetRect().height, 20 + 40 + 5 + 60 + 5 + 48 + 30);
    EXPECT_FLOAT_EQ(TopOffset(a), 20);
}

TEST_F(LayoutTest, AlignmentPlacesFixedSizeChildren) {
    // With control and stretching off, the group only places the children, which keep the sizes
    // set on them. B follows A by its height of 50 and the spacing of 5.
    group.childControlWidth = false;
    group.childControlHeight = false;
    group.childForceExpandWidth = false;
    group.childAlignment = TextAnchor::MiddleCenter;
    RectTransform& a = CreateUIObject("A", &list.gameObject());
    a.SetSizeDelta({100, 50});
    RectTransform& b = CreateUIObject("B", &list.gameObject());
    b.SetSizeDelta({200, 50});
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    // 105 of content in 250 of inner height, centred: 72.5 below the padding.
    EXPECT_FLOAT_EQ(TopOffset(a), 20 + 72.5f);
    EXPECT_FLOAT_EQ(TopOffset(b), 20 + 72.5f + 55);
    EXPECT_FLOAT_EQ(a.GetRect().width, 100);
    EXPECT_FLOAT_EQ(a.WorldCenter().x, list.WorldCenter().x);
    EXPECT_FLOAT_EQ(b.WorldCenter().x, list.WorldCenter().x);
}

TEST_F(LayoutTest, LayoutFollowsChangesOnTheNextFrame) {
    RectTransform& a = Item("A", 40);
    RectTransform& b = Item("B", 60);
    // No rebuild is asked for: adding the items, and later hiding A, is enough for the next frame
    // to lay out again.
    driver.AdvanceFrame();
    EXPECT_FLOAT_EQ(TopOffset(b), 65);
    a.gameObject().SetActive(false);
    driver.AdvanceFrame();
    EXPECT_FLOAT_EQ(TopOffset(b), 20);
}

TEST_F(LayoutTest, RebuildsFollowGroupsAndFittersAddedDisabledAndDestroyed) {
    RectTransform& a = Item("A", 40);
    RectTransform& b = Item("B", 60);
    auto leftOffset = [&](RectTransform& rt) {
        return rt.GetWorldCorners()[0].x - list.GetWorldCorners()[0].x;
    };
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_FLOAT_EQ(TopOffset(b), 65);

    // A second group after the first: the first enabled one arranges.
    auto& row = list.gameObject().AddComponent<HorizontalLayoutGroup>();
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_FLOAT_EQ(TopOffset(b), 65);
    group.SetEnabled(false);
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    // The row has no padding or spacing set and shares the width of 400 equally, so B starts at
    // 200.
    EXPECT_FLOAT_EQ(leftOffset(a), 0);
    EXPECT_FLOAT_EQ(leftOffset(b), 200);
    group.SetEnabled(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_FLOAT_EQ(TopOffset(b), 65);
    // The fixture's group reference must not be used in this test from here on.
    Destroy(group);
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_FLOAT_EQ(leftOffset(b), 200);

    // Without any group the children stay where they are put.
    Destroy(row);
    driver.AdvanceFrame();
    b.SetAnchoredPosition({123, -45});
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_FLOAT_EQ(b.AnchoredPosition().x, 123);
    EXPECT_FLOAT_EQ(b.AnchoredPosition().y, -45);

    // A fitter sizes only while it is there.
    auto& fitter = list.gameObject().AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = FitMode::PreferredSize;
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_FLOAT_EQ(list.GetRect().width, 0);  // no group, no text: nothing wants width
    Destroy(fitter);
    // The fitter left the width at 0, so 400 is set by hand; the rebuild must then leave it alone.
    list.SetSizeDelta({400, 300});
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_FLOAT_EQ(list.GetRect().width, 400);
}

// The popup starts at an anchored x of 0, which the tests of killed and stopped tweens rely on
// when they expect it not to have moved.
class TweenTest : public UiFixture {
protected:
    RectTransform& popup = [&]() -> RectTransform& {
        RectTransform& rt = CreateUIObject("Popup", &canvas.gameObject());
        rt.gameObject().AddComponent<Image>();
        return rt;
    }();
};

TEST_F(TweenTest, ScaleInExpoCompletesAfterItsDurationWithCallback) {
    popup.gameObject().transform().localScale = {0, 0, 0};
    int completed = 0;
    Tweens::LocalScale(popup.gameObject(), Vector3::One(), 1.0f, Ease::InExpo).OnComplete([&] {
        ++completed;
    });
    driver.AdvanceFrames(30);
    // 30 frames are half the duration, so the curve gives 2 to the power of -5, or 0.03125.
    float expected = std::pow(2.0f, 10.0f * (0.5f - 1.0f));
    EXPECT_NEAR(popup.gameObject().transform().localScale.x, expected, 1e-4f);
    driver.AdvanceFrames(29);
    EXPECT_EQ(completed, 0);
    driver.AdvanceFrame();  // 60 frames of 1/60 s
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(popup.gameObject().transform().localScale, Vector3::One());
    driver.AdvanceFrames(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, AnchoredXAndAlphasEase) {
    popup.SetAnchoredPosition({600, 40});
    Image& image = *popup.gameObject().GetComponent<Image>();
    image.color = Color(0.2f, 0.3f, 0.4f, 0.0f);
    CanvasGroup& group = popup.gameObject().AddComponent<CanvasGroup>();
    Tween slide = Tweens::AnchoredPositionX(popup, 0.0f, 1.0f, Ease::OutCubic);
    Tweens::Alpha(image, 0.6f, 1.0f);
    Tweens::Alpha(group, 0.0f, 0.5f, Ease::InOutQuad);
    driver.AdvanceFrames(30);
    EXPECT_NEAR(popup.AnchoredPosition().x, 600.0f * 0.125f, 1e-2f);  // 1 - 0.875 left
    EXPECT_EQ(popup.AnchoredPosition().y, 40);
    EXPECT_NEAR(image.color.a, 0.3f, 1e-4f);
    EXPECT_EQ(image.color.r, 0.2f);
    // This fade lasts only 0.5 s, so it has reached its end value while the other two are halfway.
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_TRUE(slide.IsActive());
    driver.AdvanceFrames(30);
    EXPECT_TRUE(slide.IsCompleted());
    EXPECT_EQ(popup.AnchoredPosition().x, 0.0f);
    EXPECT_EQ(image.color.a, 0.6f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetsAndKilledTweensEndWithoutCallback) {
    int completed = 0;
    // The three tweens target the object, a component on it and a separate object. Destroying the
    // popup must end the first two, and Kill the third.
    Tweens::LocalScale(popup.gameObject(), {2, 2, 2}, 1.0f).OnComplete([&] { ++completed; });
    Tween fade =
        Tweens::Alpha(*popup.gameObject().GetComponent<Image>(), 0.0f, 1.0f).OnComplete([&] {
            ++completed;
        });
    RectTransform& other = CreateUIObject("Other", &canvas.gameObject());
    Tween slide = Tweens::AnchoredPositionX(other, 100, 1.0f).OnComplete([&] { ++completed; });
    driver.AdvanceFrames(10);
    EXPECT_TRUE(Tweens::IsTweening(popup.gameObject()));
    Destroy(popup.gameObject());
    slide.Kill();
    // Long enough for each 1 s tween to have completed had it gone on, so a count of 0 means no
    // callback was merely still to come.
    driver.AdvanceFrames(60);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(slide.IsActive());
    // Kill does not jump to the end value.
    EXPECT_LT(other.AnchoredPosition().x, 100);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillTweensOfAnObjectIncludesItsComponents) {
    Tweens::LocalScale(popup.gameObject(), {2, 2, 2}, 1.0f);
    Tweens::AnchoredPositionX(popup, 50, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    // The scale is tweened on the object and the slide on its RectTransform; killing by object
    // ends both.
    Tweens::KillTweensOf(popup.gameObject());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    driver.AdvanceFrames(5);
    // No frame ran between start and kill, so this also shows that starting a tween does not move
    // its target.
    EXPECT_EQ(popup.AnchoredPosition().x, 0);
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeIsStopped) {
    Time::SetTimeScale(0.0f);
    Tween scaled = Tweens::AnchoredPositionX(popup, 100, 0.5f);
    RectTransform& other = CreateUIObject("Other", &canvas.gameObject());
    Tween unscaled = Tweens::AnchoredPositionX(other, 100, 0.5f).SetUnscaledTime();
    // 0.5 s is 30 frames; the extra one is a margin.
    driver.AdvanceFrames(31);
    EXPECT_TRUE(unscaled.IsCompleted());
    EXPECT_EQ(other.AnchoredPosition().x, 100);
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_EQ(popup.AnchoredPosition().x, 0);
    // The time scale outlives the test. The checks above are EXPECTs, which carry on after a
    // failure, so the reset is still reached.
    Time::SetTimeScale(1.0f);
}

// The handle is taken by value and lives as long as the coroutine, but resumed is only a pointer,
// so the int must outlive the task.
Task<> WaitForTween(Tween tween, int* resumed) {
    co_await tween.Completion();
    ++*resumed;
}

TEST_F(TweenTest, TasksCanWaitForATween) {
    int resumed = 0;
    Tween t = Tweens::LocalScale(popup.gameObject(), {3, 3, 3}, 0.25f);
    Tasks::Start(WaitForTween(t, &resumed));
    // 0.25 s is 15 frames: after 14 the task still waits, and it resumes in the same frame in
    // which the tween completes.
    driver.AdvanceFrames(14);
    EXPECT_EQ(resumed, 0);
    driver.AdvanceFrame();
    EXPECT_EQ(resumed, 1);
}

}  // namespace
}  // namespace UiTest
