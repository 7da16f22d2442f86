/*
 * Drives the real scenes frame by frame for the gameplay tests: it resets the program's shared
 * state, presses buttons through the UI driver, and advances frames until a condition holds or a
 * frame limit runs out. The helpers build on each other, from opening the menu and reaching the
 * calendar to waiting for a popup, starting its event, dragging money and pressing pay. Game state
 * is read through the managers' static instances, so the calendar, payment, wallet and zone
 * helpers need the game scene to be loaded. A failed assertion ends just the helper it stands in,
 * so callers that go on must check for it themselves.
 */
#include "GameFixture.h"

#include <algorithm>
#include <map>

#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Audio.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "localisation/LocalisationManager.h"
#include "player/Player.h"
#include "rest/CalendarPositionSource.h"
#include "save/SaveManager.h"
#include "scenes/Scenes.h"
#include "screen_flow/CameraMovementManager.h"
#include "screen_flow/ScreenFadeManager.h"
#include "signin/GameManager.h"

namespace GameTest {

using Engine::UI::UiDriver;

// The managers and the player live in statics that outlast a single test, so each fixture clears
// them before it registers the scenes. The data folder, settings file and resource root are set
// first, because the settings load and the scenes come after them.
GameScene::GameScene() {
    Engine::Files::SetDataDir(temp / "data");
    Engine::SettingsStore::OpenShared(temp / "settings.json");
    Engine::Resources::SetRoot(EB_ASSETS_DIR);
    Corvex::Localisation::LocalisationManager::ResetForTests();
    Player::ResetForTests();
    SaveManager::Save.reset();
    GameManager::ResetForTests();
    CalendarPositionSource::Unregister();
    Engine::Audio::Reset();
    // Seeded before a scene is loaded, so that each test starts from the same random sequence.
    Engine::Random::Seed(SEED);
    settings = Corvex::Settings::AppSettings::LoadFromResources();
    Launch::RegisterScenes(assets, settings);
}

// Runs before the members are destroyed, so the world is emptied while the assets, settings and
// temporary folder still exist. The statics are then cleared for the next test in the process.
GameScene::~GameScene() {
    // The scenes hold on to the assets: they go first.
    Engine::World::Reset();
    CalendarPositionSource::Unregister();
    SaveManager::Save.reset();
    Player::ResetForTests();
    GameManager::ResetForTests();
    Corvex::Localisation::LocalisationManager::ResetForTests();
    Engine::Audio::Reset();
}

namespace {

// True once nothing covers the screen: the application-wide fade is up or gone, and it no
// longer takes pointer input.
// True while no camera move runs: a move asked for during another is refused.
bool CameraIdle() {
    auto* camera = Engine::FindFirstObjectOfType<Valdrin::General::CameraMovementManager>();
    // A scene without a camera manager counts as idle, so a wait on this does not hang there.
    return camera == nullptr || !camera->IsMoving();
}

// No fade manager or no fade canvas counts as uncovered. Otherwise both conditions must hold: a
// cover that is already transparent can still swallow a click while it blocks raycasts.
bool Uncovered() {
    auto* fade = Valdrin::General::ScreenFadeManager::Instance();
    if (fade == nullptr)
        return true;
    auto* cover = fade->fadeCanvas.Get();
    return cover == nullptr || (cover->alpha <= 0.0f && !cover->blocksRaycasts);
}

}  // namespace

void GameScene::OpenMainMenu() {
    driver.LoadScene(Launch::START_SCENE);
    // The button can be active underneath the fade, so both are awaited. The limit is 20 seconds
    // of game time, 1280 frames.
    ASSERT_TRUE(driver.AdvanceUntil(
        [] { return UiDriver::IsActiveInHierarchy("NewGameButton") && Uncovered(); },
        FRAMES_PER_SECOND * 20));
    // The scene manager's own overlay fades away after the change.
    driver.AdvanceSeconds(1.0);
}

void GameScene::Play() {
    ASSERT_TRUE(driver.AdvanceUntil([] { return UiDriver::IsActiveInHierarchy("PlayButton"); },
                                    FRAMES_PER_SECOND));
    ASSERT_TRUE(ui.Click("PlayButton"));
    // The calendar's instance can exist before its month does, so the month is awaited too before
    // anything reads its days.
    ASSERT_TRUE(driver.AdvanceUntil(
        [] {
            auto* calendar = Calendar::CalendarManager::Instance();
            return calendar != nullptr && calendar->HasMonth() && Uncovered();
        },
        FRAMES_PER_SECOND * 20));
}

void GameScene::StartNewGame() {
    OpenMainMenu();
    ASSERT_TRUE(ui.Click("NewGameButton"));
    Play();
}

void GameScene::ContinueGame() {
    ASSERT_TRUE(ui.Click("ContinueButton"));
    Play();
}

// The camera must be idle before the click, since the button's effect may need a camera move.
// Arrival is recognised by the calendar's instance being gone as well as by the Continue button.
void GameScene::LeaveToMainMenu() {
    ASSERT_TRUE(
        driver.AdvanceUntil([] { return Uncovered() && CameraIdle(); }, FRAMES_PER_SECOND * 10));
    ASSERT_TRUE(ui.Click("MainMenuButton"));
    ASSERT_TRUE(driver.AdvanceUntil(
        [] {
            return Calendar::CalendarManager::Instance() == nullptr &&
                   UiDriver::IsActiveInHierarchy("ContinueButton") && Uncovered();
        },
        FRAMES_PER_SECOND * 20));
    driver.AdvanceSeconds(1.0);
}

// True from the moment the popup is active, even while it is still growing. Use WaitForLargePopup
// before clicking on it.
bool GameScene::LargePopupUp() const {
    auto* popups = Popup::PopupManager::Instance();
    return popups != nullptr && popups->largePopup &&
           popups->largePopup->gameObject().ActiveInHierarchy();
}

// Returns an empty string on a timeout, because a gtest ASSERT cannot be used in a function that
// returns a value. The frame limit applies to each of the two waits separately.
std::string GameScene::WaitForLargePopup(int maxFrames) {
    if (!driver.AdvanceUntil([this] { return LargePopupUp() && Uncovered(); }, maxFrames))
        return {};
    // It grows in over a second; a click lands on its buttons once it has.
    driver.AdvanceSeconds(Popup::PopupManager::ANIMATION_DURATION + 0.1);
    // Checked again, because a fade can begin while the popup grows.
    if (!driver.AdvanceUntil(Uncovered, maxFrames))
        return {};
    return Popup::PopupManager::Instance()->largePopup->titleText->text;
}

// Needs a popup that is up, as the instance is dereferenced unchecked. Pass false for waitClosed
// when the test has to watch the frames right after the click, such as the marker's or the
// camera's first movement.
void GameScene::PressLarge(bool right, bool waitClosed) {
    auto& popup = *Popup::PopupManager::Instance()->largePopup;
    auto& button = right ? *popup.rightButton : *popup.leftButton;
    ASSERT_TRUE(button.gameObject().ActiveInHierarchy());
    ASSERT_TRUE(ui.Click(button.gameObject()));
    if (waitClosed)
        driver.AdvanceSeconds(Popup::PopupManager::ANIMATION_DURATION + 0.1);
}

// The left button is "Start". The camera is awaited first so that the trip to the door is not
// asked for during another move, and the end is the Open phase with nothing covering the screen.
void GameScene::StartEventAndWaitForPay() {
    ASSERT_TRUE(driver.AdvanceUntil(CameraIdle, FRAMES_PER_SECOND * 10));
    PressLarge(false);
    ASSERT_TRUE(driver.AdvanceUntil(
        [this] {
            return Payments().CurrentPhase() == PaymentEvents::PaymentEventManager::Phase::Open &&
                   Uncovered();
        },
        FRAMES_PER_SECOND * 30));
}

void GameScene::DragToZone(Money::MoneyPiece& piece) {
    const auto target = UiDriver::ScreenCenter(Zone().DropZoneRect()->gameObject());
    ASSERT_TRUE(target.has_value());
    const int before = Zone().GetTotalValueInCents();
    // Both values are read before the drag, so the check below proves that this drag added exactly
    // one piece's worth.
    const int value = piece.MoneyDenomination().ValueInCents();
    ASSERT_TRUE(ui.Drag(piece.gameObject(), *target));
    ASSERT_EQ(Zone().GetTotalValueInCents(), before + value);
}

// Finds a set of pieces first and drags nothing when there is none, so a false result leaves
// wallet and zone as they were.
bool GameScene::PayExactly(int cents) {
    // Subset sum over the pieces in the wallet: from which piece each total was first made.
    std::vector<Money::MoneyPiece*> pieces;
    for (const auto& held : Wallet().MoneyInWallet())
        if (held)
            pieces.push_back(held.Get());
    std::vector<int> madeBy(static_cast<std::size_t>(cents) + 1, -1);
    std::vector<bool> reachable(static_cast<std::size_t>(cents) + 1, false);
    reachable[0] = true;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int value = pieces[i]->MoneyDenomination().ValueInCents();
        // Counting down lets each piece be used once. With two pieces of 200 and a target of 400,
        // the first marks 200 and the second marks 400; counting up, the first alone would mark
        // both.
        for (int total = cents; total >= value; --total) {
            if (!reachable[total] && reachable[total - value]) {
                reachable[total] = true;
                madeBy[total] = static_cast<int>(i);
            }
        }
    }
    if (!reachable[cents])
        return false;
    std::vector<Money::MoneyPiece*> chosen;
    // Walks back from the full sum. The rest of a total was reached by an earlier piece than the
    // total itself, so the indices fall and no piece is chosen twice: 400 gives piece 1, then 200
    // gives piece 0.
    for (int total = cents; total > 0;) {
        Money::MoneyPiece* piece = pieces[static_cast<std::size_t>(madeBy[total])];
        chosen.push_back(piece);
        total -= piece->MoneyDenomination().ValueInCents();
    }
    // Stacked pieces: the one on top of its slot is the one the pointer takes, and every
    // piece of a slot has the same value, so drag by value.
    for (Money::MoneyPiece* piece : chosen) {
        Money::MoneyPiece* top = nullptr;
        // Takes the last match, and searches again for each drag because the wallet changes in
        // between.
        for (const auto& held : Wallet().MoneyInWallet())
            if (held && held->MoneyDenomination() == piece->MoneyDenomination())
                top = held.Get();
        DragToZone(*top);
    }
    return true;
}

