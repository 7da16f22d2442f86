// The desk props in headless scenes: the calculator from the keyboard, the tablet's screen
// switch, the title bar drag, the turning busy indicator, quitting.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Culture.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Device.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "props/ButtonSetup.h"
#include "props/Calculator.h"
#include "props/CalculatorDemo.h"
#include "props/CalculatorKeys.h"
#include "props/DragTitleBar.h"
#include "props/SmallBehaviours.h"
#include "props/Tablet.h"

namespace {

using namespace Engine;
using namespace Engine::UI;

// Builds small scenes in code, feeds them keys, typed characters and mouse drags through the
// headless driver, and checks what the props did after the next frame. The fixture supplies an
// event system and a canvas; MakeCalculator and MakeTablet add the larger props, wired by hand.
// Input is queued first and takes effect when the driver advances, so most checks follow an
// AdvanceFrame. Time is simulated in the same way, which gives rotation and step timers exact
// expected values.
class DeskPropsTest : public ::testing::Test {
protected:
    DeskPropsTest() {
        CreateObject("EventSystem").AddComponent<EventSystem>();
        RectTransform& root = CreateUIObject("Canvas");
        canvas = &root.gameObject().AddComponent<Canvas>();
    }

    // A calculator with one plain button per key of the key table under its button holder.
    Calculator& MakeCalculator() {
        RectTransform& window = CreateSizedUIObject("Calculator", canvas->gameObject(), {300, 400});
        Calculator& calc = window.gameObject().AddComponent<Calculator>();
        RectTransform& holder = CreateSizedUIObject("Buttons", window.gameObject(), {300, 300});
        calc.buttonHolder = &holder.gameObject();
        for (const CalculatorKey& key : CalculatorKeyTable()) {
            RectTransform& rect = CreateSizedUIObject(key.name, holder.gameObject(), {50, 40});
            rect.gameObject().AddComponent<Image>();
            Button& button = rect.gameObject().AddComponent<Button>();
            // The setup carries the label and the keys that trigger this button. Label and keys
            // come from the same table row as the press action, so they cannot drift apart.
            ButtonSetup& setup = rect.gameObject().AddComponent<ButtonSetup>();
            setup.buttonText = key.label;
            setup.keycode = key.keycode;
            setup.otherKeys = key.otherKeys;
            setup.characters = key.characters;
            // The child has to be called "Text": the first test finds it by that path and expects
            // the label there after one frame.
            CreateSizedUIObject("Text", rect.gameObject(), {50, 40})
                .gameObject()
                .AddComponent<Text>();
            // The listener holds a Ref and asks it for the calculator on each click, so a click
            // after the calculator is gone does nothing. The action is copied out of the table row
            // because the listener outlives this loop.
            Ref<Calculator> target(calc);
            auto press = key.press;
            button.onClick.AddListener([target, press] {
                if (Calculator* c = target.Get())
                    press(*c);
            });
        }
        return calc;
    }

