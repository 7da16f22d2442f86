#include "app/ApplicationInit.h"

#include "app/AppEngine.h"
#include "app/MessageType.h"
#include "engine/scene/MessageBus.h"

namespace Ambrel::AppInit {

void ApplicationInit::Start() {
    StartTask(ChangeToMainMenu());
}

Engine::Task<> ApplicationInit::ChangeToMainMenu() {
    co_await Engine::WaitForSeconds(timeBeforeChangingScene);
    // Without an engine object there is no scene to go to; Settings() has logged why.
    const Corvex::Settings::AppSettings* settings = Corvex::Framework::AppEngine::Settings();
    if (settings == nullptr)
        co_return;
    Engine::MessageBus::Post(Corvex::Framework::MessageType::ChangeScene, settings->MainMenuScene);
}

}  // namespace Ambrel::AppInit
