#pragma once
// The game's pause: Escape, or the pause button in the top right corner that nothing covers,
// stands the game still at any moment (a payment under way, a popup up, the camera on its
// way) and shows Resume, Main menu and Quit over everything. Resume goes on exactly where
// the game stood. Main menu and Quit first leave the save consistent: a payment already
// paid is closed (booked, the wallet becomes the cash, saved); one still open is dropped,
// and the player's cash, which it only showed in the wallet and the drop zone, stays as the
// last save has it. While the calculator window is open, Escape is its clear key and does
// not pause as well (the pause button still does).
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Selectable.h"
#include "scenes/GameAssets.h"

namespace Launch {

class PauseMenu : public Engine::Cloneable<PauseMenu> {
public:
    bool IsPaused() const { return paused; }
    void Pause();
    void Resume();
    void LeaveToMainMenu();
    void Quit();

    // Set by the builder: the overlay with the menu (hidden while playing), its first button.
    Engine::Ref<Engine::SceneObject> menu;
    Engine::Ref<Engine::UI::Button> resumeButton;
    Engine::Ref<Engine::SceneObject> pauseButton;
    // Components held still while paused (switched off, and on again with Resume): a tool
    // under the menu, such as the calculator, hears no keys typed at the menu.
    std::vector<Engine::Ref<Engine::Component>> heldWhilePaused;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // Ends the pause and settles a payment that was paid; true when the game may be left.
    bool PrepareToLeave();

    bool paused = false;
    bool leaving = false;
    float timeScaleBefore = 1.0f;
    std::vector<Engine::Ref<Engine::Component>> held_;
};

// The pause button and menu on a canvas of their own, above the popups.
PauseMenu& BuildPauseMenu(Engine::Scene& scene, GameAssets& assets);

}  // namespace Launch
