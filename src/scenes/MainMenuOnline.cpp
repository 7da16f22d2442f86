/*
 * Adds a section with two account buttons to the settings panel, or nothing in the offline
 * version. One factory makes both click handlers from a LoginManager member function. A small
 * component on the section's area sets both buttons to the session's state every time it updates.
 */
#include "scenes/MainMenuOnline.h"

#include <vector>

#include "localisation/LocalisedText.h"
#include "scenes/SceneKit.h"
#include "signin/AccountSession.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;

namespace {

constexpr float BUTTON_WIDTH = 520.0f;
constexpr float BUTTON_HEIGHT = 84.0f;
constexpr float GAP = 40.0f;

// Keeps the section's buttons usable only while an account is played: on the start screen
// there is nobody to sign out.
class SignedInOnly final : public Cloneable<SignedInOnly> {
public:
    std::vector<Ref<Button>> buttons;

protected:
    void Update() override {
        // The state is polled, so signing in or out needs no call to this section.
        const bool open = SignIn::SessionOpen();
        for (const auto& button : buttons)
            if (Button* b = button.Get())
                b->interactable = open;
    }
};

}  // namespace

void AddOnlineSettings(SettingsPanel& panel, LoginManager& login) {
    if (LoginManager::IsOfflineVersion())
        return;
    RectTransform& area = panel.AddSection("PlayerSection", "Player", BUTTON_HEIGHT);
    ButtonLook look;
    look.face = Palette::Secondary;
    look.lip = Palette::SecondaryLip;
    look.fontSize = 34;
    Ref<LoginManager> manager(&login);
    Ref<SettingsPanel> settings(&panel);
    GameAssets* assets = panel.assets;
    // Everything is captured by value, since the handlers outlive this function; the two Refs are
    // tested again at each click.
    auto choose = [manager, settings, assets](void (LoginManager::*action)()) {
        return [manager, settings, assets, action] {
            if (assets != nullptr)
                assets->Play("sfx_click");
            // The panel closes before the action runs, so it does not cover what the login manager
            // shows next.
            if (SettingsPanel* s = settings.Get())
                s->Close();
            if (LoginManager* m = manager.Get())
                (m->*action)();
        };
    };
    ButtonParts change = AddButton(area.gameObject(), "ChangePlayerButton", "Change player",
                                   choose(&LoginManager::OpenPlayerSelection), look);
    Place(change.rect, 0.0f, 0.0f, BUTTON_WIDTH, BUTTON_HEIGHT);
    change.label.gameObject().AddComponent<LocalisationSimpleTextUI>();
    ButtonParts signOut = AddButton(area.gameObject(), "SignOutButton", "Sign out",
                                    choose(&LoginManager::SignOut), look);
    // The second button starts at 520 + 40 = 560 and ends at 1080, inside the section's width of
    // 1320.
    Place(signOut.rect, BUTTON_WIDTH + GAP, 0.0f, BUTTON_WIDTH, BUTTON_HEIGHT);
    signOut.label.gameObject().AddComponent<LocalisationSimpleTextUI>();
    auto& gate = area.gameObject().AddComponent<SignedInOnly>();
    gate.buttons = {&change.button, &signOut.button};
}

}  // namespace Launch
