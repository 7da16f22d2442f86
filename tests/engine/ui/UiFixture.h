#pragma once
// A headless world with an event system and one overlay canvas, plus small builders of
// elements, shared by the UI tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"

namespace UiTest {

using namespace Engine;
using namespace Engine::UI;

class UiFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 1920;
    static constexpr int kHeight = 1080;

    HeadlessDriver driver{HeadlessDriver::DEFAULT_STEP, kWidth, kHeight};
    UiDriver ui{driver};
    EventSystem& events = CreateObject("EventSystem").AddComponent<EventSystem>();
    Canvas& canvas = MakeCanvas("Canvas");

    static Canvas& MakeCanvas(const std::string& name,
                              RenderMode mode = RenderMode::ScreenSpaceOverlay,
                              int sortingOrder = 0) {
        RectTransform& rt = CreateUIObject(name);
        Canvas& c = rt.gameObject().AddComponent<Canvas>();
        c.renderMode = mode;
        c.sortingOrder = sortingOrder;
        return c;
    }

    // An image of `size` whose centre sits `centre` from the parent's centre.
    static Image& MakeImage(const std::string& name, SceneObject& parent, Vector2 centre,
                            Vector2 size) {
        RectTransform& rt = CreateUIObject(name, &parent);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(centre);
        return rt.gameObject().AddComponent<Image>();
    }

    // Screen point of a canvas-space point of the overlay canvas at scale 1.
    static Vector2 Screen(Vector2 fromCentre) {
        return {kWidth / 2.0f + fromCentre.x, kHeight / 2.0f + fromCentre.y};
    }

    SceneObject* Top(Vector2 screen) { return UiDriver::TopmostAt(screen); }
};

}  // namespace UiTest
