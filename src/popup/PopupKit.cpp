/*
 * Assembles the popup objects in code, from single labels and buttons up to whole panels, and
 * hands their references to the containers and the manager. The backdrop is made first and the
 * panels after it, so that they draw above it. The manager comes last and is activated only when
 * its references are set, since its Awake uses them to hide the panels and the backdrop, which are
 * built active.
 */
#include "popup/PopupKit.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Popup {

namespace {

using namespace Engine;
using namespace Engine::UI;

Text& Label(const std::string& name, SceneObject& parent, Vector2 size, Vector2 position,
            int fontSize, TextAnchor alignment) {
    RectTransform& rt = CreateSizedUIObject(name, parent, size, position);
    Text& t = rt.gameObject().AddComponent<Text>();
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.color = Color(0.12f, 0.14f, 0.2f, 1.0f);
    return t;
}

// Borrowed pointers to two components of one new button; the scene objects own them.
struct ButtonParts {
    Button* button;
    Text* label;
};

ButtonParts MakeButton(const std::string& name, SceneObject& parent, Vector2 size,
                       Vector2 position) {
    RectTransform& rt = CreateSizedUIObject(name, parent, size, position);
    Image& background = rt.gameObject().AddComponent<Image>();
    background.color = Color(0.2f, 0.55f, 0.35f, 1.0f);
    Button& button = rt.gameObject().AddComponent<Button>();
    Text& label = Label("Label", rt.gameObject(), size, {}, 28, TextAnchor::MiddleCenter);
    StretchOver(label.rectTransform());
    label.color = Color::White();
    return {&button, &label};
}

// Positions are offsets from the panel's centre with y pointing up. For the large popup (960 x
// 720, title size 48) the title is centred at y 302.4, the list is 464.8 high and spans -222.4 to
// 242.4, and the buttons span -336 to -264, so the three bands do not overlap. Changing one size
// term means checking its neighbours again.
PopupContainer& MakeContainer(const std::string& name, SceneObject& parent, Vector2 size,
                              Vector2 position, int titleSize, int bodySize) {
    RectTransform& panel = CreateSizedUIObject(name, parent, size, position);
    SceneObject& obj = panel.gameObject();
    Image& background = obj.AddComponent<Image>();
    background.color = Color(0.97f, 0.96f, 0.92f, 1.0f);
    PopupContainer& container = obj.AddComponent<PopupContainer>();

    const float w = size.x;
    const float h = size.y;
    container.titleText = Label("Title", obj, {w - 60, titleSize * 1.6f},
                                {0, h / 2 - titleSize * 1.2f}, titleSize, TextAnchor::MiddleCenter);

    RectTransform& content =
        CreateSizedUIObject("Content", obj, {w - 80, h - titleSize * 2.4f - 140}, {0, 10});
    VerticalLayoutGroup& list = content.gameObject().AddComponent<VerticalLayoutGroup>();
    list.spacing = 12;
    list.childAlignment = TextAnchor::UpperCenter;
    list.childForceExpandHeight = false;
    container.contentParent = content.gameObject();

    // Templates stay inactive beside the list; copies are made under the list.
    Text& textItem = Label("TextItemTemplate", obj, {w - 80, bodySize * 2.5f}, {}, bodySize,
                           TextAnchor::MiddleCenter);
    // FitItemHeight needs this element and reads its minHeight as the floor: 80 for a body size of
    // 32, 60 for 24.
    LayoutElement& textRoom = textItem.gameObject().AddComponent<LayoutElement>();
    textRoom.minHeight = bodySize * 2.5f;  // a longer text makes its item taller
    textRoom.preferredHeight = bodySize * 2.5f;
    textItem.gameObject().SetActive(false);
    container.textTemplate = textItem.gameObject();

    RectTransform& imageItem = CreateSizedUIObject("ImageItemTemplate", obj, {w - 80, h * 0.3f});
    // This transparent image has to exist: SetupPopup writes the picture into the second image it
    // finds and skips items with fewer than two.
    imageItem.gameObject().AddComponent<Image>().color = Color(1, 1, 1, 0);  // frame
    imageItem.gameObject().AddComponent<LayoutElement>().preferredHeight = h * 0.3f;
    RectTransform& picture =
        CreateSizedUIObject("Picture", imageItem.gameObject(), {h * 0.3f, h * 0.3f});
    picture.gameObject().AddComponent<Image>().preserveAspect = true;
    // Set inactive only after the picture is attached; PooledItem switches its copies on, while
    // the template itself stays hidden.
    imageItem.gameObject().SetActive(false);
    container.imageTemplate = imageItem.gameObject();

    // At a width of 960 each button is 345.6 wide and centred 211.2 from the middle, which leaves
    // a gap of 76.8 between them.
    const Vector2 buttonSize{w * 0.36f, 72};
    const float buttonY = -h / 2 + 60;
    ButtonParts left = MakeButton("LeftButton", obj, buttonSize, {-w * 0.22f, buttonY});
    ButtonParts right = MakeButton("RightButton", obj, buttonSize, {w * 0.22f, buttonY});
    container.leftButton = left.button;
    container.leftButtonText = left.label;
    container.rightButton = right.button;
    container.rightButtonText = right.label;
    return container;
}

}  // namespace

PopupLayer BuildPopupLayer(SceneObject& parent) {
    RectTransform& backdrop = CreateUIObject("PopupBackdrop", &parent);
    StretchOver(backdrop);
    Image& fade = backdrop.gameObject().AddComponent<Image>();
    // Starts fully transparent; PopupManager raises the alpha when a popup asks for a blocked
    // background.
    fade.color = Color(0, 0, 0, 0);

    PopupContainer& large = MakeContainer("LargePopup", parent, {960, 720}, {0, 0}, 48, 32);
    // The small popup sits in the upper right corner (anchored x 0), below the row of
    // buttons the game keeps in that corner over everything (pause, practice), and rests
    // beyond the right edge until it is first shown (anchored x SIDE_MOVEMENT, more than its
    // width).
    constexpr float SMALL_TOP = -120.0f;
    PopupContainer& small = MakeContainer("SmallPopup", parent, {520, 340},
                                          {PopupManager::SIDE_MOVEMENT, SMALL_TOP}, 32, 24);
    RectTransform& smallRect = *RectTransform::Of(small.gameObject());
    smallRect.SetAnchors({1, 1}, {1, 1});
    smallRect.SetPivot({1, 1});
    // Set again after the anchors and pivot, because the position given at creation was measured
    // from other ones. With the pivot in the upper right corner, x 0 puts the panel's right edge
    // on the parent's, and x 600 puts its left edge 80 beyond it (600 - 520).
    smallRect.SetAnchoredPosition({PopupManager::SIDE_MOVEMENT, SMALL_TOP});

    // Wired while inactive, so that the manager wakes with its references in place also
    // outside a scene build (where Awake would run inside AddComponent).
    RectTransform& managerObj = CreateUIObject("PopupManager", &parent);
    managerObj.gameObject().SetActive(false);
    PopupManager& manager = managerObj.gameObject().AddComponent<PopupManager>();
    manager.largePopup = large;
    manager.smallPopup = small;
    manager.fadeImage = fade;
    managerObj.gameObject().SetActive(true);
    return {&manager, &large, &small};
}

}  // namespace Popup
