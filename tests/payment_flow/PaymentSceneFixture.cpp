/*
 * Builds the scene the payment tests run in and gives them helpers that act as the player would.
 * The constructor resets the static game state, points saving at a temporary folder, then creates
 * the engine object, money, achievements, screen flow, cash area, cards, button, manager and
 * popups before the first frame runs. StartAndOpen() hands over cash and waits for the
 * presentation to end; the drag and click helpers go through the UI driver's pointer. The
 * remaining helpers wait for popups or read out sounds, wallet and zone.
 */
#include "PaymentSceneFixture.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "app/AppEngine.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Audio.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "localisation/LocalisationManager.h"
#include "money/EuroDenominations.h"
#include "money/MoneyManagerComponent.h"
#include "player/Player.h"
#include "save/SaveManager.h"

namespace PaymentTest {

using Engine::Vector2;
using Engine::UI::CreateUIObject;

// Throws instead of falling back to a near value, so a slip such as 300 in a test's list of pieces
// is reported at once.
const Money::MoneyDenomination& Denomination(int cents) {
    for (const auto& d : Money::EuroDenominations::All()) {
        if (d.ValueInCents() == cents)
            return d;
    }
    throw std::invalid_argument("no euro piece of that value");
}

namespace {

Engine::UI::Text& Label(const char* name, Engine::SceneObject& parent, Vector2 at) {
    auto& rect = CreateUIObject(name, &parent);
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta({200.0f, 30.0f});
    auto& text = rect.gameObject().AddComponent<Engine::UI::Text>();
    // Keeps the labels from catching the pointer, so they cannot get in the way of a drag or
    // click.
    text.raycastTarget = false;
    return text;
}

PaymentEvents::EventContainer& Card(const char* name, Engine::SceneObject& parent, float x) {
    auto& rect = CreateUIObject(name, &parent);
    auto& card = rect.gameObject().AddComponent<PaymentEvents::EventContainer>();
    card.screenTitle = &Label("ScreenTitle", rect.gameObject(), {x, 500.0f});
    card.titleText = &Label("Title", rect.gameObject(), {x, 470.0f});
    card.costText = &Label("Cost", rect.gameObject(), {x, 440.0f});
    card.descriptionText = &Label("Description", rect.gameObject(), {x, 410.0f});
    return card;
}

}  // namespace

// Takes the exact pieces instead of a sum, since the tests care which notes and coins exist:
// {2000, 100} is a note and a coin to drag, not just 21 €. A value listed twice adds two pieces.
Money::MoneyBreakdown Cash(const std::vector<int>& pieceValues) {
    Money::MoneyBreakdown breakdown(0);
    for (int cents : pieceValues) breakdown.AddDenomination(Denomination(cents), 1);
    return breakdown;
}

// Expands the counts, so two 1 € coins become {100, 100}. Sorting makes the result independent of
// the order in which the breakdown keeps its entries.
std::vector<int> Pieces(const Money::MoneyBreakdown& breakdown) {
    std::vector<int> values;
    for (const auto& entry : breakdown.Breakdown()) {
        for (int i = 0; i < entry.count; ++i) values.push_back(entry.denomination.ValueInCents());
    }
    std::sort(values.begin(), values.end());
    return values;
}

PaymentEvents::PaymentEvent WaterBill(int costInCents) {
    PaymentEvents::PaymentEvent e;
    e.Type = PaymentEvents::Type::PAY_WATER;
    e.ScreenTitle = "Pay your bills";
    e.Name = "Water bill";
    // Tests rely on this amount being charged as it stands: a bill of 2350 must cost 2350, with no
    // random spread applied by StartEvent().
    e.AverageCostInCents = costInCents;
    // Must be one of the tags that BuildScreenFlow() registers a panel for.
    e.panelTag = Valdrin::General::PanelTag::PAY_BILLS_MINIGAME;
    return e;
}

// Differs from WaterBill() in being optional, which sends it to the other card and panel and adds
// its cost to the optional spending.
PaymentEvents::PaymentEvent Dinner(int costInCents) {
    PaymentEvents::PaymentEvent e;
    e.Type = PaymentEvents::Type::DINNER_EVENT;
    e.ScreenTitle = "Treat yourself?";
    e.Name = "Dinner";
    e.AverageCostInCents = costInCents;
    e.IsEventOptional = true;
    e.panelTag = Valdrin::General::PanelTag::PAY_OPTIONAL_EVENT_MINIGAME;
    return e;
}

// Player, the save and the audio output are static and outlive a test, so they are reset before
// any object is created that might read them. The data folder is redirected first for the same
// reason: nothing may be loaded from or saved to the real one.
PaymentScene::PaymentScene() {
    Engine::Files::SetDataDir(temp / "data");
    Engine::SettingsStore::OpenShared(temp / "settings.json");
    Engine::Resources::SetRoot(EB_ASSETS_DIR);
    Corvex::Localisation::LocalisationManager::ResetForTests();
    Player::ResetForTests();
    Player::ID = "OfflinePlayer";
    SaveManager::Save.reset();
    Engine::Audio::Reset();

    // The engine object of an offline build: saves go to the file in the data folder.
    auto& engineObject = Engine::CreateObject("AppEngine");
    // Kept inactive while the settings are filled in, so that the component does not wake without
    // them.
    engineObject.SetActive(false);
    auto& appEngine = engineObject.AddComponent<Corvex::Framework::AppEngine>();
    appEngine.appSettings.emplace();
    appEngine.appSettings->OfflineVersion = true;
    engineObject.SetActive(true);

    Engine::CreateObject("EventSystem").AddComponent<Engine::UI::EventSystem>();
    Engine::CreateObject("MoneyManager").AddComponent<Money::MoneyManagerComponent>();

    auto& achievements = Engine::CreateObject("Achievements");
    // Inactive until the library is assigned, as with the engine object above.
    achievements.SetActive(false);
    auto& checker = achievements.AddComponent<Achievements::AchievementManager>();
    auto library = std::make_shared<Achievements::AchievementLibrary>();
    // The single achievement of the scene. Tests look for its name in the player's list and for
    // its description in the popup, so both texts have to match there.
    library->Achievements.push_back({"First perfect payment", "You paid exactly.", "achievement_0",
                                     Achievements::AchievementType::PERFECT_PAYER, 1});
    checker.AchievementLibrary = library;
    achievements.SetActive(true);

    screen = &CreateUIObject("PaymentScreen").gameObject();
    canvas = &screen->AddComponent<Engine::UI::Canvas>();
    BuildScreenFlow(*screen);
    cash = Money::BuildCashArea(*canvas);

    bills = &Card("BillCard", *screen, -700.0f);
    optionals = &Card("OptionalCard", *screen, 700.0f);

    auto& buttonRect = CreateUIObject("PayButton", screen);
    buttonRect.SetAnchoredPosition({0.0f, 420.0f});
    buttonRect.SetSizeDelta({200.0f, 80.0f});
    // Gives the button a graphic for the pointer to hit; Pay() clicks it through the UI driver.
    buttonRect.gameObject().AddComponent<Engine::UI::Image>();
    payButton = &buttonRect.gameObject().AddComponent<Engine::UI::Button>();

    auto& managerObject = Engine::CreateObject("PaymentEventManager");
    manager = &managerObject.AddComponent<PaymentEvents::PaymentEventManager>();
    // The object is already active when its component is added, so these references must all be
    // set before the first frame is advanced at the end of the constructor.
    manager->moneyDropZone = cash.dropZone;
    manager->billContainer = bills;
    manager->optionalEventContainer = optionals;
    manager->payButton = payButton;

    // The popups draw above everything else.
    popups = Popup::BuildPopupLayer(*screen);
    driver.AdvanceFrame();
}

// Clears the static state again for whichever test follows. This body runs before the members are
// destroyed, and those go in reverse order of declaration, so the temporary folder outlives the
// driver.
PaymentScene::~PaymentScene() {
    Corvex::Localisation::LocalisationManager::ResetForTests();
    SaveManager::Save.reset();
    Player::ResetForTests();
    Engine::Audio::Reset();
}

void PaymentScene::StartAndOpen(const PaymentEvents::PaymentEvent& paymentEvent,
                                const Money::MoneyBreakdown& playerCash) {
    Player::ChangeMoneyBreakdown(std::make_shared<Money::MoneyBreakdown>(playerCash));
    manager->StartEvent(paymentEvent);
    ASSERT_TRUE(driver.AdvanceUntil(
        [&] {
            // Waits for the presentation to be over, not for Open in particular, so a test that
            // depends on the phase checks it itself. As in the other helpers, a failed ASSERT
            // leaves just this function and the test body carries on.
            return manager->CurrentPhase() != PaymentEvents::PaymentEventManager::Phase::Presenting;
        },
        60 * 30));
}

// Checks the zone's total before and after, so a drag that misses, or that brings along another
// piece, fails here and not later as a puzzling payment result.
void PaymentScene::DragToZone(int valueInCents) {
    Money::MoneyPiece* piece = nullptr;
    for (const auto& held : cash.wallet->MoneyInWallet()) {
        // Entries may be empty references, hence the check. The loop runs on after a match to end
        // up with the last piece of that value.
        if (held && held->MoneyDenomination().ValueInCents() == valueInCents)
            piece = held.Get();  // the last one arrived lies on top
    }
    ASSERT_NE(piece, nullptr) << "no piece of " << valueInCents << " in the wallet";
    const auto target =
        Engine::UI::UiDriver::ScreenCenter(cash.dropZone->DropZoneRect()->gameObject());
    ASSERT_TRUE(target.has_value());
    const int before = cash.dropZone->GetTotalValueInCents();
    ASSERT_TRUE(ui.Drag(piece->gameObject(), *target));
    EXPECT_EQ(cash.dropZone->GetTotalValueInCents(), before + valueInCents);
}

void PaymentScene::DragToZone(const std::vector<int>& valuesInCents) {
    // The wallet is searched anew for each value, so a repeated value needs as many such pieces in
    // the wallet.
    for (int cents : valuesInCents) DragToZone(cents);
}

void PaymentScene::DragOutside(int valueInCents) {
    Money::MoneyPiece* piece = nullptr;
    for (const auto& held : cash.wallet->MoneyInWallet()) {
        if (held && held->MoneyDenomination().ValueInCents() == valueInCents)
            piece = held.Get();
    }
    ASSERT_NE(piece, nullptr) << "no piece of " << valueInCents << " in the wallet";
    // Above the wallet, right of the zone: neither takes it.
    ASSERT_TRUE(ui.Drag(piece->gameObject(), Vector2{1700.0f, 800.0f}));
    // The drag must have taken place and yet left the piece out of the zone; otherwise the test
    // using it would prove nothing.
    EXPECT_FALSE(cash.dropZone->Contains(*piece));
}

void PaymentScene::Pay() {
    ASSERT_TRUE(ui.Click(payButton->gameObject()));
}

// Checks title and visibility together, so a popup still showing an earlier result does not count.
// The result is returned instead of asserted, which lets the caller's ASSERT_TRUE stop the test
// itself.
bool PaymentScene::LargePopupShows(const std::string& title) {
    return driver.AdvanceUntil(
        [&] {
            return popups.large->gameObject().ActiveInHierarchy() &&
                   popups.large->titleText->text == title;
        },
        60 * 10);
}

void PaymentScene::Continue() {
    // Let the popup grow to full size first, so that the click lands on its button.
    driver.AdvanceSeconds(1.2);
    ASSERT_TRUE(ui.Click(popups.large->rightButton->gameObject()));
}

// Reading also clears the record, so each call covers the time since the previous one. The list is
// empty as well when there is no silent output to ask.
std::vector<std::string> PaymentScene::TakeSounds() {
    std::vector<std::string> names;
    if (auto* silent = Engine::Audio::Silent()) {
        for (const auto& played : silent->PlayedClips()) names.push_back(played.clipName);
        silent->Clear();
    }
    return names;
}

Money::MoneyBreakdown PaymentScene::WalletContent() const {
    return cash.wallet->GetBreakdown();
}

int PaymentScene::ZoneTotal() const {
    return cash.dropZone->GetTotalValueInCents();
}

}  // namespace PaymentTest
