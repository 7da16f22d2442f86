#include "scenes/TextFit.h"

#include <fmt/format.h>

#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Device.h"
#include "engine/scene/Find.h"
#include "engine/ui/BestFit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localisation/LocalisationManager.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;

namespace {

// Measured sizes are whole pixels of the font; a pixel of rounding is no overflow.
constexpr float SLACK = 1.0f;

std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    for (const SceneObject* p = object.Parent(); p != nullptr; p = p->Parent())
        path = p->Name() + "/" + path;
    return path;
}

std::string Needs(const Text& label, const Rect& box) {
    const Vector2 needed = label.PreferredSize(label.wrap ? box.width : 0.0f);
    return fmt::format("needs {0:.0f}x{1:.0f} in {2:.0f}x{3:.0f}", needed.x, needed.y, box.width,
                       box.height);
}

}  // namespace

void ReportTextOverflows() {
    // Label path and text of every overflow told already.
    static std::set<std::pair<std::string, std::string>> reported;
    reported.clear();
    BestFit::SetOverflowHandler([](const Text& label, const Rect& box) {
        const std::string where = PathOf(label.gameObject());
        const std::string shown = label.PlainText();
        if (!reported.emplace(where, shown).second)
            return;
        const auto& language = Corvex::Localisation::LocalisationManager::CurrectLanguageCulture();
        LogWarning(fmt::format("Text does not fit: {0} in {1}: \"{2}\" {3}", where,
                               language.value_or("en"), shown, Needs(label, box)));
    });
}

std::vector<TextFitProblem> FindTextFitProblems() {
    std::vector<TextFitProblem> problems;
    for (Text* label : FindObjectsOfType<Text>()) {
        if (!label->IsActiveAndEnabled() || label->DrawColor().a <= 0.01f)
            continue;
        const std::string shown = label->PlainText();
        if (shown.find_first_not_of(" \n\t") == std::string::npos)
            continue;
        const Rect box = label->rectTransform().GetRect();
        if (!TextFitsBox(*label, box)) {
            problems.push_back({PathOf(label->gameObject()), shown, Needs(*label, box)});
            continue;
        }
        // Only a label straight on a screen overlay has a place in the window; one drawn into
        // a picture or seen through the camera moves with it.
        // A label under a switched-off canvas (a sliding panel resting off its screen) is not
        // drawn at all.
        const Canvas* outermost = nullptr;
        bool drawn = true;
        for (const SceneObject* o = &label->gameObject(); o != nullptr; o = o->Parent())
            if (const Canvas* canvas = o->GetComponent<Canvas>()) {
                outermost = canvas;
                drawn = drawn && canvas->Enabled();
            }
        if (outermost == nullptr || !drawn ||
            outermost->renderMode != RenderMode::ScreenSpaceOverlay)
            continue;
        const Rect onScreen = RectTransformUtility::ScreenRect(label->rectTransform(), nullptr);
        const float w = static_cast<float>(Screen::Width());
        const float h = static_cast<float>(Screen::Height());
        // A label wholly outside is parked off stage (a panel slid away); one partly outside
        // is cut by the window's edge.
        const bool inside = onScreen.x >= -SLACK && onScreen.y >= -SLACK &&
                            onScreen.x + onScreen.width <= w + SLACK &&
                            onScreen.y + onScreen.height <= h + SLACK;
        const bool away = onScreen.x >= w || onScreen.y >= h ||
                          onScreen.x + onScreen.width <= 0.0f ||
                          onScreen.y + onScreen.height <= 0.0f;
        if (!inside && !away)
            problems.push_back(
                {PathOf(label->gameObject()), shown,
                 fmt::format("is cut by the edge of the {0:.0f}x{1:.0f} window at "
                             "{2:.0f},{3:.0f} size {4:.0f}x{5:.0f}",
                             w, h, onScreen.x, onScreen.y, onScreen.width, onScreen.height)});
    }
    return problems;
}

}  // namespace Launch
