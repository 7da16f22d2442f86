#pragma once
// The game as a player meets it, headless: the real scenes (Start, MainMenu, Game) registered
// as the program registers them, a fixed random seed and a fresh data folder, at a step of
// 1/64 s so that a day's glide of 0.5 s is exactly 32 frames. Helpers press what a player
// presses (through the event system, at the element's place on the screen) and drag notes
// and coins from the wallet into the drop zone.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "calendar_scene/CalendarManager.h"
#include "cash/MoneyDropZone.h"
#include "cash/MoneyPiece.h"
#include "cash/Wallet.h"
#include "engine/scene/Camera.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/ui/UiDriver.h"
#include "payment_flow/PaymentEventManager.h"
#include "popup/PopupManager.h"
#include "scenes/GameAssets.h"
#include "support/TempDir.h"

namespace GameTest {

inline constexpr float STEP = 1.0f / 64.0f;
inline constexpr int FRAMES_PER_SECOND = 64;
// With this seed the first salary can pay the first bill exactly.
inline constexpr std::uint32_t SEED = 1;

class GameScene : public ::testing::Test {
protected:
    GameScene();
    ~GameScene() override;

    // From the start scene to the offline start screen of the main menu.
    void OpenMainMenu();
    // New Game (or Continue) on the start screen, then Play; runs until the calendar has its
    // month and the screen is uncovered.
    void StartNewGame();
    void ContinueGame();
    void Play();
    // Main menu button of the calendar; runs until the start screen is up.
    void LeaveToMainMenu();

    // Runs until the large popup is fully up (grown in, nothing covering it); its title.
    std::string WaitForLargePopup(int maxFrames = 64 * 60);
    // Clicks the left or right button of the large popup that is up and, unless told not
    // to, lets it shrink away, so that the next wait sees the popup that follows.
    void PressLarge(bool right, bool waitClosed = true);
    bool LargePopupUp() const;

    // "Start" on the event popup, then runs until the pay button is up.
    void StartEventAndWaitForPay();
    // Drags pieces worth exactly `cents` from the wallet into the zone; false when the
    // wallet holds no such set.
    bool PayExactly(int cents);
    // Drags the largest pieces until the zone holds at least `cents`.
    void PayAtLeast(int cents);
    void DragToZone(Money::MoneyPiece& piece);
    void PressPay();

    // Pays whatever event the popup now shows (an obligatory one at least; optional ones are
    // skipped) and comes back to the calendar with the next popup pending.
    void HandleEventPopup();

    // Goes through the month's events, paying bills and skipping optional ones, until the
    // popup of a day of `kind` (or the month summary) is up. Returns the popup's title.
    std::string AdvanceToEvent(PaymentEvents::Type kind);

    std::vector<std::string> TakeSounds();

    Calendar::CalendarManager& Calendar() const;
    PaymentEvents::PaymentEventManager& Payments() const;
    Money::Wallet& Wallet() const;
    Money::MoneyDropZone& Zone() const;
    Engine::Vector3 CameraPosition() const;
    Engine::Vector3 PlacePosition(const char* placeName) const;
    Engine::Vector3 MarkerPosition() const;
    static int Cash();
    int TodayIndex() const { return Calendar().CurrentDayOfMonth(); }
    // The next day index after `day` with an event (the last day when none has).
    int NextEventAfter(int day) const;

    TestSupport::TempDir temp;
    Engine::HeadlessDriver driver{STEP};
    Engine::UI::UiDriver ui{driver};
    Launch::GameAssets assets;
    std::optional<Corvex::Settings::AppSettings> settings;
};

}  // namespace GameTest
