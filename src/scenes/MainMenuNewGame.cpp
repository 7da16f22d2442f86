/*
 * Puts a question between the request for a new game and its start. The login manager calls the
 * hook set here; Ask stores the continuation, writes what would be lost and shows the panel. While
 * it is up, Update unlocks the second button after a delay and watches the keys, and Answer hides
 * the panel and runs the continuation only for a yes. The component sits on the root, not on the
 * panel it hides, so hiding the panel does not switch off the component's own object.
 */
#include "scenes/MainMenuNewGame.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Culture.h"
#include "engine/core/Log.h"
#include "engine/scene/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventSystem.h"
#include "localisation/LocalisationManager.h"
#include "localisation/LocalisedText.h"
#include "localisation/TranslateFormat.h"
#include "money/MoneyBreakdownExtensions.h"
#include "player/LocalSaveStorage.h"
#include "pointer_navigation/PointerNavigationController.h"
#include "scenes/SceneKit.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;
using Corvex::Localisation::LocalisationManager;

namespace {

constexpr Color SHADE = Color::FromBytes(6, 12, 24, 200);
constexpr Color CARD = Color::FromBytes(16, 38, 62, 250);
constexpr float CARD_W = 1000.0f, CARD_H = 600.0f;

// Offsets are measured from the parent's centre with y pointing up: the title at 210 is near the
// card's top, the buttons at -100 and -220 in its lower half.
RectTransform& Centred(RectTransform& rect, float x, float y, float width, float height) {
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({width, height});
    rect.SetAnchoredPosition({x, y});
    return rect;
}

// What the saved game holds, in the player's words and language.
std::string WhatIsLost() {
    const auto save = LocalSaveStorage::Load();
    // With no save to read, the question is still asked, only without figures.
    if (!save)
        return LocalisationManager::T("Your saved game will be deleted.");
    int cents = 0;
    try {
        if (!save->SerializableMoneyBreakdown.empty())
            cents = Money::MoneyBreakdownExtensions::FromJson(save->SerializableMoneyBreakdown)
                        .TotalValueInCents();
    } catch (const std::exception&) {
        // A breakdown that cannot be parsed counts as no cash, so the question still opens with
        // the month and the achievements.
        cents = 0;
    }
    // MonthCount starts at zero: a stored 4 is shown as month 5, and a save without a month as
    // month 1.
    const int month = save->Month ? save->Month->MonthCount + 1 : 1;
    // A no-break space: the amount and its sign stay on one line when the question wraps.
    const std::string cash =
        Culture::Current().FormatFixed(static_cast<double>(cents) / 100.0, 2) + "\u00A0€";
    // The arguments fill {0}, {1} and {2} in this order. For 12345 cents, the division by 100.0
    // and two decimals give 123.45, with the separator of the current culture.
    return Corvex::Localisation::TranslateFormat(
        "Your saved game will be deleted: month {0}, {1} in cash, achievements: {2}.", month, cash,
        save->Achievements.size());
}

// How long "Delete it and start anew" waits before it takes a press: a double click on New
// Game must not answer the question its first click opened.
constexpr double ANEW_DELAY_SECONDS = 0.6;

// Shows itself when asked and goes again with either answer. Keep my game is the default:
// Return and Escape give it (unless the keyboard pointer is out, whose Return presses what it
// stands on).
class NewGameQuestion : public Cloneable<NewGameQuestion> {
public:
    Ref<SceneObject> panel;
    Ref<Text> details;
    Ref<Button> keepButton;
    Ref<Button> anewButton;

