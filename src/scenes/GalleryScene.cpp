// The gallery: every note and coin as a piece to drag onto the tray, which counts them; every
// event icon, medal and picture; the sounds; and the backdrops one after another. It is the
// scene the renderer is checked against.
#include <fmt/format.h>

#include <array>
#include <memory>

#include "art/SpriteLibrary.h"
#include "engine/core/Log.h"
#include "engine/ui/BestFit.h"
#include "localisation/LocalisationManager.h"
#include "localisation/LocalisedText.h"
#include "pointer_navigation/PointerNavigationKit.h"
#include "scenes/Gallery.h"
#include "scenes/LayoutReport.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;

namespace {

// Face values in cents, in the order the pieces stand in their rows from left to right. The loops
// take their counts from the arrays, but the steps and widths are fixed, so another note or coin
// needs room in the layout.
constexpr std::array<int, 7> NOTE_CENTS{500, 1000, 2000, 5000, 10000, 20000, 50000};
constexpr std::array<int, 8> COIN_CENTS{1, 2, 5, 10, 20, 50, 100, 200};

struct EventIcon {
    const char* id;
    const char* caption;
    Color tile;
};
const std::array<EventIcon, 8> EVENT_ICONS{{
    {"icon_electricity", "Electricity", Color::FromBytes(224, 160, 30)},
    {"icon_water", "Water", Color::FromBytes(40, 128, 214)},
    {"icon_internet", "Internet", Color::FromBytes(136, 72, 176)},
    {"icon_rent", "Rent", Color::FromBytes(192, 62, 50)},
    {"icon_dinner", "Dinner", Color::FromBytes(214, 96, 30)},
    {"icon_food_order", "Food order", Color::FromBytes(22, 150, 128)},
    {"icon_shopping", "Shopping", Color::FromBytes(44, 160, 84)},
    {"icon_travel", "Travel", Color::FromBytes(38, 112, 180)},
}};

// The empty first entry is the plain backdrop: no sprite, the night colour and no veil. The scene
// is built in that state, so it has to stay first.
const std::array<const char*, 10> BACKDROPS{"",
                                            "bg_menu",
                                            "bg_calendar_wall",
                                            "bg_laptop",
                                            "bg_door",
                                            "background_bills",
                                            "background_delivery",
                                            "background_restaurant",
                                            "background_shop",
                                            "background_travel"};

struct SoundButton {
    const char* label;
    const char* clip;
};
const std::array<SoundButton, 5> SOUNDS{{{"Click", "sfx_click"},
                                         {"Pick", "sfx_pick"},
                                         {"Correct", "sfx_correct"},
                                         {"Perfect", "sfx_perfect"},
                                         {"Failed", "sfx_failed"}}};

// "Backdrop 3/10", the word in the language in use.
std::string BackdropLabel(size_t index) {
    return fmt::format("{0} {1}/{2}", Corvex::Localisation::LocalisationManager::T("Backdrop"),
                       index + 1, BACKDROPS.size());
}

// The backdrop button's label, "Backdrop 3/10" in the language in use, again at every change
// of language (the language may be loaded after the scene is built).
class BackdropLabelText final : public Cloneable<BackdropLabelText> {
public:
    // Counts from 0 into BACKDROPS. Setting it does not redraw the label; call Show afterwards.
    size_t index = 0;
    void Show() {
        if (auto* label = GetComponent<Text>())
            label->text = BackdropLabel(index);
    }

protected:
    void Awake() override {
        // The callback holds a bare this, so the token is kept for OnDestroy to unsubscribe;
        // otherwise a language change after the label is gone would call into a dead object.
        token_ = Corvex::Localisation::LocalisationManager::onLanguageChange.Subscribe(
            [this] { Show(); });
    }
    void Start() override { Show(); }
    void OnDestroy() override {
        Corvex::Localisation::LocalisationManager::onLanguageChange.Unsubscribe(token_);
    }

private:
    Event<>::Token token_ = 0;
};

// The default width suits the captions on the left; "Pictures" starts at 1390 and passes 480,
// which ends at 1870, within the 1920 of the header.
Text& Caption(SceneObject& parent, std::string text, float x, float y, float width = 600.0f) {
    Text& label = AddText(parent, "Caption", std::move(text), 32, Palette::Gold,
                          TextAnchor::MiddleLeft, true);
    Place(label.rectTransform(), x, y, width, 44.0f);
    label.gameObject().AddComponent<LocalisationSimpleTextUI>();
    return label;
}

// A slot in a row holding one piece of money, centred, at `scale` of its native size.
void AddPiece(SceneObject& row, int cents, float x, float y, float slotWidth, float slotHeight,
              float scale, GalleryDropZone& zone, SceneObject& dragLayer, GameAssets& assets) {
    // One id serves for the slot's name, the sprite and the piece's object, so it is also the name
    // GalleryReporter logs.
    const std::string id = Art::SpriteLibrary::MoneyId(cents);
    RectTransform& slot = AddElement(row, "Slot_" + id);
    Place(slot, x, y, slotWidth, slotHeight);
    const Art::SpriteSize size = Art::SpriteLibrary::NativeSize(id);
    Image& image = AddImage(slot.gameObject(), id, id);
    image.preserveAspect = true;
    RectTransform& rect = image.rectTransform();
    // The scale is target width over native width: a note sprite 512 wide at 230/512 comes out 230
    // wide, and a coin of 256 at 150/256 comes out 150 wide.
    rect.SetSizeDelta({float(size.width) * scale, float(size.height) * scale});
    // The piece sits on the image and not on the slot. Dragging takes the image away to the drag
    // layer, while the slot stays behind as the parent for the fresh copy that OnBeginDrag makes.
    auto& piece = image.gameObject().AddComponent<GalleryPiece>();
    piece.cents = cents;
    piece.zone = &zone;
    piece.dragLayer = &dragLayer;
    // A plain pointer, unlike the two Refs above, so the assets must outlive the pieces.
    piece.assets = &assets;
}

}  // namespace

