// The controller driven by key presses through the frame loop: K shows the pointer on the
// first target, the arrows move it, Return and Space use the target once, text fields keep
// their keys, and the pointer follows the screen when its target is covered or goes away.
#include <gmock/gmock.h>

#include <tuple>

#include "NavigationFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "pointer_navigation/PointerNavigationKit.h"

namespace NavigationTest {
namespace {

class Controller : public Navigation {
protected:
    PointerNavigationController& controller = BuildPointerNavigation(Scenes::Active());

    RectTransform& Pointer() const { return *controller.pointerRectTransform; }
    bool PointerShown() const { return Pointer().gameObject().ActiveInHierarchy(); }
    std::string Current() const {
        return controller.HasCurrentTarget() ? controller.CurrentTarget().Name() : "none";
    }
    Vector2 PointerCentre() const { return *UiDriver::ScreenCenter(Pointer().gameObject()); }
    void Press(Key key) { ui.PressKey(key); }
};

TEST_F(Controller, KShowsThePointerOnTheLeftmostTargetNearestTheMiddle) {
    MakeButton("Middle", {900, 540});
    MakeButton("LeftHigh", {300, 900});
    MakeButton("LeftLow", {300, 500});
    driver.AdvanceFrame();
    EXPECT_FALSE(PointerShown());
    Press(Key::RightArrow);  // nothing while the navigation is off
    EXPECT_FALSE(PointerShown());

    Press(Key::K);
    EXPECT_TRUE(PointerNavigationController::IsEnabled());
    EXPECT_TRUE(PointerShown());
    EXPECT_EQ(Current(), "LeftLow");
    EXPECT_NEAR(PointerCentre().x, 300.0f, 0.5f);
    EXPECT_NEAR(PointerCentre().y, 500.0f, 0.5f);
    // The frame surrounds the target.
    EXPECT_GT(Pointer().GetRect().width, 80.0f);

    Press(Key::RightArrow);
    EXPECT_EQ(Current(), "Middle");
    Press(Key::UpArrow);
    EXPECT_EQ(Current(), "LeftHigh");

    // Off forgets the target; on again starts from the first one.
    Press(Key::K);
    EXPECT_FALSE(PointerShown());
    EXPECT_FALSE(controller.HasCurrentTarget());
    Press(Key::K);
    EXPECT_EQ(Current(), "LeftLow");
}

TEST_F(Controller, TwoArrowsInOneFrameMoveOnce) {
    MakeButton("A", {300, 540});
    MakeButton("B", {600, 540});
    MakeButton("C", {300, 800});
    Press(Key::K);
    ASSERT_EQ(Current(), "A");
    driver.PressKey(Key::RightArrow);
    driver.PressKey(Key::UpArrow);
    driver.AdvanceFrame();
    EXPECT_EQ(Current(), "B");
}

TEST_F(Controller, TheUseKeyActsOnceOnButtonsTogglesAndFields) {
    int clicks = 0;
    Button& button = MakeButton("Button", {300, 540});
    button.onClick.AddListener([&] { ++clicks; });
    Image& box = MakeImage("Toggle", {600, 540}, {40, 40});
    Toggle& toggle = box.gameObject().AddComponent<Toggle>();
    Image& field = MakeImage("Name", {900, 540}, {300, 50});
    InputField& input = field.gameObject().AddComponent<InputField>();
    Text& label = CreateUIObject("Text", &field.gameObject()).gameObject().AddComponent<Text>();
    StretchOver(label.rectTransform());
    input.textComponent = &label;

    Press(Key::K);
    ASSERT_EQ(Current(), "Button");
    Press(Key::Return);
    EXPECT_EQ(clicks, 1);
    Press(Key::Space);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Current(), "Button");  // the nearest after the action: itself

    Press(Key::RightArrow);
    ASSERT_EQ(Current(), "Toggle");
    Press(Key::Return);
    EXPECT_TRUE(toggle.IsOn());
    Press(Key::Space);
    EXPECT_FALSE(toggle.IsOn());

