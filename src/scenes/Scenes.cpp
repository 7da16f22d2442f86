#include "scenes/Scenes.h"

#include "engine/scene/Scene.h"

namespace Launch {

void RegisterScenes(GameAssets& assets, std::optional<Corvex::Settings::AppSettings> settings) {
    Engine::Scenes::Register(START_SCENE, [&assets, settings](Engine::Scene& scene) {
        BuildStartScene(scene, assets, settings);
    });
    Engine::Scenes::Register(
        MAIN_MENU_SCENE, [&assets](Engine::Scene& scene) { BuildMainMenuScene(scene, assets); });
    Engine::Scenes::Register(GALLERY_SCENE,
                             [&assets](Engine::Scene& scene) { BuildGalleryScene(scene, assets); });
}

}  // namespace Launch
