/*
 * Adds a reset section to the settings panel and a confirmation laid over that panel. The
 * section's button only shows the confirmation; nothing is deleted until the second button is
 * pressed, which deletes the stored settings, loads the default language and reloads the menu
 * scene. The confirmation object carries both the component that closes it and the one that does
 * the deleting.
 */
#include "scenes/MainMenuReset.h"

#include "engine/scene/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "localisation/LocalisationManager.h"
#include "localisation/LocalisedText.h"
#include "props/SmallBehaviours.h"
#include "scenes/MainMenuSettings.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"
#include "signin/GameManager.h"
#include "signin/StoredCredentials.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;

namespace {

constexpr float CARD_WIDTH = 1100.0f, CARD_HEIGHT = 470.0f;
constexpr Color DANGER = Color::FromBytes(198, 62, 50);
constexpr Color DANGER_LIP = Color::FromBytes(128, 34, 26);

// The confirmation is built open, so that its texts wake and translate with the scene, and
// closes at its first frame; Escape closes it as Cancel does.
class Confirmation final : public Cloneable<Confirmation> {
protected:
    void Start() override { gameObject().SetActive(false); }
    void Update() override {
        if (Input::GetKeyDown(Key::Escape))
            gameObject().SetActive(false);
    }
};

// Hands back the text it was given, whose current string serves as the key to translate.
Text& Translated(Text& text) {
    text.gameObject().AddComponent<LocalisationSimpleTextUI>();
    return text;
}

}  // namespace

// Call this after BuildSettingsPanel has set the panel's overlay and content, because both are
// used here without a null test.
void AddResetSettings(SettingsPanel& panel, GameAssets& assets) {
    RectTransform& area = panel.AddSection("ResetSettings", "Reset settings", 96.0f);
    ButtonLook look;
    look.face = Palette::Secondary;
    look.lip = Palette::SecondaryLip;
    look.fontSize = 32;
    // No handler yet: the object it has to show is built further down, and the listener is added
    // at the end.
    ButtonParts open = AddButton(area.gameObject(), "ResetSettingsButton", "Reset", nullptr, look);
    Place(open.rect, 0.0f, 0.0f, 400.0f, 88.0f);
    Translated(open.label);

    // The confirmation dims the panel beneath it.
    SceneObject* overlayRoot = panel.overlay.Get();
    // As a child of the overlay, the confirmation disappears with the settings panel, and being
    // added after the card it is drawn over it.
    Image& dim = AddImage(*overlayRoot, "ResetConfirmation", "", Color(0.0f, 0.0f, 0.0f, 0.6f));
    Stretch(dim.rectTransform());
    SceneObject& confirmation = dim.gameObject();
    confirmation.AddComponent<Confirmation>();
    auto& forget = confirmation.AddComponent<DeleteStoredSettings>();
    // The sign-in's password is not in the settings file but in the desktop's keyring: a
    // reset that forgets the sign-in forgets it there too.
    forget.onDeleted.AddListener([] { SignIn::StoredCredentials::ForgetPassword(); });

    Image& card = AddImage(confirmation, "ResetCard", "", Palette::Ink);
    RectTransform& cardRect = card.rectTransform();
    cardRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    cardRect.SetPivot({0.5f, 0.5f});
    cardRect.SetSizeDelta({CARD_WIDTH, CARD_HEIGHT});
    cardRect.SetAnchoredPosition({0.0f, 0.0f});
    SceneObject& c = card.gameObject();
    Text& title = AddText(c, "Title", "Reset settings", 52, Palette::Text,
                          TextAnchor::MiddleCenter, true);
    Place(title.rectTransform(), 40.0f, 24.0f, CARD_WIDTH - 80.0f, 90.0f);
    Translated(title);
    Text& message = AddText(c, "Message",
                            "This forgets your language and sign-in. Your saved game is kept.",
                            36, Palette::Muted, TextAnchor::MiddleCenter);
    Place(message.rectTransform(), 60.0f, 130.0f, CARD_WIDTH - 120.0f, 170.0f);
    Translated(message);

    // The handlers run long after this function has returned, so they keep Refs and test them at
    // each click.
    Ref<SceneObject> shown(confirmation);
    Ref<DeleteStoredSettings> forgetRef(forget);
    ButtonLook danger;
    danger.face = DANGER;
    danger.lip = DANGER_LIP;
    danger.fontSize = 36;
    ButtonParts reset = AddButton(
        c, "ResetConfirmButton", "Reset",
        [forgetRef, &assets] {
            assets.Play("sfx_click");
            // The order matters: the stored settings go first, then the default dictionary
            // replaces the one in use, and the scene change comes last so that the menu is built
            // again from the reset state.
            if (DeleteStoredSettings* f = forgetRef.Get())
                f->DeleteSettings();
            // Back to the start screen, in the first language again.
            Corvex::Localisation::LocalisationManager::LoadDicionary(
                GameManager::DEFAULT_LANGUAGE);
            ChangeScene(MAIN_MENU_SCENE);
        },
        danger);
    // On the 1100 wide card this button spans 570 to 930 and Cancel 170 to 530, which leaves 40
    // between them and 170 at either side. Both end 34 above the card's bottom edge.
    Place(reset.rect, CARD_WIDTH / 2 + 20.0f, CARD_HEIGHT - 130.0f, 360.0f, 96.0f);
    Translated(reset.label);
    ButtonParts cancel = AddButton(
        c, "ResetCancelButton", "Cancel",
        [shown, &assets] {
            assets.Play("sfx_click");
            // Cancel only hides the confirmation, so it can be opened again.
            if (SceneObject* s = shown.Get())
                s->SetActive(false);
        },
        look);
    Place(cancel.rect, CARD_WIDTH / 2 - 380.0f, CARD_HEIGHT - 130.0f, 360.0f, 96.0f);
    Translated(cancel.label);

    open.button.onClick.AddListener([shown, &assets] {
        assets.Play("sfx_click");
        if (SceneObject* s = shown.Get())
            s->SetActive(true);
    });
}

}  // namespace Launch