    // The field takes the focus; the key that gave it is neither typed nor an end of edit.
    Press(Key::RightArrow);
    ASSERT_EQ(Current(), "Name");
    Press(Key::Space);
    EXPECT_TRUE(input.IsFocused());
    EXPECT_EQ(input.text(), "");
    // A name with a k: K, Space and the arrows are the field's.
    driver.PressKey(Key::K);
    driver.TypeText("Mika K");
    driver.AdvanceFrame();
    Press(Key::LeftArrow);
    EXPECT_EQ(input.text(), "Mika K");
    EXPECT_TRUE(PointerNavigationController::IsEnabled());
    EXPECT_EQ(Current(), "Name");
    // Return ends the edit and does not also use the target.
    Press(Key::Return);
    EXPECT_FALSE(input.IsFocused());
    EXPECT_EQ(input.text(), "Mika K");
    EXPECT_FALSE(input.IsFocused());
    // Afterwards the keys are the navigation's again; Tab leaves a field keeping its text.
    Press(Key::Return);
    EXPECT_TRUE(input.IsFocused());
    driver.TypeText("a");
    driver.AdvanceFrame();
    Press(Key::Tab);
    EXPECT_FALSE(input.IsFocused());
    EXPECT_EQ(input.text(), "Mika Ka");
    Press(Key::LeftArrow);
    EXPECT_EQ(Current(), "Toggle");
    EXPECT_EQ(clicks, 2);
}

// Takes Return for itself while it is enabled, the way the calculator takes it for "=".
struct ReturnTaker : Cloneable<ReturnTaker> {
    int taken = 0;
    void Update() override {
        if (Input::GetKeyDown(Key::Return)) {
            Input::UseKey(Key::Return);
            ++taken;
        }
    }
};

TEST_F(Controller, AKeyAnotherComponentActedOnIsLeftToIt) {
    int clicks = 0;
    MakeButton("Button", {300, 540}).onClick.AddListener([&] { ++clicks; });
    Press(Key::K);
    ASSERT_EQ(Current(), "Button");
    auto& taker = CreateObject("Calculator").AddComponent<ReturnTaker>();
    Press(Key::Return);
    EXPECT_EQ(taker.taken, 1);
    EXPECT_EQ(clicks, 0);
    Press(Key::Space);  // the other use key is still the pointer's
    EXPECT_EQ(clicks, 1);
    taker.SetEnabled(false);
    Press(Key::Return);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Controller, ADropdownOpensByKeyAndItsListIsWalkedWithoutItsBlocker) {
    Image& box = MakeImage("Choice", {960, 700}, {300, 40});
    Dropdown& dropdown = box.gameObject().AddComponent<Dropdown>();
    dropdown.AddOptions({"Ada", "Bo", "Cleo"});
    Press(Key::K);
    ASSERT_EQ(Current(), "Choice");
    Press(Key::Return);
    ASSERT_TRUE(dropdown.IsExpanded());
    driver.AdvanceFrame();
    // On the list, never on the transparent blocker behind it.
    EXPECT_EQ(Current(), "Item 0: Ada");
    Press(Key::DownArrow);
    Press(Key::DownArrow);
    EXPECT_EQ(Current(), "Item 2: Cleo");
    Press(Key::Return);
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.Value(), 2);
    driver.AdvanceFrame();
    EXPECT_EQ(Current(), "Choice");
}

TEST_F(Controller, ThePointerSnapsToTheNearestVisibleTargetWhenItsOwnIsCoveredOrGone) {
    MakeButton("Far", {200, 540});
    Button& near = MakeButton("Near", {1400, 540});
    Image& panel = MakeImage("Panel", {1600, 540}, {400, 300});
    Button& onPanel = MakeButton("OnPanel", {1600, 540}, {80, 40}, &panel.gameObject());
    Press(Key::K);
    Press(Key::LeftArrow);  // wraps to the right edge
    ASSERT_EQ(Current(), "OnPanel");

    // The panel slides off screen: the pointer goes to the nearest that is left.
    RectTransform& rect = panel.rectTransform();
    rect.SetAnchoredPosition(rect.AnchoredPosition() + Vector2{800.0f, 0.0f});
    driver.AdvanceFrame();
    EXPECT_EQ(Current(), "Near");
    EXPECT_NEAR(PointerCentre().x, 1400.0f, 0.5f);

    // A popup over everything: its button.
    Canvas& popup = MakeCanvas("Popup", 500);
    MakeImage("Backdrop", {960, 540}, {1920, 1080}, &popup.gameObject());
    Button& ok = MakeButton("Ok", {960, 300}, {160, 60}, &popup.gameObject());
    driver.AdvanceFrame();
    EXPECT_EQ(Current(), "Ok");
    // Using it closes the popup: the pointer comes back to the nearest below.
    ok.onClick.AddListener([&] { Destroy(popup.gameObject()); });
    Press(Key::Return);
    driver.AdvanceFrame();
    EXPECT_EQ(Current(), "Near");

    // The target moves (a camera travel, say): the pointer goes with it.
    RectTransform& nearRect = *RectTransform::Of(near.gameObject());
    nearRect.SetAnchoredPosition(nearRect.AnchoredPosition() + Vector2{0.0f, 100.0f});
    driver.AdvanceFrame();
    EXPECT_NEAR(PointerCentre().y, 640.0f, 0.5f);

    // Everything goes: hidden pointer, and it comes back on the first target that shows.
    near.gameObject().SetActive(false);
    Destroy(onPanel.gameObject());
    SceneObject* far = UiDriver::Find("Far");
    far->SetActive(false);
    driver.AdvanceFrame();
    EXPECT_FALSE(PointerShown());
    far->SetActive(true);
    driver.AdvanceFrame();
    EXPECT_TRUE(PointerShown());
    EXPECT_EQ(Current(), "Far");
}