// Creation order under the root matters, because later siblings are drawn over earlier ones:
// backdrop and veil come first, and the drag layer is moved to the end as the last step. The
// button callbacks hold assets by reference, so it must outlive the scene.
void BuildGalleryScene(Scene& scene, GameAssets& assets) {
    EnsureEventSystem(scene);
    Valdrin::PointerNavigation::EnsurePointerNavigation(scene);
    Canvas& canvas = MakeCanvas(scene, "GalleryCanvas");
    SceneObject& root = canvas.gameObject();
    root.AddComponent<GalleryReporter>();
    root.AddComponent<ButtonReporter>();

    Image& backdrop = AddImage(root, "Backdrop", "", Palette::Night);
    Stretch(backdrop.rectTransform());
    backdrop.raycastTarget = false;
    Image& veil = AddImage(root, "Veil", "", Color(0.02f, 0.06f, 0.12f, 0.55f));
    Stretch(veil.rectTransform());
    veil.raycastTarget = false;
    // Off at first, since the scene starts with the plain backdrop; the backdrop button switches
    // it on along with a picture.
    veil.gameObject().SetActive(false);

    // Header.
    Image& header = AddImage(root, "Header", "", Palette::Panel);
    Place(header.rectTransform(), 0.0f, 0.0f, 1920.0f, 116.0f);
    header.raycastTarget = false;
    Text& title = AddText(header.gameObject(), "Title", "Gallery", 62, Palette::Text,
                          TextAnchor::MiddleLeft, true);
    Place(title.rectTransform(), 48.0f, 18.0f, 276.0f, 80.0f);
    title.gameObject().AddComponent<LocalisationSimpleTextUI>();
    Text& subtitle = AddText(header.gameObject(), "Subtitle",
                             "Drag notes and coins onto the tray to count them.", 32,
                             Palette::Muted, TextAnchor::MiddleLeft);
    Place(subtitle.rectTransform(), 330.0f, 18.0f, 960.0f, 80.0f);
    subtitle.gameObject().AddComponent<LocalisationSimpleTextUI>();

    // The tray, made early so the pieces can be wired to it; laid out on the right.
    Image& tray = AddImage(root, "Tray", "dropbox_tray");
    Place(tray.rectTransform(), 1100.0f, 600.0f, 772.0f, 386.0f);
    tray.preserveAspect = true;
    auto& zone = tray.gameObject().AddComponent<GalleryDropZone>();
    zone.tray = &tray;
    Text& hint = AddText(tray.gameObject(), "Hint", "Drop notes and coins here", 36,
                         Color(1.0f, 1.0f, 1.0f, 0.55f));
    Stretch(hint.rectTransform());
    hint.gameObject().AddComponent<LocalisationSimpleTextUI>();
    zone.hint = &hint;
    RectTransform& content = Stretch(AddElement(tray.gameObject(), "TrayContent"));
    zone.content = &content.gameObject();
    // Left empty here: GalleryDropZone::Start writes the zero total in the culture and language in
    // use.
    Text& total = AddText(root, "Total", "", 50, Palette::Text, TextAnchor::MiddleLeft, true);
    Place(total.rectTransform(), 1100.0f, 516.0f, 520.0f, 70.0f);
    zone.totalLabel = &total;
    ButtonLook small;
    small.fontSize = 34;
    ButtonParts clear = AddButton(
        root, "ClearButton", "Clear",
        [&assets, &zone] {
            assets.Play("sfx_click");
            zone.Clear();
        },
        small);
    Place(clear.rect, 1642.0f, 512.0f, 230.0f, 76.0f);
    clear.label.gameObject().AddComponent<LocalisationSimpleTextUI>();

    // Pieces are dragged in a layer above everything else; it is made last (below) and
    // wired now.
    SceneObject& rows = AddElement(root, "Money").gameObject();
    Stretch(*RectTransform::Of(rows));
    // AddPiece needs the layer's object now, although its place in the drawing order is settled
    // only at the end.
    RectTransform& dragLayer = AddElement(root, "DragLayer");

    Caption(root, "Notes", 48.0f, 128.0f);
    for (size_t i = 0; i < NOTE_CENTS.size(); ++i) {
        AddPiece(rows, NOTE_CENTS[i], 48.0f + float(i) * 252.0f, 176.0f, 230.0f, 115.0f,
                 230.0f / 512.0f, zone, dragLayer.gameObject(), assets);
    }
    Caption(root, "Coins", 48.0f, 306.0f);
    // Eight coins at steps of 165: the last slot runs from 1203 to 1353, just short of the
    // pictures at 1380.
    for (size_t i = 0; i < COIN_CENTS.size(); ++i) {
        AddPiece(rows, COIN_CENTS[i], 48.0f + float(i) * 165.0f, 352.0f, 150.0f, 150.0f,
                 150.0f / 256.0f, zone, dragLayer.gameObject(), assets);
    }

    // Other pictures, top right.
    Caption(root, "Pictures", 1390.0f, 306.0f, 480.0f);
    Image& congratulation = AddImage(root, "congratulation", "congratulation");
    Place(congratulation.rectTransform(), 1380.0f, 346.0f, 170.0f, 170.0f);
    Image& marker = AddImage(root, "calendar_marker", "calendar_marker");
    Place(marker.rectTransform(), 1560.0f, 370.0f, 120.0f, 120.0f);
    Image& paper = AddImage(root, "details_paper", "details_paper");
    paper.preserveAspect = true;
    Place(paper.rectTransform(), 1700.0f, 346.0f, 130.0f, 162.0f);
    // The pointer overlaps the paper between 1790 and 1830 and lies on top because it is added
    // later.
    Image& pointer = AddImage(root, "pointer", "pointer");
    Place(pointer.rectTransform(), 1790.0f, 420.0f, 84.0f, 84.0f);
    for (Image* im : {&congratulation, &marker, &paper, &pointer}) im->raycastTarget = false;

    // Event icons on coloured tiles.
    Caption(root, "Event icons", 48.0f, 528.0f);
    for (size_t i = 0; i < EVENT_ICONS.size(); ++i) {
        const float x = 48.0f + float(i) * 126.0f;
        Image& tile =
            AddImage(root, std::string("Tile_") + EVENT_ICONS[i].id, "", EVENT_ICONS[i].tile);
        Place(tile.rectTransform(), x, 574.0f, 110.0f, 110.0f);
        tile.raycastTarget = false;
        Image& icon = AddImage(tile.gameObject(), EVENT_ICONS[i].id, EVENT_ICONS[i].id);
        icon.preserveAspect = true;
        icon.raycastTarget = false;
        // With stretched anchors the size delta is added to the parent's size: 110 - 22 leaves an
        // icon area of 88 by 88, so a rim of the tile shows.
        Stretch(icon.rectTransform()).SetSizeDelta({-22.0f, -22.0f});
        Text& name = AddText(root, "IconCaption", EVENT_ICONS[i].caption, 22, Palette::Text);
        // As wide as the step between tiles: 8 units to each side of the 110 make 126, which
        // centres the name's box under its tile and lets neighbouring boxes touch without
        // overlapping.
        Place(name.rectTransform(), x - 8.0f, 690.0f, 126.0f, 32.0f);
        name.gameObject().AddComponent<LocalisationSimpleTextUI>();
    }

    // Medals.
    Caption(root, "Medals", 48.0f, 738.0f);
    constexpr int MEDALS = 13;
    // The loop runs one turn past MEDALS: n from 0 to 12 gives the numbered medals and n = 13 the
    // locked one. The last picture ends at 48 + 13 * 75 + 70 = 1093, just left of the tray at
    // 1100.
    for (int n = 0; n <= MEDALS; ++n) {
        const std::string id =
            n < MEDALS ? fmt::format("achievement_{0}", n) : "achievement_locked";
        Image& medal = AddImage(root, id, id);
        Place(medal.rectTransform(), 48.0f + float(n) * 75.0f, 788.0f, 70.0f, 70.0f);
        medal.raycastTarget = false;
    }

    // Sounds.
    Caption(root, "Sounds", 48.0f, 884.0f);
    ButtonLook sound;
    sound.face = Palette::Secondary;
    sound.lip = Palette::SecondaryLip;
    sound.fontSize = 30;
    for (size_t i = 0; i < SOUNDS.size(); ++i) {
        // Captured by value below, so each button keeps its own clip name after the loop turn
        // ends.
        const std::string clip = SOUNDS[i].clip;
        ButtonParts b = AddButton(
            root, std::string("Sound_") + clip, SOUNDS[i].label,
            [&assets, clip] { assets.Play(clip); }, sound);
        Place(b.rect, 48.0f + float(i) * 194.0f, 930.0f, 180.0f, 72.0f);
        b.label.gameObject().AddComponent<LocalisationSimpleTextUI>();
    }

    // Header buttons: the backdrop in turn, and back to the menu.
    ButtonLook secondary;
    secondary.face = Palette::Secondary;
    secondary.lip = Palette::SecondaryLip;
    secondary.fontSize = 32;
    // Made without a callback, because the click handler needs the label's BackdropLabelText,
    // which can be attached only once the button exists; the handler is added as a listener
    // further down.
    ButtonParts backdropButton = AddButton(
        root, "BackdropButton", BackdropLabel(0), {}, secondary);
    backdropButton.label.gameObject().AddComponent<BestFit>();
    const Ref<BackdropLabelText> backdropText(
        &backdropButton.label.gameObject().AddComponent<BackdropLabelText>());
    Place(backdropButton.rect, 1310.0f, 22.0f, 320.0f, 76.0f);
    // Shared, because the listener captures by copy and its captured copies are const: the pointer
    // stays fixed while the count behind it moves on, and copies of the listener see the same
    // count.
    auto index = std::make_shared<size_t>(0);
    const Ref<Image> backdropRef(&backdrop);
    const Ref<SceneObject> veilRef(&veil.gameObject());
    backdropButton.button.onClick.AddListener([=, &assets] {
        assets.Play("sfx_click");
        *index = (*index + 1) % BACKDROPS.size();
        // The index has already moved on and wraps round the ten entries: after 9 it is 0 again,
        // the plain backdrop.
        const std::string sprite = BACKDROPS[*index];
        if (backdropRef) {
            backdropRef->sprite = sprite;
            backdropRef->color = sprite.empty() ? Palette::Night : Color::White();
        }
        if (veilRef)
            veilRef->SetActive(!sprite.empty());
        if (backdropText) {
            backdropText->index = *index;
            backdropText->Show();
        }
        LogInfo(fmt::format("Gallery backdrop: {0}", sprite.empty() ? "plain" : sprite));
    });
    ButtonParts back = AddButton(
        root, "BackButton", "Back",
        [&assets] {
            assets.Play("sfx_click");
            ChangeScene(MAIN_MENU_SCENE);
        },
        small);
    Place(back.rect, 1650.0f, 22.0f, 230.0f, 76.0f);
    back.label.gameObject().AddComponent<LocalisationSimpleTextUI>();

    // The drag layer above everything.
    Stretch(dragLayer);
    // Keep this after everything added to the root: a sibling added later would be drawn over a
    // piece being dragged.
    dragLayer.gameObject().SetAsLastSibling();
}

}  // namespace Launch