// Counts what already lies in the zone, so a second try adds just the rest. It can overshoot: with
// pieces of 500 and 200, a target of 560 ends at 700.
void GameScene::PayAtLeast(int cents) {
    while (Zone().GetTotalValueInCents() < cents) {
        Money::MoneyPiece* largest = nullptr;
        // The >= keeps the last of equal pieces, the one on top of its slot.
        for (const auto& held : Wallet().MoneyInWallet())
            if (held && (largest == nullptr || held->MoneyDenomination().ValueInCents() >=
                                                   largest->MoneyDenomination().ValueInCents()))
                largest = held.Get();
        ASSERT_NE(largest, nullptr) << "the wallet is empty";
        DragToZone(*largest);
    }
}

void GameScene::PressPay() {
    ASSERT_TRUE(Payments().payButton->gameObject().ActiveInHierarchy());
    ASSERT_TRUE(ui.Click(Payments().payButton->gameObject()));
}

// Skipping returns at once without touching the wallet. An obligatory event may be overpaid here,
// and the perfect payment title is expected in that case too.
void GameScene::HandleEventPopup() {
    const auto kind = Calendar().CurrentMonth().Days[TodayIndex()].PaymentEventType;
    if (PaymentEvents::IsOptionalKind(kind)) {
        PressLarge(true);  // skip
        return;
    }
    StartEventAndWaitForPay();
    PayAtLeast(Payments().CostInCents());
    PressPay();
    ASSERT_EQ(WaitForLargePopup(), Popup::PopupManager::GetPerfectPaymentInfo().Title);
    PressLarge(true);
    ASSERT_TRUE(driver.AdvanceUntil([this] { return !Payments().IsBusy(); }, FRAMES_PER_SECOND));
}

