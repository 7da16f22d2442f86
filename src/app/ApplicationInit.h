#pragma once
// The start-up step of the start scene: from its first frame it waits a moment (the start
// scene shows the logo meanwhile) and then asks for the main menu scene over the message bus.
#include "engine/scene/Component.h"

namespace Ambrel::AppInit {

class ApplicationInit : public Engine::Cloneable<ApplicationInit> {
public:
    // Seconds of game time between the first frame and the request for the main menu.
    float timeBeforeChangingScene = 2.0f;

protected:
    void Start() override;

private:
    Engine::Task<> ChangeToMainMenu();
};

}  // namespace Ambrel::AppInit
