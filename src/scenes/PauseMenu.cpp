/*
 * Stops the game behind a menu and brings it back as it was, or leaves it for the main menu or the
 * desktop. Pause records the time scale and the components it switches off, and Resume restores
 * exactly those. Both ways out go through PrepareToLeave, which resumes first and then settles the
 * payments. Two flags guard the order: paused makes Pause and Resume harmless when repeated, and
 * leaving blocks further pausing once the player is on the way out.
 */
#include "scenes/PauseMenu.h"

#include "engine/scene/Device.h"
#include "engine/scene/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventSystem.h"
#include "localisation/LocalisedText.h"
#include "payment_flow/PaymentEventManager.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;

namespace {

constexpr Color SHADE = Color::FromBytes(6, 12, 24, 190);
constexpr Color CARD = Color::FromBytes(16, 38, 62, 245);
constexpr float CARD_W = 620.0f, CARD_H = 560.0f;
constexpr float PAUSE_SIZE = 84.0f, MARGIN = 18.0f;

// An element anchored at the parent's centre, `width` by `height`, offset by (x, y) up.
RectTransform& Centred(RectTransform& rect, float x, float y, float width, float height) {
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({width, height});
    rect.SetAnchoredPosition({x, y});
    return rect;
}

}  // namespace

void PauseMenu::Pause() {
    if (paused || leaving)
        return;
    paused = true;
    // Read before it is set to zero, so a game running at a scale of 2 comes back at 2 and not at
    // 1.
    timeScaleBefore = Time::TimeScale();
    Time::SetTimeScale(0.0f);
    // A time scale of zero does not stop timers that run on real time, so these are held
    // separately.
    Time::HoldRealTimers(true);
    held_.clear();
    for (const auto& ref : heldWhilePaused) {
        // Only components that are enabled now are recorded. One that was already off stays off
        // after Resume.
        if (Engine::Component* c = ref.Get(); c != nullptr && c->Enabled()) {
            c->SetEnabled(false);
            held_.push_back(ref);
        }
    }
    if (SceneObject* m = menu.Get())
        m->SetActive(true);
    if (SceneObject* b = pauseButton.Get())
        b->SetActive(false);
    // With Resume selected, the keyboard has a starting point in the menu.
    if (auto* events = EventSystem::Current(); events != nullptr && resumeButton)
        events->SetSelectedGameObject(&resumeButton->gameObject());
}

void PauseMenu::Resume() {
    // Without this test a stray call would set the time scale to an outdated or unset value.
    if (!paused)
        return;
    paused = false;
    Time::SetTimeScale(timeScaleBefore);
    Time::HoldRealTimers(false);
    for (const auto& ref : held_)
        if (Engine::Component* c = ref.Get())
            c->SetEnabled(true);
    held_.clear();
    if (SceneObject* m = menu.Get())
        m->SetActive(false);
    if (SceneObject* b = pauseButton.Get())
        b->SetActive(true);
    // Clears the selection, which may still be a button of the menu just hidden.
    if (auto* events = EventSystem::Current())
        events->SetSelectedGameObject(nullptr);
}

// True for the first caller only, so a second press on either way out does nothing. The flag is
// not cleared again here.
bool PauseMenu::PrepareToLeave() {
    if (leaving)
        return false;
    // Comes before leaving is set and before the payments settle, so that settling finds time
    // running and the held components enabled again. It does nothing when the game is not paused.
    Resume();
    leaving = true;
    if (auto* payments = PaymentEvents::PaymentEventManager::Instance())
        payments->SettleBeforeLeaving();
    return true;
}

void PauseMenu::LeaveToMainMenu() {
    if (PrepareToLeave())
        ChangeScene(MAIN_MENU_SCENE);
}

void PauseMenu::Quit() {
    if (PrepareToLeave())
        Application::Quit();
}

void PauseMenu::Update() {
    if (leaving || !Input::GetKeyDown(Key::Escape))
        return;
    // An open calculator took this Escape (its clear key): one press acts once.
    if (!paused && Input::IsKeyUsed(Key::Escape))
        return;
    // Escape works both ways: it opens the menu and closes it again.
    if (paused)
        Resume();
    else
        Pause();
}