    // Initialised before the constructor's body runs, so the driver exists when the event system
    // and the canvas are created.
    HeadlessDriver driver{HeadlessDriver::DEFAULT_STEP, 800, 600};
    Canvas* canvas = nullptr;
};

TEST_F(DeskPropsTest, CalculatorAnswersTheKeyboardButNotWhileATextFieldHasTheFocus) {
    Calculator& calc = MakeCalculator();
    driver.AdvanceFrame();
    EXPECT_EQ(calc.gameObject().Find("Buttons/KeyPlus/Text")->GetComponent<Text>()->text, "+");
    // 12 + 3 and Return as "=" give 15, with digits from the main row and the plus from the
    // keypad.
    for (Key key : {Key::Alpha1, Key::Alpha2, Key::KeypadPlus, Key::Alpha3, Key::Return}) {
        driver.PressKey(key);
        driver.AdvanceFrame();
    }
    EXPECT_EQ(calc.DisplayText(), "15");

    // Typed characters press their keys in typing order, once each, whatever the layout
    // needed to type them (Shift and = for "+" here).
    driver.PressKey(Key::Escape);
    driver.AdvanceFrame();
    driver.KeyDown(Key::LeftShift);
    // The physical key is the one for "=", but with Shift it types "+". The typed character has to
    // win: 21 + 4 gives 25, while a press of "=" as well would upset the sum.
    driver.PressKey(Key::Equals);
    driver.TypeText("21+");
    driver.AdvanceFrame();
    driver.KeyUp(Key::LeftShift);
    driver.TypeText("4=");
    driver.AdvanceFrame();
    EXPECT_EQ(calc.DisplayText(), "25");

    RectTransform& fieldRect = CreateSizedUIObject("Field", canvas->gameObject(), {200, 40});
    fieldRect.gameObject().AddComponent<Image>();
    InputField& field = fieldRect.gameObject().AddComponent<InputField>();
    driver.AdvanceFrame();
    field.ActivateInputField();
    driver.AdvanceFrame();
    const char* typed[] = {"1", "2", "+", "3"};
    const Key keys[] = {Key::Alpha1, Key::Alpha2, Key::KeypadPlus, Key::Alpha3};
    // Each step sends both the character and the key, as a real keystroke does. The calculator has
    // to ignore both ways in while the field has the focus, and its display stays at 25.
    for (int i = 0; i < 4; ++i) {
        driver.TypeText(typed[i]);
        driver.PressKey(keys[i]);
        driver.AdvanceFrame();
    }
    EXPECT_EQ(field.text(), "12+3");
    EXPECT_EQ(calc.DisplayText(), "25");
}

TEST_F(DeskPropsTest, ClosedCalculatorHearsNoKeysAndTheOpenerTakesTheResult) {
    Calculator& calc = MakeCalculator();
    RectTransform& noteRect = CreateSizedUIObject("Note", canvas->gameObject(), {200, 40});
    Text& note = noteRect.gameObject().AddComponent<Text>();
    CalculatorDemo& opener = CreateObject("Opener").AddComponent<CalculatorDemo>();
    opener.calc = &calc;
    opener.numberText = &note;
    driver.AdvanceFrame();

    opener.OnCalcButtonPressed();
    // The whole calculation arrives within a single frame, so the characters must be handled in
    // order: 20 - 13.45 = 6.55.
    driver.TypeText("20-13.45=");
    driver.AdvanceFrame();
    EXPECT_EQ(calc.DisplayText(), "6.55");
    // OK hands the display to the opener, which writes it to the note and closes the calculator.
    calc.gameObject().Find("Buttons/KeyOK")->GetComponent<Button>()->Press();
    EXPECT_EQ(note.text, "6.55");
    EXPECT_FALSE(calc.gameObject().ActiveSelf());

    // Sent as a character and as a key, so that neither path reaches the closed calculator.
    driver.TypeText("9");
    driver.PressKey(Key::Alpha9);
    driver.AdvanceFrame();
    EXPECT_EQ(calc.DisplayText(), "6.55");  // kept while closed, and deaf
    opener.OnCalcButtonPressed();
    // Opening again starts from zero; the old result survives just until then.
    EXPECT_EQ(calc.DisplayText(), "0");
}

// A tablet with a model of two surfaces (the body, then the screen) and a camera to show.
struct TabletParts {
    // Plain pointers to components that the scene objects hold, so they are good as long as those
    // objects live.
    SurfaceRenderer* model = nullptr;
    TabletDisplayController* controller = nullptr;
    Camera* camera = nullptr;
};

TabletParts MakeTablet(bool withScreenSurface) {
    TabletParts parts;
    SceneObject& lens = CreateObject("SecurityCamera");
    parts.camera = &lens.AddComponent<Camera>();
    lens.AddComponent<FreebieCameraHookupScript>();

    RectTransform& tablet = CreateUIObject("Tablet");
    // Kept inactive until the renderer, the materials and the controller's fields are set, so that
    // the components start with everything in place.
    tablet.gameObject().SetActive(false);
    parts.model = &tablet.gameObject().AddComponent<SurfaceRenderer>();
    auto body = std::make_shared<Material>(Material{"TabletBody", "", Color::Black()});
    auto screen = std::make_shared<Material>(Material{"TabletScreen", "render:x", Color::White()});
    auto off = std::make_shared<Material>(Material{"TabletOff", "", Color::Gray()});
    std::vector<MaterialRef> surfaces = {body};
    // The surface's material carries the suffix "(Instance)", unlike the controller's own screen
    // material. The screen must still be found, at index 1 behind the body.
    if (withScreenSurface)
        surfaces.push_back(std::make_shared<Material>(Material{"TabletScreen (Instance)", "", {}}));
    parts.model->SetSharedMaterials(surfaces);
    parts.controller = &tablet.gameObject().AddComponent<TabletDisplayController>();
    parts.controller->toggleCamera = true;
    parts.controller->m_displayRenderer = parts.model;
    parts.controller->m_cameraRenderMaterial = screen;
    parts.controller->m_disabledMaterial = off;
    tablet.gameObject().AddComponent<TabletInput>();
    tablet.gameObject().SetActive(true);
    return parts;
}

TEST_F(DeskPropsTest, F12TwiceBringsTheCameraPictureBackWithTheCameraOffInBetween) {
    const TabletParts t = MakeTablet(true);
    driver.AdvanceFrame();
    EXPECT_EQ(t.controller->ScreenIndex(), 1);
    EXPECT_TRUE(t.controller->DisplayOn());

    driver.PressKey(Key::F12);
    driver.AdvanceFrame();
    EXPECT_FALSE(t.controller->DisplayOn());
    // The camera goes off with the display, so it does not go on drawing a picture nobody sees.
    EXPECT_FALSE(t.camera->Enabled());
    ASSERT_EQ(t.model->sharedMaterials().size(), 2u);
    EXPECT_EQ(t.model->sharedMaterials()[1]->name, "TabletOff");
    // Changing the material list is not enough: the graphic that draws the surface must take over
    // its colour, and the picture again when the display returns.
    EXPECT_EQ(t.model->surfaces[1].Get()->color, Color::Gray());

    driver.PressKey(Key::F12);
    driver.AdvanceFrame();
    EXPECT_TRUE(t.controller->DisplayOn());
    EXPECT_TRUE(t.camera->Enabled());
    EXPECT_EQ(t.model->sharedMaterials()[1]->name, "TabletScreen");
    EXPECT_EQ(t.model->surfaces[1].Get()->sprite, "render:x");
}

// Without a surface to match, the controller appends its screen material to its own list behind
// the body, hence index 1 again. The model keeps its single material until the first toggle, which
// also creates the object that draws the new surface.
TEST_F(DeskPropsTest, TabletWithoutAScreenSurfaceGetsOne) {
    const TabletParts t = MakeTablet(false);
    driver.AdvanceFrame();
    EXPECT_EQ(t.controller->ScreenIndex(), 1);
    ASSERT_EQ(t.controller->CurrentMaterials().size(), 2u);
    EXPECT_EQ(t.controller->CurrentMaterials()[1]->name, "TabletScreen");
    EXPECT_EQ(t.model->sharedMaterials().size(), 1u);  // the model changes at the first toggle

    t.controller->ToggleDisplay();
    ASSERT_EQ(t.model->sharedMaterials().size(), 2u);
    EXPECT_EQ(t.model->sharedMaterials()[1]->name, "TabletOff");
    ASSERT_NE(t.model->surfaces[1].Get(), nullptr);
    EXPECT_EQ(t.model->surfaces[1].Get()->gameObject().Name(), "Surface 1");
}

TEST_F(DeskPropsTest, TabletWithoutMaterialsLogsAndStaysAsItIs) {
    TabletParts t = MakeTablet(true);
    // Taken away before the first frame, so the controller starts without it. The toggle must then
    // change neither the state nor the model's materials.
    t.controller->m_disabledMaterial = nullptr;
    driver.AdvanceFrame();
    t.controller->ToggleDisplay();
    EXPECT_TRUE(t.controller->DisplayOn());
    EXPECT_EQ(t.model->sharedMaterials()[1]->name, "TabletScreen (Instance)");
}

// With a scale factor of 2, the mouse distance in pixels has to be halved before it is added to
// the window's position.
TEST_F(DeskPropsTest, TitleBarDragsItsWindowInTheParentsUnitsEvenPastTheEdge) {
    canvas->SetScaleFactor(2.0f);  // two screen pixels per unit
    RectTransform& parent = CreateSizedUIObject("Desk", canvas->gameObject(), {300, 200});
    RectTransform& window = CreateSizedUIObject("Window", parent.gameObject(), {100, 80});
    RectTransform& bar = CreateSizedUIObject("TitleBar", window.gameObject(), {100, 20}, {0, 30});
    bar.gameObject().AddComponent<Image>();
    bar.gameObject().SetActive(false);
    bar.gameObject().AddComponent<DragTitleBar>().dragContent = &window.gameObject();
    bar.gameObject().SetActive(true);
    driver.AdvanceFrame();

    const Vector3 before = window.transform().localPosition;
    // The canvas centre is at 400, 300 on the 800 by 600 screen, and the bar sits 30 units above
    // it, which makes 60 pixels.
    const Vector2 grip{400.0f, 300.0f + 60.0f};  // the bar's centre on screen
    driver.Drag(grip, grip + Vector2{60.0f, 0.0f}, 6);
    const Vector3 after = window.transform().localPosition;
    // 60 pixels are 30 units.
    EXPECT_NEAR(after.x - before.x, 30.0f, 0.01f);
    EXPECT_NEAR(after.y - before.y, 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(after.z, before.z);

    const Vector2 moved = grip + Vector2{60.0f, 0.0f};
    // The grip has moved along with the window. Another 400 by -300 pixels add 200 and -150 units,
    // so x ends at 230. That is beyond the desk's half width of 150, which shows that the drag is
    // not clamped to the parent.
    driver.Drag(moved, moved + Vector2{400.0f, -300.0f}, 10);
    EXPECT_NEAR(window.transform().localPosition.x - before.x, 230.0f, 0.01f);
    EXPECT_NEAR(window.transform().localPosition.y - before.y, -150.0f, 0.01f);
}

TEST_F(DeskPropsTest, BusyImageTurnsAboutOnePointEightDegreesAFrameAtSixtyFps) {
    RectTransform& spinner = CreateSizedUIObject("Busy", canvas->gameObject(), {64, 64});
    spinner.gameObject().AddComponent<RotatingImage>();
    SceneObject& fan = CreateObject("Fan");
    fan.AddComponent<ObjectRotator>().rotationPerSecond = {0.0f, 0.0f, -6.0f};
    driver.AdvanceFrame();
    // The first angle is read after one frame, so the comparison covers exactly one further step.
    const float z0 = spinner.transform().GetLocalEulerAngles().z;
    driver.AdvanceFrame();
    const float z1 = spinner.transform().GetLocalEulerAngles().z;
    EXPECT_NEAR(z1 - z0, 1.8f, 0.001f);
    driver.AdvanceFrames(10);
    EXPECT_NEAR(spinner.transform().GetLocalEulerAngles().z - z1, 18.0f, 0.01f);
    // The fan has turned in all 12 frames, the first included: 6 * 12 / 60 = 1.2 degrees
    // backwards, read as 358.8 because the angle is reported as a positive value.
    EXPECT_NEAR(fan.transform().GetLocalEulerAngles().z, 360.0f - 6.0f * 12.0f / 60.0f, 0.01f);
}

// A quartz clock's second hand: a step a second, nothing in between, and no frame asked for
// while it waits; switched off, it stands.
TEST_F(DeskPropsTest, SteppingRotatorTurnsOnceAStepAndLetsTheLoopSleepBetween) {
    SceneObject& hand = CreateObject("SecondHand");
    auto& rotator = hand.AddComponent<ObjectRotator>();
    rotator.rotationPerSecond = {0.0f, 0.0f, -6.0f};
    rotator.stepSeconds = 1.0f;
    driver.AdvanceFrame();
    driver.AdvanceSeconds(0.9);
    EXPECT_NEAR(hand.transform().GetLocalEulerAngles().z, 0.0f, 0.001f);
    const WorldActivity waiting = World::Activity();
    EXPECT_FALSE(waiting.needsNextFrame);
    ASSERT_TRUE(waiting.nextTimerIn.has_value());
    // About 0.1 s of the one-second step is left. The tolerance of 0.02 covers the extra frame of
    // 1/60 s advanced at the start.
    EXPECT_NEAR(*waiting.nextTimerIn, 0.1, 0.02);
    // Time passes the one-second mark, so the hand makes one whole step of -6 degrees, read as
    // 354.
    driver.AdvanceSeconds(0.2);
    EXPECT_NEAR(hand.transform().GetLocalEulerAngles().z, 354.0f, 0.001f);
    driver.AdvanceSeconds(1.0);
    EXPECT_NEAR(hand.transform().GetLocalEulerAngles().z, 348.0f, 0.001f);
    // Two more seconds would bring two more steps; a disabled rotator must not make them, nor
    // catch up on them.
    rotator.SetEnabled(false);
    driver.AdvanceSeconds(2.0);
    EXPECT_NEAR(hand.transform().GetLocalEulerAngles().z, 348.0f, 0.001f);
}

TEST_F(DeskPropsTest, ExitAppEndsTheApplication) {
    EXPECT_FALSE(Application::IsQuitRequested());
    // Quitting sets a request that can be asked for and does not end the process on the spot,
    // which is why the test can go on and check it.
    ExitApp::QuitApp();
    EXPECT_TRUE(Application::IsQuitRequested());
}

}  // namespace
