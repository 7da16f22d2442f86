/*
 * Builds interface objects from engine components and sets their layout, so scenes need not deal
 * with anchors and pivots. The element builders create a child object, fill in its component and
 * return a reference to it; the button builders combine those pieces. Callers position most
 * results themselves, in units of the reference resolution.
 */
#include "scenes/SceneKit.h"

#include "app/MessageType.h"
#include "app/SceneManager.h"
#include "engine/scene/MessageBus.h"
#include "engine/ui/EventSystem.h"
#include "localisation/LocalisedText.h"

namespace Launch::Kit {

using namespace Engine;
using namespace Engine::UI;

namespace {
// Shared by both canvas builders so that their scaling cannot drift apart. A match of 0.5 weighs
// width and height equally.
void SetUpCanvas(Canvas& canvas, int sortingOrder) {
    canvas.renderMode = RenderMode::ScreenSpaceOverlay;
    canvas.sortingOrder = sortingOrder;
    canvas.scaleMode = ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = REFERENCE_RESOLUTION;
    canvas.matchWidthOrHeight = 0.5f;
    // A window narrower than the layout (4:3) shows all of it, with room to spare below.
    canvas.expandToFit = true;
}
}  // namespace

Canvas& MakeCanvas(Scene& scene, std::string name, int sortingOrder) {
    SceneObject& root = scene.CreateObject(std::move(name));
    root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();
    SetUpCanvas(canvas, sortingOrder);
    return canvas;
}

Canvas& MakeCanvasUnder(SceneObject& parent, std::string name, int sortingOrder) {
    RectTransform& rect = CreateUIObject(std::move(name), &parent);
    Canvas& canvas = rect.gameObject().AddComponent<Canvas>();
    SetUpCanvas(canvas, sortingOrder);
    return canvas;
}

void EnsureEventSystem(Scene& scene) {
    if (EventSystem::Current() == nullptr)
        scene.CreateObject("EventSystem").AddComponent<EventSystem>();
}

// With the anchors on opposite corners the size delta is added to the parent's size, so zero means
// exactly as large as the parent, also after the parent is resized.
RectTransform& Stretch(RectTransform& rect) {
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

// Both anchors and the pivot sit at the top left, so the size delta is the plain size. Anchored
// positions grow upwards, hence the sign change: a y of 140 is stored as -140.
RectTransform& Place(RectTransform& rect, float x, float y, float width, float height) {
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    rect.SetSizeDelta({width, height});
    rect.SetAnchoredPosition({x, -y});
    return rect;
}

RectTransform& AddElement(SceneObject& parent, std::string name) {
    return CreateUIObject(std::move(name), &parent);
}

Image& AddImage(SceneObject& parent, std::string name, std::string sprite, Color color) {
    RectTransform& rect = CreateUIObject(std::move(name), &parent);
    Image& image = rect.gameObject().AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
}

Text& AddText(SceneObject& parent, std::string name, std::string text, int fontSize, Color color,
              TextAnchor alignment, bool bold) {
    RectTransform& rect = CreateUIObject(std::move(name), &parent);
    Text& label = rect.gameObject().AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = alignment;
    label.fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    // Labels take no pointer hits, so a click on a button's text reaches the face behind it.
    label.raycastTarget = false;
    return label;
}

// The root carries only the rectangle; lip and face both stretch to it, so placing the returned
// rect moves and sizes the whole button. The returned references last only as long as the objects
// do.
ButtonParts AddButton(SceneObject& parent, std::string name, std::string label,
                      std::function<void()> onClick, ButtonLook look) {
    constexpr float LIP = 8.0f;
    RectTransform& root = CreateUIObject(std::move(name), &parent);
    Image& lip = AddImage(root.gameObject(), "Lip", "", look.lip);
    lip.raycastTarget = false;
    Stretch(lip.rectTransform());
    Image& face = AddImage(root.gameObject(), "Face", "", look.face);
    RectTransform& faceRect = Stretch(face.rectTransform());
    // Lifts the face's lower edge so the lip shows beneath it: a button 80 high has a face of 72
    // and a visible lip of 8.
    faceRect.SetOffsetMin({0.0f, LIP});
    Text& text = AddText(face.gameObject(), "Label", std::move(label), look.fontSize, Palette::Text,
                         TextAnchor::MiddleCenter, true);
    Stretch(text.rectTransform());
    // The button sits on the face, so disabling that object alone would leave the lip visible.
    Button& button = face.gameObject().AddComponent<Button>();
    button.targetGraphic = &face;
    button.colors.highlightedColor = Color(1.1f, 1.1f, 1.1f, 1.0f);
    button.colors.pressedColor = Color(0.82f, 0.82f, 0.82f, 1.0f);
    // An empty function is not registered, since calling one would throw; listeners can still be
    // added through the returned button.
    if (onClick)
        button.onClick.AddListener(std::move(onClick));
    return {root, button, text};
}

// Here the face itself is the outer object, 130 high, and the lip is its child covering the lowest
// 12 units, from 118 to 130. The label is centred in the 118 above it. No click handler is
// attached, so the caller adds one to the returned button.
Button& AddPayButton(SceneObject& parent, std::string name, float x, float y) {
    Image& face = AddImage(parent, std::move(name), "", Palette::Button);
    Place(face.rectTransform(), x, y, 380.0f, 130.0f);
    Image& lip = AddImage(face.gameObject(), "Lip", "", Palette::ButtonLip);
    Place(lip.rectTransform(), 0.0f, 118.0f, 380.0f, 12.0f);
    lip.raycastTarget = false;
    Text& label = AddText(face.gameObject(), "Label", "Pay", 56, Palette::Text,
                          TextAnchor::MiddleCenter, true);
    Place(label.rectTransform(), 0.0f, 0.0f, 380.0f, 118.0f);
    label.gameObject().AddComponent<LocalisationSimpleTextUI>();
    Button& button = face.gameObject().AddComponent<Button>();
    button.targetGraphic = &face;
    button.colors.highlightedColor = Color(1.1f, 1.1f, 1.1f, 1.0f);
    button.colors.pressedColor = Color(0.82f, 0.82f, 0.82f, 1.0f);
    return button;
}

// With a scene manager the request goes out as a message and the manager carries it out; without
// one nobody would answer that message, so the scene is loaded directly.
void ChangeScene(const std::string& sceneName) {
    if (Corvex::Framework::SceneManager::Instance() != nullptr) {
        MessageBus::Post(Corvex::Framework::MessageType::ChangeScene, sceneName);
    } else {
        Scenes::Load(sceneName);
    }
}

}  // namespace Launch::Kit