void PauseMenu::OnDestroy() {
    // The scene goes while paused (the window closed): the next scene runs at full speed.
    if (paused) {
        // After PrepareToLeave the flag is already false and this is skipped. The held components
        // are not switched on again, as the scene is going.
        Time::SetTimeScale(timeScaleBefore);
        Time::HoldRealTimers(false);
    }
}

PauseMenu& BuildPauseMenu(Scene& scene, GameAssets& assets) {
    Canvas& canvas = MakeCanvas(scene, "PauseCanvas", 900);
    SceneObject& root = canvas.gameObject();
    auto& pause = root.AddComponent<PauseMenu>();

    ButtonLook small;
    small.face = Palette::Secondary;
    small.lip = Palette::SecondaryLip;
    small.fontSize = 40;
    // The handler is attached at the end of the function, and the label "II" gets no translating
    // component.
    ButtonParts button = AddButton(root, "PauseButton", "II", nullptr, small);
    button.rect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    button.rect.SetPivot({1.0f, 1.0f});
    button.rect.SetSizeDelta({PAUSE_SIZE, PAUSE_SIZE});
    button.rect.SetAnchoredPosition({-MARGIN, -MARGIN});
    pause.pauseButton = &button.rect.gameObject();

    // Over everything: the shade takes every press, so nothing underneath moves on.
    Image& shade = AddImage(root, "PauseMenu", "", SHADE);
    Stretch(shade.rectTransform());
    SceneObject& menu = shade.gameObject();
    Image& card = AddImage(menu, "PauseCard", "", CARD);
    Centred(card.rectTransform(), 0.0f, 0.0f, CARD_W, CARD_H);
    // The card takes no hits, which leaves clicks beside its buttons to the shade behind it.
    card.raycastTarget = false;
    SceneObject& c = card.gameObject();
    Text& title = AddText(c, "PauseTitle", "Paused", 64, Palette::Text, TextAnchor::MiddleCenter,
                          true);
    Centred(title.rectTransform(), 0.0f, 190.0f, CARD_W - 40.0f, 100.0f);
    title.gameObject().AddComponent<LocalisationSimpleTextUI>();

    Ref<PauseMenu> self(&pause);
    // The lambda itself is used only during the build and may capture by reference. The click
    // handler it makes lives on, so it copies the Ref and the action.
    auto add = [&](const char* name, const char* label, float y, ButtonLook look,
                   std::function<void(PauseMenu&)> action) -> Button& {
        ButtonParts parts = AddButton(c, name, label,
                                      [self, action, &assets] {
                                          assets.Play("sfx_click");
                                          if (PauseMenu* p = self.Get())
                                              action(*p);
                                      },
                                      look);
        // Buttons 100 tall at 60, -60 and -180 leave 20 between neighbours; the lowest ends at
        // -230, inside the card's lower edge at -280.
        Centred(parts.rect, 0.0f, y, 440.0f, 100.0f);
        parts.label.gameObject().AddComponent<LocalisationSimpleTextUI>();
        return parts.button;
    };
    ButtonLook secondary;
    secondary.face = Palette::Secondary;
    secondary.lip = Palette::SecondaryLip;
    // Only this button is kept, because Pause selects it; its empty look means the default
    // colours.
    pause.resumeButton = &add("ResumeButton", "Resume", 60.0f, {}, [](PauseMenu& p) { p.Resume(); });
    add("PauseMainMenuButton", "Main menu", -60.0f, secondary,
        [](PauseMenu& p) { p.LeaveToMainMenu(); });
    add("PauseQuitButton", "Quit", -180.0f, secondary, [](PauseMenu& p) { p.Quit(); });
    // Hidden through its object only: paused stays false, so the first Escape opens the menu.
    menu.SetActive(false);
    pause.menu = &menu;

    // Pause hides this button and Resume shows it again, so it is on screen only while the game
    // runs.
    button.button.onClick.AddListener([self, &assets] {
        assets.Play("sfx_click");
        if (PauseMenu* p = self.Get())
            p->Pause();
    });
    return pause;
}

}  // namespace Launch
