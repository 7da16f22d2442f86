// What the scanner collects and what the visibility filter lets through: controls that can be
// used, custom targets once each, and nothing the player cannot see and click: under a popup
// or an opaque panel, in a faded or locked canvas group, off screen, with fewer than three of
// its corner samples topmost. With the step log on, each removal says why.
#include <gmock/gmock.h>

#include "NavigationFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "pointer_navigation/PointerNavigationScanner.h"
#include "pointer_navigation/PointerNavigationVisibilityFilter.h"

namespace NavigationTest {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// A game component that offers itself, the way the money pieces do.
struct Offered : Cloneable<Offered>, IPointerNavigationTarget {
    Ref<RectTransform> rect;
    Ref<Object> identity;
    bool eligible = true;
    RectTransform* PointerNavigationRectTransform() const override { return rect.Get(); }
    Object* PointerNavigationIdentity() override { return identity ? identity.Get() : this; }
    bool IsPointerNavigationTargetEligible() const override {
        return eligible && IsActiveAndEnabled();
    }
    void OnEnable() override { PointerNavigationTargets::Register(*this); }
    void OnDisable() override { PointerNavigationTargets::Unregister(*this); }
};

class ScanAndFilter : public Navigation {
protected:
    PointerNavigationScanner scanner;
    PointerNavigationVisibilityFilter filter{{&events}};

    std::vector<std::string> Visible() {
        auto& targets = scanner.Scan();
        filter.Filter(targets);
        return Names(targets);
    }
};

TEST_F(ScanAndFilter, TheScannerTakesUsableControlsAndEachCustomTargetOnce) {
    MakeButton("Usable", {300, 300});
    MakeButton("Locked", {500, 300}).interactable = false;
    Button& disabled = MakeButton("Disabled", {700, 300});
    disabled.SetEnabled(false);
    MakeButton("Hidden", {900, 300}).gameObject().SetActive(false);
    Canvas& off = MakeCanvas("OffCanvas");
    MakeButton("OnDisabledCanvas", {300, 600}, {80, 40}, &off.gameObject());
    off.SetEnabled(false);
    Canvas& gone = MakeCanvas("GoneCanvas");
    MakeButton("OnInactiveCanvas", {500, 600}, {80, 40}, &gone.gameObject());
    gone.gameObject().SetActive(false);
    // In a locked group: scanned here, removed by the filter.
    Image& panel = MakeImage("LockedPanel", {960, 800}, {400, 200});
    panel.gameObject().AddComponent<CanvasGroup>().interactable = false;
    MakeButton("InLockedGroup", {960, 800}, {80, 40}, &panel.gameObject());
    // Left out on purpose.
    Button& decoration = MakeButton("Decoration", {1100, 300});
    decoration.gameObject().AddComponent<PointerNavigationExcluded>();

    Image& piece = MakeImage("Piece", {1300, 300}, {60, 60});
    auto& offered = piece.gameObject().AddComponent<Offered>();
    offered.rect = &piece.rectTransform();
    // A second component naming the same identity is added once.
    auto& twin = piece.gameObject().AddComponent<Offered>();
    twin.rect = &piece.rectTransform();
    twin.identity = &offered;
    Image& spare = MakeImage("Spare", {1500, 300}, {60, 60});
    auto& ineligible = spare.gameObject().AddComponent<Offered>();
    ineligible.rect = &spare.rectTransform();
    ineligible.eligible = false;

    std::vector<PointerNavigationTarget>& first = scanner.Scan();
    EXPECT_THAT(Names(first), UnorderedElementsAre("Usable", "InLockedGroup", "Piece"));
    std::vector<PointerNavigationTarget>& second = scanner.Scan();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.size(), 3u);
    filter.Filter(second);
    EXPECT_THAT(Names(second), UnorderedElementsAre("Usable", "Piece"));
}

TEST_F(ScanAndFilter, ScreenCentresOfAnOverlayCanvasNeedNoCamera) {
    Button& b = MakeButton("B", {300, 200}, {100, 50});
    const PointerNavigationTarget t = TargetOf(b);
    EXPECT_EQ(PointerNavigationCanvasUtility::GetEventCamera(t.Canvas()), nullptr);
    EXPECT_NEAR(t.GetScreenCenter().x, 300.0f, 1e-3f);
    EXPECT_NEAR(t.GetScreenCenter().y, 200.0f, 1e-3f);
    EXPECT_TRUE(t.IsValid());
    Destroy(b.gameObject());
    EXPECT_FALSE(t.IsValid());
    EXPECT_STREQ(t.Name(), "<destroyed>");
}