    // Asking again while the question is open replaces the stored continuation and starts the
    // delay afresh.
    void Ask(std::function<void()> startNewGame) {
        proceed = std::move(startNewGame);
        const std::string lost = WhatIsLost();
        LogInfo("New game asked: " + lost);
        if (Text* d = details.Get())
            d->text = lost;
        if (SceneObject* p = panel.Get())
            p->SetActive(true);
        // Unscaled time, so the delay runs out even when the game's time scale is zero.
        askedAt = Time::UnscaledTime();
        if (Button* anew = anewButton.Get())
            anew->interactable = false;
        if (auto* events = EventSystem::Current(); events != nullptr && keepButton)
            events->SetSelectedGameObject(&keepButton->gameObject());
    }
    void Answer(bool startAnew) {
        if (SceneObject* p = panel.Get())
            p->SetActive(false);
        // The callback moves to a local and the member is cleared before the call: a second answer
        // then finds nothing to run, and a callback that asks again keeps its new continuation.
        // The explicit null is needed because a moved-from std::function has an unspecified value.
        auto action = std::move(proceed);
        proceed = nullptr;
        if (startAnew && action)
            action();
    }

protected:
    void Update() override {
        if (!panel || !panel->ActiveSelf())
            return;
        // Asked at 10.0 seconds, the button unlocks on the first frame at 10.6 or later.
        if (Button* anew = anewButton.Get(); anew != nullptr && !anew->interactable &&
                                             Time::UnscaledTime() - askedAt >= ANEW_DELAY_SECONDS)
            anew->interactable = true;
        // A Return or Enter that something else has already marked as used does not count as an
        // answer.
        const bool enter =
            !Valdrin::PointerNavigation::PointerNavigationController::IsEnabled() &&
            ((Input::GetKeyDown(Key::Return) && !Input::IsKeyUsed(Key::Return)) ||
             (Input::GetKeyDown(Key::KeypadEnter) && !Input::IsKeyUsed(Key::KeypadEnter)));
        if (enter) {
            // Both keys are marked, whichever was pressed, so code that checks IsKeyUsed later
            // does not act on the same press.
            Input::UseKey(Key::Return);
            Input::UseKey(Key::KeypadEnter);
        }
        if (enter || Input::GetKeyDown(Key::Escape))
            Answer(false);
    }

private:
    std::function<void()> proceed;
    double askedAt = 0.0;
};

}  // namespace

void BuildNewGameQuestion(SceneObject& root, LoginManager& login, GameAssets& assets) {
    Image& shade = AddImage(root, "NewGameQuestion", "", SHADE);
    Stretch(shade.rectTransform());
    SceneObject& panel = shade.gameObject();
    Image& card = AddImage(panel, "NewGameCard", "", CARD);
    Centred(card.rectTransform(), 0.0f, 0.0f, CARD_W, CARD_H);
    card.raycastTarget = false;
    SceneObject& c = card.gameObject();

    Text& title = AddText(c, "NewGameTitle", "Start a new game?", 60, Palette::Text,
                          TextAnchor::MiddleCenter, true);
    Centred(title.rectTransform(), 0.0f, 210.0f, CARD_W - 60.0f, 100.0f);
    title.gameObject().AddComponent<LocalisationSimpleTextUI>();
    // This text gets no translating component, unlike the title: WhatIsLost delivers it already
    // translated and filled in.
    Text& details = AddText(c, "NewGameDetails", "", 36, Palette::Muted);
    Centred(details.rectTransform(), 0.0f, 60.0f, CARD_W - 80.0f, 170.0f);
    details.raycastTarget = false;

    auto& question = root.AddComponent<NewGameQuestion>();
    question.panel = &panel;
    question.details = &details;
    // The handlers hold this Ref instead of a plain reference, so a click or a request that comes
    // after the component is gone finds null.
    Ref<NewGameQuestion> self(&question);

    ButtonParts keep = AddButton(c, "KeepGameButton", "Keep my game", [self, &assets] {
        assets.Play("sfx_click");
        if (NewGameQuestion* q = self.Get())
            q->Answer(false);
    });
    Centred(keep.rect, 0.0f, -100.0f, 640.0f, 104.0f);
    keep.label.gameObject().AddComponent<LocalisationSimpleTextUI>();
    question.keepButton = &keep.button;

    ButtonLook secondary;
    secondary.face = Palette::Secondary;
    secondary.lip = Palette::SecondaryLip;
    secondary.fontSize = 34;
    ButtonParts anew = AddButton(
        c, "StartAnewButton", "Delete it and start anew",
        [self, &assets] {
            assets.Play("sfx_click");
            if (NewGameQuestion* q = self.Get())
                q->Answer(true);
        },
        secondary);
    Centred(anew.rect, 0.0f, -220.0f, 640.0f, 84.0f);
    anew.label.gameObject().AddComponent<LocalisationSimpleTextUI>();
    question.anewButton = &anew.button;
    panel.SetActive(false);

    // Without the component nobody could answer, so the new game then starts at once instead of
    // the request being lost.
    login.confirmNewGame = [self](std::function<void()> startNewGame) {
        if (NewGameQuestion* q = self.Get())
            q->Ask(std::move(startNewGame));
        else if (startNewGame)
            startNewGame();
    };
}

}  // namespace Launch
