// The start scene: what every run opens on. The engine object carries everything that must
// outlive the scene (it moves itself to the persistent scene when it wakes): the settings, the
// version label, the scene manager with the overlay it fades over scene changes, and the
// event system. The title card beneath goes away with the first scene change.
#include "app/AppEngine.h"
#include "app/ApplicationInit.h"
#include "app/FadeCanvasGroupUI.h"
#include "app/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "localisation/LocalisedText.h"
#include "scenes/BusyIndicator.h"
#include "scenes/RunServices.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;

void BuildStartScene(Scene& scene, GameAssets& assets,
                     const std::optional<Corvex::Settings::AppSettings>& settings) {
    (void)assets;
    // The start-up step comes first: the engine's wake-up pass over a new scene's roots skips
    // the root after one that moves itself to the persistent scene.
    scene.CreateObject("ApplicationInit").AddComponent<Ambrel::AppInit::ApplicationInit>();

    SceneObject& engineObject = scene.CreateObject("AppEngine");
    auto& engine = engineObject.AddComponent<Corvex::Framework::AppEngine>();
    engine.appSettings = settings;
    engineObject.AddComponent<EventSystem>();

    Canvas& engineCanvas = MakeCanvasUnder(engineObject, "EngineCanvas", 900);
    Text& version = AddText(engineCanvas.gameObject(), "VersionLabel", "", 26, Palette::Muted,
                            TextAnchor::LowerRight);
    RectTransform& versionRect = version.rectTransform();
    versionRect.SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
    versionRect.SetPivot({1.0f, 0.0f});
    versionRect.SetSizeDelta({400.0f, 44.0f});
    versionRect.SetAnchoredPosition({-24.0f, 14.0f});
    engine.appVersionLabel = &version;

    // The overlay covers everything while a scene change runs, and lets input through once
    // it has faded out.
    Canvas& overlay = MakeCanvasUnder(engineObject, "FadeOverlay", 1000);
    overlay.gameObject().AddComponent<CanvasGroup>();
    auto& fade = overlay.gameObject().AddComponent<Nerida::Tools::FadeCanvasGroupUI>();
    fade.fadeDuration = 0.35f;
    Image& curtain = AddImage(overlay.gameObject(), "Curtain", "", Palette::Ink);
    Stretch(curtain.rectTransform());
    fade.objectsToDisable = {&curtain.gameObject()};
    AddBusyIndicator(curtain.gameObject());
    auto& manager = engineObject.AddComponent<Corvex::Framework::SceneManager>();
    manager.fadeCanvasGroupUI = &fade;
    // The screen fade, sounds, backend client, game manager and achievements stay for the run.
    BuildRunServices(scene);

    // The title card: only text on a plain ground, so the first frame needs no picture.
    Canvas& card = MakeCanvas(scene, "TitleCard");
    Image& ground = AddImage(card.gameObject(), "Ground", "", Palette::Night);
    Stretch(ground.rectTransform());
    Image& band = AddImage(card.gameObject(), "Band", "", Color::FromBytes(12, 28, 48));
    RectTransform& bandRect = band.rectTransform();
    bandRect.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    bandRect.SetSizeDelta({0.0f, 560.0f});
    Text& euro =
        AddText(card.gameObject(), "Sign", "€", 170, Palette::Gold, TextAnchor::MiddleCenter, true);
    Place(euro.rectTransform(), 0.0f, 250.0f, 1920.0f, 200.0f);
    Text& title = AddText(card.gameObject(), "Title", "eurobudget", 150, Palette::Text,
                          TextAnchor::MiddleCenter, true);
    Place(title.rectTransform(), 0.0f, 430.0f, 1920.0f, 190.0f);
    Text& tagline = AddText(card.gameObject(), "Tagline",
                            "Handle euro cash. Keep a monthly budget.", 46, Palette::Muted);
    Place(tagline.rectTransform(), 0.0f, 640.0f, 1920.0f, 80.0f);
    tagline.gameObject().AddComponent<LocalisationSimpleTextUI>();
}

}  // namespace Launch
