// The game room's way into the practice room: a button in the corner of the screen, above
// the popups, so that it can be pressed whatever the calendar shows. It is away while a
// payment runs (a payment is finished or closed before practising).
//
// Going to practise keeps the month as it is: the game scene, when it comes back, takes the
// month up from the current save, which the minigames never move on. Only a month that was
// begun but not saved yet (the game's first, or one begun by the last summary's "Continue")
// is saved before leaving, on its first day with its salary paid, so that it is not begun a
// second time.
#include "calendar_scene/CalendarManager.h"
#include "localisation/LocalisedText.h"
#include "payment_flow/PaymentEventManager.h"
#include "save/SaveManager.h"
#include "scenes/GameDesk.h"
#include "scenes/GameScene.h"
#include "scenes/PracticeRoom.h"
#include "scenes/SceneKit.h"

namespace Launch::Desk {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;

namespace {

bool MonthUnsaved(const Calendar::CalendarManager& calendar) {
    if (!calendar.HasMonth())
        return false;
    const auto& save = SaveManager::Save;
    return !save || !save->Month || save->Month->MonthCount != calendar.CurrentMonth().MonthCount;
}

bool PaymentUnderWay() {
    auto* payments = PaymentEvents::PaymentEventManager::Instance();
    return payments != nullptr && payments->IsBusy();
}

// Keeps the control away while a payment runs.
class PracticeControl final : public Cloneable<PracticeControl> {
public:
    Ref<SceneObject> control;

protected:
    void Update() override {
        if (SceneObject* c = control.Get()) {
            const bool shown = !PaymentUnderWay();
            if (c->ActiveSelf() != shown)
                c->SetActive(shown);
        }
    }
};

void GoPractise(GameAssets& assets) {
    if (PaymentUnderWay())
        return;
    assets.Play("sfx_click");
    if (auto* calendar = Calendar::CalendarManager::Instance(); calendar && MonthUnsaved(*calendar))
        SaveManager::SaveGame();
    Practice::Open(GAME_SCENE);
}

}  // namespace

SceneObject& BuildPracticeControl(Scene& scene, GameAssets& assets) {
    Canvas& canvas = MakeCanvas(scene, "PracticeControlCanvas", 510);
    SceneObject& root = canvas.gameObject();
    ButtonLook look;
    look.face = Color::FromBytes(214, 140, 38);
    look.lip = Color::FromBytes(150, 92, 20);
    look.fontSize = 32;
    ButtonParts button = AddButton(
        root, "PracticeDeskButton", "Practice", [&assets] { GoPractise(assets); }, look);
    // In the top right corner, left of the pause button.
    button.rect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    button.rect.SetPivot({1.0f, 1.0f});
    button.rect.SetSizeDelta({236.0f, 84.0f});
    button.rect.SetAnchoredPosition({-116.0f, -18.0f});
    button.label.gameObject().AddComponent<LocalisationSimpleTextUI>();
    root.AddComponent<PracticeControl>().control = &button.rect.gameObject();
    return button.rect.gameObject();
}

}  // namespace Launch::Desk