TEST_F(Controller, ANewSceneStartsOnItsFirstTargetAndTheNavigationStaysOn) {
    MakeButton("OldRight", {1700, 540});
    Press(Key::K);
    Press(Key::LeftArrow);
    ASSERT_EQ(Current(), "OldRight");
    driver.RegisterScene("Next", [](Scene& scene) {
        scene.CreateObject("EventSystem").AddComponent<EventSystem>();
        SceneObject& root = scene.CreateObject("NextCanvas");
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>();
        for (auto [name, x, y] :
             {std::tuple{"FarRight", 1800.0f, 540.0f}, std::tuple{"LeftTop", 200.0f, 900.0f},
              std::tuple{"LeftMiddle", 200.0f, 560.0f}}) {
            // The canvas is placed once it wakes: positions from its centre.
            RectTransform& b = CreateUIObject(name, &root);
            b.SetSizeDelta({80, 40});
            b.SetAnchoredPosition({x - kWidth / 2.0f, y - kHeight / 2.0f});
            b.gameObject().AddComponent<Image>();
            b.gameObject().AddComponent<Button>();
        }
    });
    ASSERT_TRUE(driver.LoadSceneNow("Next"));
    driver.AdvanceFrame();
    EXPECT_TRUE(PointerNavigationController::IsEnabled());
    // Not the nearest to where the pointer was: the new screen's first target.
    EXPECT_EQ(Current(), "LeftMiddle");
    EXPECT_TRUE(PointerShown());
}

TEST_F(Controller, OneKeyPressIsOneStepLogEntryInOrder) {
    controller.logNavigationDebug = true;
    MakeButton("A", {300, 540});
    MakeButton("B", {600, 540});
    MakeButton("Off", {-200, 540});
    Press(Key::K);
    LogCapture log;
    Press(Key::RightArrow);
    // One step entry (beside the report of where the pointer went).
    std::vector<std::string> steps;
    for (const LogLine& line : log.Lines())
        if (line.text.find("[PointerNavigation]") != std::string::npos)
            steps.push_back(line.text);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_TRUE(log.HasContaining(LogLevel::Info, "Pointer on Canvas/B at 600,540 size 80x40"));
    const std::string& text = steps[0];
    const char* order[] = {"[PointerNavigation] Navigate Right",
                           "[Scan] 3 targets before visibility filter",
                           "[Filter] Removed 'Off'",
                           "[Filter] 2 targets remain after visibility filter:",
                           "    'A' at (300.0, 540.0)",
                           "[Current] 'A' at (300.0, 540.0)",
                           "[Directional] 'B' at (600.0, 540.0) ratio=0.000",
                           "[Result] Selected 'B' at (600.0, 540.0)"};
    size_t at = 0;
    for (const char* part : order) {
        const size_t found = text.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << "\n" << text;
        at = found;
    }
}

TEST_F(Controller, WithoutItsPointerTheControllerWarnsAndDoesNothing) {
    controller.pointerRectTransform = nullptr;
    controller.pointerCanvas = nullptr;
    MakeButton("A", {300, 540});
    LogCapture log;
    Press(Key::K);
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "PointerNavigationController is missing required runtime references."));
    EXPECT_FALSE(controller.HasCurrentTarget());
}

}  // namespace
}  // namespace NavigationTest
