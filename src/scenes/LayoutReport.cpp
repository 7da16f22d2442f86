/*
 * Works out each button's centre and size on screen and writes them to the log, and repeats this
 * from a per-frame check when the window's width or height differs from the last one reported.
 */
#include "scenes/LayoutReport.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;

void LogButtonPlaces(const SceneObject& root) {
    const int h = Screen::Height();
    for (Button* button : root.GetComponentsInChildren<Button>()) {
        // Buttons made by the scene kit sit on the face of a named element.
        const SceneObject& face = button->gameObject();
        // A face without a parent is logged under its own name.
        const SceneObject& named = face.Parent() ? *face.Parent() : face;
        const Canvas* canvas = FindCanvas(face);
        const Rect r = RectTransformUtility::ScreenRect(*RectTransform::Of(face),
                                                        canvas ? canvas->EventCamera() : nullptr);
        const Vector2 c = r.Center();
        // Screen y counts up from the bottom, so it is subtracted from the height: a centre at y
        // 316 in a 720 high window is logged as 404.
        LogInfo(fmt::format("Button {0} at {1},{2} size {3}x{4}", named.Name(),
                            int(std::lround(c.x)), int(std::lround(float(h) - c.y)),
                            int(std::lround(r.width)), int(std::lround(r.height))));
    }
    LogInfo(fmt::format("Buttons of {0} laid out for {1}x{2}", root.Name(), Screen::Width(), h));
}

void ButtonReporter::LateUpdate() {
    const int w = Screen::Width(), h = Screen::Height();
    // Both sizes start at 0, so the first frame with a real window size gets past this check.
    if (w == reportedWidth_ && h == reportedHeight_)
        return;
    reportedWidth_ = w;
    reportedHeight_ = h;
    LogButtonPlaces(gameObject());
}

}  // namespace Launch
