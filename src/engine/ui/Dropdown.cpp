/*
 * Keeps a chosen index into the options and builds the open list from scratch at every opening. A
 * click toggles between Show, which puts a blocker and a list of item buttons under the root
 * canvas, and Hide, which destroys both. An item button calls SetValue and then Hide, and value
 * changes from clicks or code meet in Set, which clamps, updates the caption and raises the event.
 * The list_ reference doubles as the open state.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

// The copy starts closed and without listeners, because list_, blocker_ and onValueChanged are
// left out here and keep their defaults.
Dropdown::Dropdown(const Dropdown& other)
    : Cloneable<Dropdown, Selectable>(other),
      IPointerClickHandler(),
      options(other.options),
      captionText(other.captionText),
      itemHeight(other.itemHeight),
      listColor(other.listColor),
      itemTextColor(other.itemTextColor),
      value_(other.value_) {}

void Dropdown::Start() {
    RefreshShownValue();
}

// The list and blocker hang under the root canvas, not under this object, so disabling the
// dropdown would leave them on screen without Hide.
void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::Set(int value, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0. The empty case is split off because
    // std::clamp must not get an upper bound of -1 below its lower bound of 0.
    int clamped = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
    bool changed = clamped != value_;
    // Stored before the event is raised, so a listener that calls Value() reads the new choice.
    value_ = clamped;
    RefreshShownValue();
    if (changed && notify)
        onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int value) {
    Set(value, true);
}
void Dropdown::SetValueWithoutNotify(int value) {
    Set(value, false);
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.Get()) {
        caption->text = options.empty() ? std::string() : options[value_].text;
    }
}

// Goes back to index 0 without raising onValueChanged, even when another option was chosen.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left)
        return;
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

std::vector<SceneObject*> Dropdown::ListItems() const {
    std::vector<SceneObject*> items;
    if (SceneObject* list = list_.Get()) {
        for (const auto& child : list->Children()) items.push_back(child.get());
    }
    return items;
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActiveAndEnabled())
        return;
    Canvas* canvas = FindCanvas(gameObject());
    if (!canvas)
        return;
    SceneObject& root = canvas->RootCanvas().gameObject();

    // A transparent full-canvas blocker: a click beside the list closes it.
    RectTransform& blocker = CreateStretchedUIObject("Blocker", root);
    blocker.gameObject().AddComponent<Image>().color = Color::Clear();
    Button& close = blocker.gameObject().AddComponent<Button>();
    close.onClick.AddListener([this] { Hide(); });
    close.navigable = false;
    blocker_ = &blocker.gameObject();

    // The list hangs below the dropdown, as wide as it.
    RectTransform& self = rectTransform();
    Rect r = self.GetRect();
    RectTransform& list = CreateUIObject("Dropdown List", &root);
    list.SetPivot({0.0f, 1.0f});
    // Four options at the default item height of 30 make a list 120 high.
    list.SetSizeDelta({r.width, itemHeight * static_cast<float>(options.size())});
    list.gameObject().AddComponent<Image>().color = listColor;
    list.SetPosition(self.GetWorldCorners()[0]);
    list_ = &list.gameObject();

    int fontSize = captionText ? captionText->fontSize : 14;
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        RectTransform& item = CreateUIObject("Item " + std::to_string(i) + ": " + options[i].text,
                                             &list.gameObject());
        item.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        item.SetPivot({0.5f, 1.0f});
        item.SetSizeDelta({0.0f, itemHeight});
        // Items hang from the list's top edge and step down by their index: at height 30, item 2
        // sits at -60. The zero width in the size delta makes them as wide as the list.
        item.SetAnchoredPosition({0.0f, -itemHeight * static_cast<float>(i)});
        auto& background = item.gameObject().AddComponent<Image>();
        background.color = i == value_ ? Color::Gray() : listColor;
        background.sprite = options[i].image;
        // The index is captured by value because the click comes long after the loop has ended.
        item.gameObject().AddComponent<Button>().onClick.AddListener([this, i] {
            SetValue(i);
            Hide();
        });
        RectTransform& labelRect = CreateUIObject("Item Label", &item.gameObject());
        labelRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        labelRect.SetSizeDelta({-10.0f, 0.0f});
        auto& label = labelRect.gameObject().AddComponent<Text>();
        label.text = options[i].text;
        label.fontSize = fontSize;
        label.color = itemTextColor;
        label.alignment = TextAnchor::MiddleLeft;
        label.raycastTarget = false;
    }
}

// Does nothing when already closed. Clearing list_ makes IsExpanded false at once, so the next
// Show can build a new list.
void Dropdown::Hide() {
    if (SceneObject* list = list_.Get())
        Destroy(list);
    if (SceneObject* blocker = blocker_.Get())
        Destroy(blocker);
    list_ = nullptr;
    blocker_ = nullptr;
}

}  // namespace Engine::UI
