/*
 * Ties five scene names to the functions that build them, each wrapped in a lambda the engine is
 * given a Scene for. The main menu and the gallery first make sure of the objects they need when
 * no start scene ran before them.
 */
#include "scenes/Scenes.h"

#include "engine/scene/Scene.h"
#include "scenes/GameScene.h"
#include "scenes/PracticeRoom.h"
#include "scenes/RunServices.h"
#include "scenes/TextFit.h"
#include "signin/GameManager.h"

namespace Launch {

void RegisterScenes(GameAssets& assets, std::optional<Corvex::Settings::AppSettings> settings) {
    ReportTextOverflows();
    // The lambdas stay with the engine after this call returns, so `settings` is captured as a
    // copy, while `assets` is captured by reference and must still exist when a scene is built.
    Engine::Scenes::Register(START_SCENE, [&assets, settings](Engine::Scene& scene) {
        BuildStartScene(scene, assets, settings);
    });
    Engine::Scenes::Register(MAIN_MENU_SCENE, [&assets, settings](Engine::Scene& scene) {
        // Opened directly, the menu still runs as after the start scene.
        EnsureRunObjects(scene, settings);
        BuildMainMenuScene(scene, assets);
    });
    Engine::Scenes::Register(GAME_SCENE, [&assets, settings](Engine::Scene& scene) {
        BuildGameScene(scene, assets, settings);
    });
    Engine::Scenes::Register(PRACTICE_SCENE, [&assets, settings](Engine::Scene& scene) {
        BuildPracticeRoomScene(scene, assets, settings);
    });
    Engine::Scenes::Register(GALLERY_SCENE, [&assets](Engine::Scene& scene) {
        // Opened directly, the gallery speaks the stored language as well.
        if (GameManager::Instance() == nullptr)
            scene.CreateObject("GameManager").AddComponent<GameManager>();
        BuildGalleryScene(scene, assets);
    });
}

}  // namespace Launch
