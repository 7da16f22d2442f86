#pragma once
// The change from one screen of the main scene to another: the camera travels to the screen's
// place, the full-screen cover hides the change of panels, and the screen's panels slide in.
//   calendar:      cover, calendar panels in, uncover, then the camera returns to the calendar
//   order screen:  the order panels slide while the camera travels to the laptop (no cover)
//   other screens: camera to the door, cover, panels in, uncover
#include "engine/scene/Component.h"
#include "screen_flow/CameraMovementManager.h"
#include "screen_flow/PanelManager.h"

namespace Valdrin::General {

class TransitionManager : public Engine::Cloneable<TransitionManager> {
public:
    // Real-time pause before a sequentially opened screen is uncovered.
    static constexpr int DELAY_MS = 1000;

    // --- Set in the scene ---
    Engine::Ref<PanelManager> panelManager;
    Engine::Ref<CameraMovementManager> cameraMovementManager;

    // The registered transition manager; when none is (or it was destroyed), the first one
    // found in the loaded scenes, which is then registered. Null when there is none.
    static TransitionManager* Instance();

    // The transition to the screen. With `isSequential` (screens other than the calendar and
    // the order screen) the panels come in one after another and the screen is uncovered
    // DELAY_MS after they began, while later ones still slide.
    Engine::Task<> Transition(PanelTag panelTag, bool isSequential);

    // The camera place of a screen.
    static CameraPositionTag GetCameraPositionTag(PanelTag panelTag);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Engine::Task<> ReturnToCalendar(Engine::Ref<PanelManager> panels,
                                           Engine::Ref<CameraMovementManager> camera);
    static Engine::Task<> GoToLaptop(Engine::Ref<PanelManager> panels,
                                     Engine::Ref<CameraMovementManager> camera);
    static Engine::Task<> ToScreen(Engine::Ref<PanelManager> panels,
                                   Engine::Ref<CameraMovementManager> camera, PanelTag panelTag,
                                   bool isSequential);
    static Engine::Task<> Fade(bool isFadeout);

    static inline Engine::Ref<TransitionManager> instance;
};

}  // namespace Valdrin::General
