/*
 * Builds the settings button and its panel, and stacks sections in the panel for other code to
 * fill. BuildSettingsPanel has to run first, since it sets the object AddSection builds into.
 * AddSection keeps a running height that places each section under the last. Opening and closing
 * only switch the overlay object on and off, so the widgets and their state are kept between
 * visits.
 */
#include "scenes/MainMenuSettings.h"

#include "engine/scene/Find.h"
#include "engine/scene/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "localisation/LocalisedText.h"
#include "scenes/LayoutReport.h"
#include "scenes/SceneKit.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;

namespace {

constexpr float CARD_WIDTH = 1400.0f;
constexpr float CARD_HEIGHT = 980.0f;
constexpr float PADDING = 40.0f;
constexpr float TITLE_HEIGHT = 100.0f;
constexpr float HEADING_HEIGHT = 52.0f;
constexpr float SECTION_GAP = 22.0f;

// A rectangle of that size centred in its parent, whatever the parent's shape: the canvas is
// wider or narrower than the reference screen with the window's proportions.
RectTransform& Centre(RectTransform& rect, float width, float height) {
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({width, height});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    return rect;
}

Text& Translated(Text& text) {
    text.gameObject().AddComponent<LocalisationSimpleTextUI>();
    return text;
}

}  // namespace

// Sections appear in the order of the calls. With a height of 84 the first takes 52 + 84 and adds
// a gap of 22, so the next one starts at 158.
RectTransform& SettingsPanel::AddSection(const std::string& name, const std::string& headingKey,
                                         float height) {
    SceneObject* parent = content.Get();
    RectTransform& section = AddElement(*parent, name);
    Place(section, 0.0f, used_, CONTENT_WIDTH, HEADING_HEIGHT + height);
    Text& heading = AddText(section.gameObject(), "Heading", headingKey, 34, Palette::Gold,
                            TextAnchor::MiddleLeft, true);
    Place(heading.rectTransform(), 0.0f, 0.0f, CONTENT_WIDTH, HEADING_HEIGHT);
    Translated(heading);
    RectTransform& area = AddElement(section.gameObject(), "Area");
    Place(area, 0.0f, HEADING_HEIGHT, CONTENT_WIDTH, height);
    // The gap is counted after the last section too, so FreeHeight already allows for the space
    // before the next one.
    used_ += HEADING_HEIGHT + height + SECTION_GAP;
    return area;
}

void SettingsPanel::Open() {
    // Each opening clears the flag, so the button places are logged anew, for instance after the
    // window has changed its size.
    reported_ = false;
    if (SceneObject* o = overlay.Get())
        o->SetActive(true);
}

void SettingsPanel::Close() {
    if (SceneObject* o = overlay.Get())
        o->SetActive(false);
}

bool SettingsPanel::IsOpen() const {
    const SceneObject* o = overlay.Get();
    // A missing overlay reads as closed, which also keeps Update and LateUpdate idle.
    return o != nullptr && o->ActiveSelf();
}

void SettingsPanel::Start() {
    Close();
}

void SettingsPanel::Update() {
    if (IsOpen() && Input::GetKeyDown(Key::Escape)) {
        if (assets != nullptr)
            assets->Play("sfx_click");
        Close();
    }
}

void SettingsPanel::LateUpdate() {
    if (reported_ || !IsOpen())
        return;
    // Set before logging, so the places are written once for each opening and not on every frame.
    reported_ = true;
    LogButtonPlaces(gameObject());
}

SettingsPanel& BuildSettingsPanel(SceneObject& root, GameAssets& assets) {
    ButtonLook look;
    look.face = Palette::Secondary;
    look.lip = Palette::SecondaryLip;
    look.fontSize = 34;
    // The handler is added at the end, once there is a panel for it to open.
    ButtonParts open = AddButton(root, "SettingsButton", "Settings", nullptr, look);
    // In the corner the window shows, whatever its proportions.
    open.rect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    // With anchor and pivot both at the top right corner, the negative offsets move the button
    // inwards, 36 from the right edge and 30 from the top.
    open.rect.SetPivot({1.0f, 1.0f});
    open.rect.SetSizeDelta({300.0f, 84.0f});
    open.rect.SetAnchoredPosition({-36.0f, -30.0f});
    Translated(open.label);

    // The overlay dims everything and takes every click while the panel is open.
    Image& overlay = AddImage(root, "SettingsPanel", "", Color(0.0f, 0.03f, 0.08f, 0.72f));
    Stretch(overlay.rectTransform());
    SettingsPanel& panel = overlay.gameObject().AddComponent<SettingsPanel>();
    // The overlay is the component's own object, so Close deactivates the object this component
    // sits on.
    panel.overlay = &overlay.gameObject();
    panel.assets = &assets;

    Image& card = AddImage(overlay.gameObject(), "SettingsCard", "", Palette::Ink);
    Centre(card.rectTransform(), CARD_WIDTH, CARD_HEIGHT);
    // The card takes hits itself, so a click between its widgets stops there.
    card.raycastTarget = true;
    SceneObject& c = card.gameObject();
    Text& title =
        AddText(c, "Title", "Settings", 56, Palette::Text, TextAnchor::MiddleCenter, true);
    Place(title.rectTransform(), PADDING, 16.0f, CARD_WIDTH - 2 * PADDING, TITLE_HEIGHT);
    Translated(title);
    Image& rule = AddImage(c, "Rule", "", Palette::Gold);
    Place(rule.rectTransform(), (CARD_WIDTH - 240.0f) / 2, 16.0f + TITLE_HEIGHT, 240.0f, 5.0f);

    RectTransform& sections = AddElement(c, "Sections");
    // The sizes have to fit together: 40 + 1320 + 40 is the card's width of 1400, and the sections
    // end at 150 + 700 = 850, just above the Back button at 980 - 120 = 860. A change to one of
    // them needs the others checked.
    Place(sections, PADDING, 150.0f, SettingsPanel::CONTENT_WIDTH, SettingsPanel::CONTENT_HEIGHT);
    panel.content = &sections.gameObject();

    // Shared by the Back and Settings handlers, which do nothing but play the click once the panel
    // is gone.
    Ref<SettingsPanel> self(&panel);
    ButtonParts back = AddButton(
        c, "SettingsBackButton", "Back",
        [self, &assets] {
            assets.Play("sfx_click");
            if (self)
                self->Close();
        },
        look);
    Place(back.rect, (CARD_WIDTH - 340.0f) / 2, CARD_HEIGHT - 120.0f, 340.0f, 92.0f);
    Translated(back.label);

    open.button.onClick.AddListener([self, &assets] {
        assets.Play("sfx_click");
        if (self)
            self->Open();
    });
    // Built open, so that every widget in it wakes (and translates) with the scene; it closes
    // at its first frame, before anything is drawn.
    return panel;
}

SettingsPanel* FindSettingsPanel() {
    // The flag includes inactive objects; without it a closed panel would not be found.
    return FindFirstObjectOfType<SettingsPanel>(true);
}

}  // namespace Launch
