#include "scenes/DeskReach.h"

#include "engine/scene/Camera.h"
#include "engine/scene/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "scenes/SceneKit.h"

namespace Launch::Desk {

using namespace Engine;
using namespace Engine::UI;

namespace {

// Above the popup layer (500) and the practice control (510), below the calculator window.
constexpr int REACH_SORTING_ORDER = 520;

// An element's rectangle on the screen (pixels, y up); false when it is not seen.
bool OnScreen(const RectTransform& rect, Rect& out) {
    const Canvas* canvas = FindCanvas(rect.gameObject());
    if (canvas == nullptr)
        return false;
    const Camera* camera = canvas->EventCamera();
    if (canvas->EffectiveRenderMode() != RenderMode::ScreenSpaceOverlay && camera == nullptr)
        return false;
    out = RectTransformUtility::ScreenRect(rect, camera);
    return out.width > 0.0f && out.height > 0.0f && out.XMax() > 0.0f && out.YMax() > 0.0f &&
           out.XMin() < float(Screen::Width()) && out.YMin() < float(Screen::Height());
}

}  // namespace

void ScreenCopies::LateUpdate() {
    const SceneObject* gate = shownWhile.Get();
    const bool wanted = gate != nullptr && gate->ActiveInHierarchy();
    const Canvas* own = FindCanvas(gameObject());
    const float scale = own != nullptr ? own->ScaleFactor() : 1.0f;
    for (Copy& c : copies) {
        RectTransform* original = c.original.Get();
        RectTransform* copy = c.copy.Get();
        if (copy == nullptr)
            continue;
        Rect place;
        const bool shown = wanted && original != nullptr &&
                           original->gameObject().ActiveInHierarchy() && OnScreen(*original, place);
        if (shown) {
            // The copy's canvas covers the screen from its lower left corner in units of
            // `scale` pixels.
            copy->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
            copy->SetPivot({0.0f, 0.0f});
            copy->SetAnchoredPosition({place.x / scale, place.y / scale});
            copy->SetSizeDelta({place.width / scale, place.height / scale});
            if (Text* from = c.originalText.Get())
                if (Text* to = c.copyText.Get(); to != nullptr && to->text != from->text)
                    to->text = from->text;
        }
        if (copy->gameObject().ActiveSelf() != shown)
            copy->gameObject().SetActive(shown);
    }
}

SceneObject* KeepDeskCalculatorInReach(Scene& scene, const DeskCalculatorParts& parts,
                                       const CalculatorWindow& window, SceneObject& backdrop) {
    if (parts.calculator == nullptr || parts.note == nullptr || parts.noteText == nullptr)
        return nullptr;
    Canvas& canvas = Kit::MakeCanvas(scene, "DeskReachCanvas", REACH_SORTING_ORDER);
    SceneObject& root = canvas.gameObject();
    auto& copies = root.AddComponent<ScreenCopies>();
    copies.shownWhile = &backdrop;

    auto copyOf = [&](SceneObject& original, const char* name) -> Image& {
        const Image* look = original.GetComponent<Image>();
        Image& copy = Kit::AddImage(root, name, look != nullptr ? look->sprite : std::string(),
                                    look != nullptr ? look->color : Color::White());
        copy.gameObject().SetActive(false);
        return copy;
    };
    Image& calculator = copyOf(*parts.calculator, "DeskCalculatorInReach");
    Button& button = calculator.gameObject().AddComponent<Button>();
    if (const Button* prop = parts.calculator->GetComponent<Button>())
        button.colors = prop->colors;
    // The keyboard pointer stays with the popup, which is what asks for an answer; the mouse
    // reaches the calculator beside it.
    button.navigable = false;
    copies.copies.push_back(
        {RectTransform::Of(*parts.calculator), &calculator.rectTransform(), nullptr, nullptr});

    Image& note = copyOf(*parts.note, "DeskNoteInReach");
    note.raycastTarget = false;
    // The note's label, as it lies on the note.
    const RectTransform& from = parts.noteText->rectTransform();
    Text& text =
        Kit::AddText(note.gameObject(), "Text", parts.noteText->text, parts.noteText->fontSize,
                     parts.noteText->color, parts.noteText->alignment, true);
    text.wrap = parts.noteText->wrap;
    RectTransform& to = text.rectTransform();
    to.SetAnchors(from.AnchorMin(), from.AnchorMax());
    to.SetPivot(from.Pivot());
    to.SetAnchoredPosition(from.AnchoredPosition());
    to.SetSizeDelta(from.SizeDelta());
    copies.copies.push_back(
        {RectTransform::Of(*parts.note), &note.rectTransform(), parts.noteText, &text});

    // The result goes onto the desk's own note, which the copy shows while the popup is up.
    AddCalculatorOpener(calculator.gameObject(), window, *parts.noteText, parts.note);
    return &calculator.gameObject();
}

}  // namespace Launch::Desk
