#pragma once
// The main menu's settings: a "Settings" button in the top right corner of the menu scene
// (there on the start screen too, so a player can pick a language before anything else) and
// the panel it opens over everything. Once open, its buttons are logged as the scenes' are
// ("Button Language_fr at X,Y size WxH", then "Buttons of SettingsPanel laid out for WxH"). The panel is a card with its title, the entries one
// under the other, and "Back"; Escape closes it as well.
//
// An entry is added with AddSection: a heading (an English dictionary key) and an area of the
// height asked for, returned for the entry's own widgets (place them with Kit::Place, from the
// area's top left, at most CONTENT_WIDTH wide). The language choice is the first entry; the
// help setting, sign out and reset settings add theirs after it.
//
// Object names: "SettingsButton" (label "Label"), "SettingsPanel", "SettingsCard", one
// object per section by the name given, "SettingsBackButton".
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "scenes/GameAssets.h"

namespace Launch {

class SettingsPanel final : public Engine::Cloneable<SettingsPanel> {
public:
    // Width of a section's area, in reference units.
    static constexpr float CONTENT_WIDTH = 1320.0f;
    // Height the card leaves for sections, all together (the card fits a 1080 unit screen).
    static constexpr float CONTENT_HEIGHT = 700.0f;

    // A new section under the ones before: its heading, then an area `height` units tall.
    Engine::UI::RectTransform& AddSection(const std::string& name, const std::string& headingKey,
                                          float height);
    // Height still free for sections.
    float FreeHeight() const { return CONTENT_HEIGHT - used_; }

    void Open();
    void Close();
    bool IsOpen() const;

    // Set by BuildSettingsPanel.
    Engine::Ref<Engine::SceneObject> overlay;  // shown while open
    Engine::Ref<Engine::SceneObject> content;  // the sections go here
    GameAssets* assets = nullptr;

protected:
    void Start() override;
    void Update() override;
    // Once laid out after opening, logs where its buttons are, for tools driving the mouse.
    void LateUpdate() override;

private:
    float used_ = 0.0f;
    bool reported_ = false;
};

// Builds the settings button and the (closed) panel into the menu scene's canvas object.
SettingsPanel& BuildSettingsPanel(Engine::SceneObject& root, GameAssets& assets);
// The settings panel of the loaded scenes, open or not; null when there is none.
SettingsPanel* FindSettingsPanel();

// The language choice: one button per language of the game, each in its own name, the one in
// use marked; a click changes every text at once and is remembered.
void AddLanguageChoice(SettingsPanel& panel);

// The help setting: "Without help" (the default) or "With help" on the payment screen (a
// running total on the drop zone, the count on each wallet pile); remembered.
void AddHelpChoice(SettingsPanel& panel);

}  // namespace Launch
