/*
 * Supplies the building blocks of the sign-in screens, all in one set of colours. Each function
 * creates a child object over an area of its parent through Region, adds the components and
 * returns the part its caller needs to wire. Composite controls are made of nested regions and
 * Label, and their main component is pointed at the graphics made before it. Those pointers remain
 * in use after more components are added, so the code relies on components staying at the same
 * address.
 */
#include "signin/SignInWidgets.h"

#include <utility>

#include "engine/ui/RectTransform.h"
#include "localisation/LocalisedText.h"
#include "localisation/TitlePictures.h"

namespace SignIn::Widgets {

using Engine::SceneObject;
using Engine::UI::CreateStretchedUIObject;

namespace {
Engine::UI::RectTransform& Region(SceneObject& parent, std::string name, Area area) {
    return CreateStretchedUIObject(std::move(name), parent, area.min, area.max);
}
}  // namespace

// Returns the object and not its image, because callers use the panel as the parent of further
// widgets.
SceneObject& Panel(SceneObject& parent, std::string name, Area area) {
    auto& rect = Region(parent, std::move(name), area);
    rect.gameObject().AddComponent<Engine::UI::Image>().color = PANEL;
    return rect.gameObject();
}

Engine::UI::Text& Label(SceneObject& parent, std::string name, std::string text, int fontSize,
                        Area area, bool translate, Engine::UI::TextAnchor alignment,
                        Engine::Color color) {
    auto& rect = Region(parent, std::move(name), area);
    auto& label = rect.gameObject().AddComponent<Engine::UI::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    // Text lets clicks through to the control behind it; otherwise a button's label, which covers
    // its whole face, would take them.
    label.raycastTarget = false;
    // For fixed wording only. Labels filled at run time, such as messages and account names, pass
    // false.
    if (translate)
        rect.gameObject().AddComponent<LocalisationSimpleTextUI>();
    return label;
}

Engine::UI::Button& Button(SceneObject& parent, std::string name, std::string key, Area area,
                           int fontSize) {
    auto& rect = Region(parent, std::move(name), area);
    auto& face = rect.gameObject().AddComponent<Engine::UI::Image>();
    face.color = FACE;
    auto& button = rect.gameObject().AddComponent<Engine::UI::Button>();
    button.targetGraphic = &face;
    // The child's area of 0 to 1 on both axes stretches the caption over the whole face.
    Label(rect.gameObject(), "Label", std::move(key), fontSize, {{0, 0}, {1, 1}});
    return button;
}

Engine::UI::Image& TitlePicture(SceneObject& parent, Area area) {
    auto& rect = Region(parent, "Title", area);
    auto& picture = rect.gameObject().AddComponent<Engine::UI::Image>();
    picture.sprite = "title_latin";
    // Keeps the picture's proportions when the area has a different shape, so it is not distorted.
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    Corvex::Localisation::AddTitlePictures(picture);
    return picture;
}

Engine::UI::InputField& TextEntry(SceneObject& parent, std::string name,
                                  std::string placeholderKey, Area area,
                                  Engine::UI::ContentType type) {
    auto& rect = Region(parent, std::move(name), area);
    auto& field = rect.gameObject().AddComponent<Engine::UI::Image>();
    field.color = FIELD;
    // The hint is translated, while the typed text below is not. Both have the same area, so
    // typing begins where the hint stood.
    auto& placeholder = Label(rect.gameObject(), "Placeholder", std::move(placeholderKey), 32,
                              {{0.03f, 0.0f}, {0.97f, 1.0f}}, true,
                              Engine::UI::TextAnchor::MiddleLeft, {0.45f, 0.5f, 0.58f, 1.0f});
    auto& text = Label(rect.gameObject(), "Text", "", 34, {{0.03f, 0.0f}, {0.97f, 1.0f}}, false,
                       Engine::UI::TextAnchor::MiddleLeft, INK);
    auto& input = rect.gameObject().AddComponent<Engine::UI::InputField>();
    input.targetGraphic = &field;
    input.textComponent = &text;
    input.placeholder = &placeholder;
    input.contentType = type;
    // One limit for every field built here, so user name and password both stop at 128 characters.
    input.characterLimit = 128;
    return input;
}

Engine::UI::Toggle& CheckBox(SceneObject& parent, std::string name, std::string key, Area area) {
    auto& rect = Region(parent, std::move(name), area);
    // The whole row takes the click, not only the box.
    auto& row = rect.gameObject().AddComponent<Engine::UI::Image>();
    // Fully transparent, yet still there to receive clicks, since raycastTarget is not switched
    // off as it is for the mark.
    row.color = Engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
    auto& box = Region(rect.gameObject(), "Box", {{0.0f, 0.1f}, {0.1f, 0.9f}});
    auto& boxFace = box.gameObject().AddComponent<Engine::UI::Image>();
    boxFace.color = FIELD;
    // Areas nest: the box takes the first 0.1 of the row's width and the mark the middle 0.6 of
    // the box, which puts the mark at 0.02 to 0.08 of the row.
    auto& mark = Region(box.gameObject(), "Checkmark", {{0.2f, 0.2f}, {0.8f, 0.8f}});
    auto& markFace = mark.gameObject().AddComponent<Engine::UI::Image>();
    markFace.color = FACE;
    markFace.raycastTarget = false;
    // Starts at 0.14, which leaves a gap of 0.04 of the row after the box.
    Label(rect.gameObject(), "Label", std::move(key), 32, {{0.14f, 0.0f}, {1.0f, 1.0f}}, true,
          Engine::UI::TextAnchor::MiddleLeft);
    auto& toggle = rect.gameObject().AddComponent<Engine::UI::Toggle>();
    toggle.targetGraphic = &boxFace;
    toggle.graphic = &markFace;
    return toggle;
}

Engine::UI::Dropdown& Choice(SceneObject& parent, std::string name, Area area) {
    auto& rect = Region(parent, std::move(name), area);
    auto& face = rect.gameObject().AddComponent<Engine::UI::Image>();
    face.color = FIELD;
    // Starts empty and untranslated, because it shows the selected option, which in the chooser is
    // an account identifier.
    auto& caption = Label(rect.gameObject(), "Label", "", 34, {{0.04f, 0.0f}, {0.9f, 1.0f}}, false,
                          Engine::UI::TextAnchor::MiddleLeft, INK);
    Label(rect.gameObject(), "Arrow", "\xE2\x96\xBC", 28, {{0.88f, 0.0f}, {0.98f, 1.0f}}, false,
          Engine::UI::TextAnchor::MiddleCenter, INK);
    auto& dropdown = rect.gameObject().AddComponent<Engine::UI::Dropdown>();
    dropdown.targetGraphic = &face;
    dropdown.captionText = &caption;
    dropdown.itemHeight = 64.0f;
    // The open list repeats the closed control's background and text colours, so both look like
    // one piece.
    dropdown.listColor = FIELD;
    dropdown.itemTextColor = INK;
    return dropdown;
}

}  // namespace SignIn::Widgets