TEST_F(ScanAndFilter, CoveredOffScreenAndFadedTargetsAreRemovedWithTheirReasons) {
    MakeButton("Free", {300, 540}, {120, 60});
    // Half slid off the left edge: two corner samples off screen.
    MakeButton("HalfOff", {0, 300}, {120, 60});
    // Right corner samples exactly on the right edge (x = 1920) still count.
    MakeButton("OnTheEdge", {1830, 300}, {200, 60});
    // Under an opaque panel drawn after it.
    MakeButton("Behind", {800, 540}, {120, 60});
    MakeImage("OpaquePanel", {800, 540}, {300, 200});
    // A label over the button is the button's own: still visible.
    Button& labelled = MakeButton("Labelled", {1200, 540}, {160, 60});
    Text& label = CreateUIObject("Label", &labelled.gameObject()).gameObject().AddComponent<Text>();
    StretchOver(label.rectTransform());
    label.text = "Go";
    // Faded groups: at 0.001 hidden, at 0.002 not.
    Image& faded = MakeImage("FadedPanel", {1500, 800}, {200, 120});
    faded.gameObject().AddComponent<CanvasGroup>().alpha = 0.001f;
    MakeButton("InFaded", {1500, 800}, {80, 40}, &faded.gameObject());
    Image& dim = MakeImage("DimPanel", {1500, 540}, {200, 120});
    dim.gameObject().AddComponent<CanvasGroup>().alpha = 0.002f;
    MakeButton("InDim", {1500, 540}, {80, 40}, &dim.gameObject());
    // A group that ignores its parents shields what is inside from a hidden one above.
    Image& outer = MakeImage("Outer", {600, 900}, {300, 150});
    outer.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    Image& inner = MakeImage("Inner", {600, 900}, {200, 100}, &outer.gameObject());
    inner.gameObject().AddComponent<CanvasGroup>().ignoreParentGroups = true;
    MakeButton("Shielded", {600, 900}, {80, 40}, &inner.gameObject());
    driver.AdvanceFrame();

    PointerNavigationDebug::Enabled = true;
    LogCapture log;
    PointerNavigationDebug::BeginStep("step");
    EXPECT_THAT(Visible(),
                UnorderedElementsAre("Free", "OnTheEdge", "Labelled", "InDim", "Shielded"));
    PointerNavigationDebug::EndStep();
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& text = log.Lines()[0].text;
    EXPECT_NE(text.find("[Filter] Removed 'HalfOff' at (0.0, 300.0): only 2/4 corners visible — "
                        "corner 0 at (-54.0, 273.0) off-screen; corner 1 at (-54.0, 327.0) "
                        "off-screen;"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[Filter] Removed 'Behind' at (800.0, 540.0): only 0/4 corners visible — "
                        "corner 0 at (746.0, 513.0) blocked by 'OpaquePanel';"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[Filter] Removed 'InFaded' at (1500.0, 800.0): hidden by a parent "
                        "CanvasGroup"),
              std::string::npos);
}

TEST_F(ScanAndFilter, AFullScreenPopupHidesEverythingBelowIt) {
    MakeButton("Calendar", {400, 400});
    MakeButton("Menu", {1500, 900});
    Canvas& popup = MakeCanvas("PopupCanvas", 500);
    Image& backdrop = MakeImage("Backdrop", {960, 540}, {1920, 1080}, &popup.gameObject());
    (void)backdrop;
    MakeButton("Continue", {960, 300}, {200, 80}, &popup.gameObject());
    EXPECT_THAT(Visible(), ElementsAre("Continue"));

    PointerNavigationDebug::Enabled = true;
    LogCapture log;
    PointerNavigationDebug::BeginStep("step");
    Visible();
    PointerNavigationDebug::EndStep();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("[Filter] Removed 'Calendar' at (400.0, 400.0): only 0/4 "
                                       "corners visible — corner 0 at (364.0, 382.0) blocked by "
                                       "'Backdrop';"),
              std::string::npos)
        << log.Lines()[0].text;

    popup.gameObject().SetActive(false);
    EXPECT_THAT(Visible(), UnorderedElementsAre("Calendar", "Menu"));
}

TEST_F(ScanAndFilter, AButtonScaledAwayIsNoTarget) {
    Image& popup = MakeImage("Popup", {960, 540}, {600, 400});
    MakeButton("Continue", {960, 400}, {200, 60}, &popup.gameObject());
    EXPECT_THAT(Visible(), ElementsAre("Continue"));
    // Shrinking away: tiny but there, then nothing.
    popup.transform().localScale = {0.05f, 0.05f, 1.0f};
    EXPECT_THAT(Visible(), ElementsAre("Continue"));
    popup.transform().localScale = {0.0f, 0.0f, 1.0f};
    EXPECT_TRUE(Visible().empty());
    EXPECT_EQ(filter.RejectionReason(), "collapsed to less than a pixel on screen");
}

TEST_F(ScanAndFilter, WithoutAnEventSystemOrTheStepLogNothingIsVisibleAndNothingLogged) {
    Button& b = MakeButton("B", {300, 300});
    PointerNavigationVisibilityFilter blind{{nullptr}};
    EXPECT_FALSE(blind.IsVisible(TargetOf(b)));
    EXPECT_EQ(blind.RejectionReason(), "invalid target or missing EventSystem");

    LogCapture log;
    PointerNavigationDebug::BeginStep("step");
    PointerNavigationDebug::Log("line");
    PointerNavigationDebug::EndStep();
    b.gameObject().SetActive(false);
    MakeButton("Off", {-300, 300});
    Visible();
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace NavigationTest
