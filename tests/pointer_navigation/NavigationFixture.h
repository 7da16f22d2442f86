/*
 * Gives each test its own scene and short ways to put controls into it. Members are built in
 * declaration order: the driver, the UI driver on top of it, the event system, then the default
 * canvas. MakeButton goes through MakeImage to MakeElement, so a button is one object with a
 * RectTransform, an Image and a Button. TargetOf and Names lead from such controls to navigation
 * targets and back to the names that tests compare.
 */
#pragma once
// A headless world with an event system, one overlay canvas at scale 1 (canvas units are
// screen pixels) and builders of buttons placed by their screen centre (origin lower left).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDriver.h"
#include "pointer_navigation/PointerNavigationController.h"
#include "pointer_navigation/PointerNavigationDebug.h"
#include "pointer_navigation/PointerNavigationTarget.h"

namespace NavigationTest {

using namespace Engine;
using namespace Engine::UI;
using namespace Valdrin::PointerNavigation;

class Navigation : public ::testing::Test {
protected:
    static constexpr int kWidth = 1920;
    static constexpr int kHeight = 1080;

    // The members above are already built when this body runs. Clearing the static state here and
    // again in the destructor keeps a test that switched on the step log from affecting the next
    // one.
    Navigation() {
        PointerNavigationController::ResetClassState();
        PointerNavigationDebug::Enabled = false;
    }
    ~Navigation() override {
        PointerNavigationController::ResetClassState();
        PointerNavigationDebug::Enabled = false;
    }

    HeadlessDriver driver{HeadlessDriver::DEFAULT_STEP, kWidth, kHeight};
    UiDriver ui{driver};
    EventSystem& events = CreateObject("EventSystem").AddComponent<EventSystem>();
    Canvas& canvas = MakeCanvas("Canvas");

    static Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        RectTransform& rt = CreateUIObject(name);
        Canvas& c = rt.gameObject().AddComponent<Canvas>();
        c.sortingOrder = sortingOrder;
        return c;
    }

    // An element of `size` centred on the screen point, under `parent` (on an overlay canvas
    // at scale 1, world space is screen pixels).
    static RectTransform& MakeElement(const std::string& name, Vector2 screen, Vector2 size,
                                      SceneObject& parent) {
        // The anchored position is an offset from the parent, so the parent's centre is taken off
        // first. With the canvas centre at (960, 540), a button wanted at (300, 300) gets (-660,
        // -240). The parent must have a RectTransform.
        const Vector3 at = RectTransform::Of(parent)->WorldCenter();
        RectTransform& rt = CreateUIObject(name, &parent);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition({screen.x - at.x, screen.y - at.y});
        return rt;
    }
    Image& MakeImage(const std::string& name, Vector2 screen, Vector2 size,
                     SceneObject* parent = nullptr) {
        // A null parent means the fixture's own canvas, which is why this builder is not static.
        RectTransform& rt = MakeElement(name, screen, size, parent ? *parent : canvas.gameObject());
        return rt.gameObject().AddComponent<Image>();
    }
    Button& MakeButton(const std::string& name, Vector2 screen, Vector2 size = {80.0f, 40.0f},
                       SceneObject* parent = nullptr) {
        Image& image = MakeImage(name, screen, size, parent);
        return image.gameObject().AddComponent<Button>();
    }
    static PointerNavigationTarget TargetOf(Selectable& control) {
        return {RectTransform::Of(control.gameObject()), &control,
                FindCanvas(control.gameObject())};
    }
    static std::vector<std::string> Names(const std::vector<PointerNavigationTarget>& targets) {
        std::vector<std::string> out;
        for (const auto& t : targets) out.push_back(t.Name());
        return out;
    }
};

}  // namespace NavigationTest