std::string GameScene::AdvanceToEvent(PaymentEvents::Type kind) {
    // Bounds the number of popups handled, achievements included, so a month that never ends
    // cannot loop forever.
    for (int guard = 0; guard < 40; ++guard) {
        const std::string title = WaitForLargePopup();
        if (title.empty() || title == Popup::PopupManager::GetMonthEconomicsInfo().Title)
            return title;
        // Tested before the day's type: an achievement appears on the day just paid, where the
        // type alone would make it look like another event.
        if (title == Popup::PopupManager::GetPerfectPaymentInfo().Title) {
            PressLarge(true);  // an achievement
            continue;
        }
        if (Calendar().CurrentMonth().Days[TodayIndex()].PaymentEventType == kind)
            return title;
        HandleEventPopup();
        // A failed assertion in HandleEventPopup has returned from that helper alone, so the loop
        // has to stop here.
        if (::testing::Test::HasFatalFailure())
            return {};
    }
    return {};
}

// Empties the log as it reads, so each call gives the sounds since the last one. Without the
// silent audio backend the list is empty.
std::vector<std::string> GameScene::TakeSounds() {
    std::vector<std::string> names;
    if (auto* silent = Engine::Audio::Silent()) {
        for (const auto& played : silent->PlayedClips()) names.push_back(played.clipName);
        silent->Clear();
    }
    return names;
}

// Valid while the game scene is loaded; in the main menu the instance is null.
Calendar::CalendarManager& GameScene::Calendar() const {
    return *Calendar::CalendarManager::Instance();
}

PaymentEvents::PaymentEventManager& GameScene::Payments() const {
    return *PaymentEvents::PaymentEventManager::Instance();
}

Money::Wallet& GameScene::Wallet() const {
    return *Money::Wallet::Instance();
}

Money::MoneyDropZone& GameScene::Zone() const {
    return *Money::MoneyDropZone::Instance();
}

Engine::Vector3 GameScene::CameraPosition() const {
    return Engine::Camera::Main()->transform().GetPosition();
}

Engine::Vector3 GameScene::PlacePosition(const char* placeName) const {
    return UiDriver::Find(placeName)->transform().GetPosition();
}

Engine::Vector3 GameScene::MarkerPosition() const {
    return Calendar().calendarMarker->transform().GetPosition();
}

// The player's booked money in cents, or 0 when there is no breakdown yet. Pieces lying in the
// zone are a separate count.
int GameScene::Cash() {
    auto cash = Player::GetMoneyBreakdown();
    return cash ? cash->TotalValueInCents() : 0;
}

// Indices start at 0 and the given day itself is left out. In a 31-day month with no later event
// the result is 30.
int GameScene::NextEventAfter(int day) const {
    const auto& days = Calendar().CurrentMonth().Days;
    for (int d = day + 1; d < static_cast<int>(days.size()); ++d)
        if (days[static_cast<std::size_t>(d)].PaymentEventType != PaymentEvents::Type::NO_EVENT)
            return d;
    return static_cast<int>(days.size()) - 1;
}

}  // namespace GameTest
