/*
 * Strings the camera move, the cover and the panel slides into one coroutine per kind of screen.
 * Transition only chooses the coroutine. Inside it, a co_await marks a step that must end before
 * the next begins, while StartTask lets a slide run alongside. The Require helpers turn an empty
 * handle into an exception, which ends the transition at that step.
 */
#include "screen_flow/TransitionManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "screen_flow/ScreenFadeManager.h"

namespace Valdrin::General {

using Engine::Ref;
using Engine::Task;

namespace {

PanelManager& RequirePanels(const Ref<PanelManager>& panels) {
    if (!panels)
        throw std::runtime_error("The transition has no panel manager.");
    return *panels;
}

CameraMovementManager& RequireCamera(const Ref<CameraMovementManager>& camera) {
    if (!camera)
        throw std::runtime_error("The transition has no camera movement manager.");
    return *camera;
}

// A transition asked for while the camera still travels (the player pressed Start during
// the opening glide to the calendar) waits for that journey to end instead of having its
// own move refused, which would open the payment screen with the camera elsewhere.
Task<> CameraFree(Ref<CameraMovementManager> camera) {
    // A camera that is gone counts as free, so the wait ends and RequireCamera then reports it.
    auto free = [camera] { return !camera || !camera->IsMoving(); };
    co_await Engine::WaitUntil(free);
}

}  // namespace

TransitionManager* TransitionManager::Instance() {
    return Engine::FindCachedObjectOfType(instance);
}

void TransitionManager::Awake() {
    instance = this;
}

void TransitionManager::OnDestroy() {
    // A newer manager may have registered already, and an older one going away must not unregister
    // it.
    if (instance.Get() == this)
        instance.Reset();
}

CameraPositionTag TransitionManager::GetCameraPositionTag(PanelTag panelTag) {
    switch (panelTag) {
        case PanelTag::CALENDAR:
            return CameraPositionTag::CALENDAR;
        case PanelTag::ORDER_MINIGAME:
            return CameraPositionTag::LAPTOP;
        // The other five tags, such as PAY_BILLS_MINIGAME, share the door.
        default:
            return CameraPositionTag::DOOR;
    }
}

Task<> TransitionManager::Transition(PanelTag panelTag, bool isSequential) {
    // The steps hold the two managers, not this component.
    switch (panelTag) {
        case PanelTag::ORDER_MINIGAME:
            return GoToLaptop(panelManager, cameraMovementManager);
        case PanelTag::CALENDAR:
            return ReturnToCalendar(panelManager, cameraMovementManager);
        default:
            return ToScreen(panelManager, cameraMovementManager, panelTag, isSequential);
    }
}

Task<> TransitionManager::ToScreen(Ref<PanelManager> panels, Ref<CameraMovementManager> camera,
                                   PanelTag panelTag, bool isSequential) {
    co_await CameraFree(camera);
    co_await RequireCamera(camera).MoveCameraToPositionAsync(GetCameraPositionTag(panelTag));
    co_await Fade(true);
    if (isSequential) {
        PanelManager& manager = RequirePanels(panels);
        // DELAY_MS is both the gap between panels and the wait below, so the cover starts to lift
        // about 1000 ms after the request. Waiting for the whole opening instead would, with four
        // panels, hide at least the 3000 ms of gaps between them.
        manager.StartTask(manager.OpenPanelsSequentialy(panelTag, DELAY_MS));
        co_await Engine::WaitForRealMilliseconds(DELAY_MS);
    } else {
        co_await RequirePanels(panels).OpenPanelAsync(panelTag);
    }
    co_await Fade(false);
}

Task<> TransitionManager::ReturnToCalendar(Ref<PanelManager> panels,
                                           Ref<CameraMovementManager> camera) {
    co_await Fade(true);
    // Awaited, so the cover stays up until the request has finished; the camera move comes after
    // the uncovering and is seen.
    co_await RequirePanels(panels).OpenPanelAsync(PanelTag::CALENDAR);
    co_await Fade(false);
    co_await RequireCamera(camera).MoveCameraToPositionAsync(CameraPositionTag::CALENDAR);
}

Task<> TransitionManager::GoToLaptop(Ref<PanelManager> panels, Ref<CameraMovementManager> camera) {
    PanelManager& manager = RequirePanels(panels);
    co_await CameraFree(camera);
    // Started, not awaited, so the slide and the camera move overlap; the transition ends with the
    // camera, whether or not the panels have arrived.
    manager.StartTask(manager.OpenPanelAsync(PanelTag::ORDER_MINIGAME));
    co_await RequireCamera(camera).MoveCameraToPositionAsync(CameraPositionTag::LAPTOP);
}

Task<> TransitionManager::Fade(bool isFadeout) {
    ScreenFadeManager* fade = ScreenFadeManager::Instance();
    if (fade == nullptr) {
        // Without a cover the change is simply seen; the transition goes on.
        Engine::LogError("ScreenFadeManager instance is missing.");
        co_return;
    }
    co_await fade->Fade(isFadeout);
}

}  // namespace Valdrin::General
