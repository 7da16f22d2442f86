/*
 * Builds the screen flow that a payment passes through when its screen comes in: camera places,
 * fade cover, sliding panels, transitions and sounds. Everything hangs on one object that stays
 * inactive until the parts refer to each other, and is then switched on. The panels and the cover
 * are created under the given screen, while the camera and its places belong to the flow object.
 */
#include "ScreenFlowKit.h"

#include <memory>

#include "art/SoundBank.h"
#include "engine/scene/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "screen_flow/AudioManager.h"
#include "screen_flow/CameraMovementManager.h"
#include "screen_flow/PanelController.h"
#include "screen_flow/PanelManager.h"
#include "screen_flow/ScreenFadeManager.h"
#include "screen_flow/TransitionManager.h"

namespace PaymentTest {

using Valdrin::General::CameraPositionTag;
using Valdrin::General::PanelTag;

namespace {

// Synthesising the sounds takes a moment; one bank serves every test of the run.
const Art::SoundBank& Sounds() {
    static const Art::SoundBank bank;
    return bank;
}

// Each panel is a small rect with two positions 2000 units apart vertically, enough for the
// controller to have a real slide to run.
Engine::Ref<PanelController> SlidingPanel(Engine::SceneObject& screen, const char* name) {
    auto& rect = Engine::UI::CreateUIObject(name, &screen);
    rect.SetSizeDelta({10.0f, 10.0f});
    auto& controller = rect.gameObject().AddComponent<PanelController>();
    controller.panels.push_back({&rect, {0.0f, 0.0f, 0.0f}, {0.0f, 2000.0f, 0.0f}});
    return &controller;
}

}  // namespace

void BuildScreenFlow(Engine::SceneObject& screen) {
    auto& flow = Engine::CreateObject("ScreenFlow");
    flow.SetActive(false);  // wired before the managers wake

    auto& cameraObject = Engine::CreateObject("MainCamera", &flow);
    cameraObject.SetTag(Engine::Camera::MAIN_CAMERA_TAG);
    auto& camera = cameraObject.AddComponent<Engine::Camera>();

    auto& moves = flow.AddComponent<Valdrin::General::CameraMovementManager>();
    moves.mainCamera = &camera;
    float x = 0.0f;
    // The order matters to a test that removes the last place to make the move to the door fail.
    // Each place lies 5 units further along x, so changing places is a real movement.
    for (CameraPositionTag tag :
         {CameraPositionTag::CALENDAR, CameraPositionTag::LAPTOP, CameraPositionTag::DOOR}) {
        auto& place = Engine::CreateObject("Place", &flow);
        place.transform().SetPosition({x, 0.0f, -10.0f});
        x += 5.0f;
        moves.positions.push_back({tag, &place});
    }

    auto& coverRect = Engine::UI::CreateUIObject("Cover", &screen);
    // Anchored to the corners with no extra size, the cover always fills its parent.
    coverRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    coverRect.SetSizeDelta({0.0f, 0.0f});
    coverRect.gameObject().AddComponent<Engine::UI::Image>().color = Engine::Color::Black();
    auto& cover = coverRect.gameObject().AddComponent<Engine::UI::CanvasGroup>();
    cover.alpha = 0.0f;
    // The cover lies over the whole screen, so even while invisible it would swallow clicks and
    // drags if it blocked raycasts.
    cover.blocksRaycasts = false;
    flow.AddComponent<Valdrin::General::ScreenFadeManager>().fadeCanvas = &cover;

    auto& panels = flow.AddComponent<Valdrin::General::PanelManager>();
    // Events name their panel by tag, so a tag used by WaterBill() or Dinner() needs an entry
    // here.
    panels.panels = {
        {PanelTag::CALENDAR, {SlidingPanel(screen, "CalendarPanel")}},
        {PanelTag::PAY_BILLS_MINIGAME, {SlidingPanel(screen, "BillsPanel")}},
        {PanelTag::PAY_OPTIONAL_EVENT_MINIGAME, {SlidingPanel(screen, "OptionalPanel")}},
        {PanelTag::ORDER_MINIGAME, {SlidingPanel(screen, "OrderPanel")}},
    };

    auto& transitions = flow.AddComponent<Valdrin::General::TransitionManager>();
    transitions.panelManager = &panels;
    transitions.cameraMovementManager = &moves;

    auto& audio = flow.AddComponent<Valdrin::Audio::AudioManager>();
    // The library is made anew for each scene, but from the shared sound bank, so the costly part
    // happens once.
    audio.library = std::make_shared<Valdrin::Audio::AudioLibrary>(
        Valdrin::Audio::AudioLibrary::LoadFromResources(Sounds()));

    flow.SetActive(true);
}

}  // namespace PaymentTest
