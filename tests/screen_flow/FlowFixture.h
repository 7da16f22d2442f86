#pragma once
// A headless world with one canvas, and builders of sliding panels and their controllers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/HeadlessDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "screen_flow/PanelController.h"
#include "screen_flow/PanelManager.h"

namespace FlowTest {

using namespace Engine;
using namespace Engine::UI;
using namespace Valdrin::General;

constexpr float kOffX = 2000.0f;

class FlowFixture : public ::testing::Test {
protected:
    HeadlessDriver driver;
    Canvas& canvas = CreateUIObject("Canvas").gameObject().AddComponent<Canvas>();

    // A controller of `count` panels; panel i is shown at (100 i, 0) and hidden at kOffX.
    // Panels start where they are shown.
    PanelController& MakeController(const std::string& name, int count, float duration = 0.5f) {
        RectTransform& root = CreateUIObject(name, &canvas.gameObject());
        PanelController& c = root.gameObject().AddComponent<PanelController>();
        c.animationDuration = duration;
        for (int i = 0; i < count; ++i) {
            RectTransform& panel =
                CreateUIObject(name + "_" + std::to_string(i), &root.gameObject());
            panel.SetSizeDelta({100, 100});
            const Vector3 on{100.0f * i, 0, 0};
            panel.SetAnchoredPosition({on.x, on.y});
            c.panels.push_back({panel, on, {kOffX, 100.0f * i, 0}});
        }
        return c;
    }

    // A manager built while inactive, so that it wakes with its screens in place.
    PanelManager& MakeManager(std::vector<PanelInfo> screens) {
        SceneObject& obj = CreateObject("PanelManager");
        obj.SetActive(false);
        PanelManager& m = obj.AddComponent<PanelManager>();
        m.panels = std::move(screens);
        obj.SetActive(true);
        return m;
    }

    static Vector2 Pos(const PanelController& c, int i) {
        return c.panels.at(i).Target->AnchoredPosition();
    }
    static bool AtOn(const PanelController& c, int i) {
        const Vector3 on = c.panels.at(i).OnScreenPosition;
        return Pos(c, i) == Vector2{on.x, on.y};
    }
    static bool AtOff(const PanelController& c, int i) {
        const Vector3 off = c.panels.at(i).OffScreenPosition;
        return Pos(c, i) == Vector2{off.x, off.y};
    }

    // Frames advanced until the handle is done (at most `limit`).
    int FramesUntilDone(const TaskHandle& handle, int limit = 100000) {
        int frames = 0;
        while (!handle.IsDone() && frames < limit) {
            driver.AdvanceFrame();
            ++frames;
        }
        return frames;
    }
};

}  // namespace FlowTest
