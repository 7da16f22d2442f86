#pragma once
// Turns a button into a way to another scene: a click closes the popups, covers the screen
// with the application-wide fade, loads the scene in place of the loaded ones and uncovers
// the screen again. The change runs on its own (not owned by the button, which goes away with
// its scene half-way through).
#include <string>

#include "engine/scene/Component.h"

namespace Valdrin::General {

class SceneLoadButton : public Engine::Cloneable<SceneLoadButton> {
public:
    // --- Set in the scene ---
    std::string sceneToLoad;

    // The scene change itself. When the scene cannot be loaded the screen is uncovered again
    // over the scenes that stay, and the failure is logged.
    static Engine::Task<> LoadSceneAsync(std::string sceneToLoad);

protected:
    void Awake() override;

private:
    void LoadScene();
};

}  // namespace Valdrin::General
