/*
 * Builds a new record from the live game state, makes it the current one, then passes it to the
 * offline file or the backend. The old record is the fallback for the calendar values, so it is
 * read before it is replaced. The replacement happens before the outcome of the write is known.
 */
#include "save/SaveManager.h"

#include <optional>
#include <string>
#include <utility>

#include "app/AppEngine.h"
#include "app/AppSettings.h"
#include "engine/core/Log.h"
#include "money/MoneyBreakdownExtensions.h"
#include "player/LocalSaveStorage.h"
#include "player/Player.h"
#include "popup/PopupManager.h"
#include "rest/CalendarPositionSource.h"
#include "rest/RestManager.h"

void SaveManager::SaveGame() {
    std::optional<Calendar::Month> month;
    std::int32_t currentDay = 0;
    std::optional<MonthEconomics> monthEconomics;
    if (Save) {
        month = Save->Month;
        currentDay = Save->CurrentDay;
        monthEconomics = Save->MonthEconomics;
    }
    // A live position replaces all three values together, so they never mix two sources. If it has
    // no month, the month becomes empty even when the old record had one.
    if (const auto position = CalendarPositionSource::Current()) {
        month = position->currentMonth != nullptr
                    ? std::optional<Calendar::Month>(*position->currentMonth)
                    : std::nullopt;
        currentDay = position->currentDayOfMonth;
        monthEconomics = Player::LastMonthEconomics;
    }

    const auto cash = Player::GetMoneyBreakdown();
    std::string serializedCash = cash ? Money::MoneyBreakdownExtensions::ToJson(*cash) : "";
    std::vector<std::string> achievements = Player::AchievementNames;

    Save =
        std::make_shared<::Save>(std::move(month), currentDay, std::move(monthEconomics),
                                 std::move(serializedCash), std::move(achievements), Player::Stats);
    // Set after construction but before either branch, so the file and the upload both carry the
    // history.
    Save->History = Player::History;

    if (Corvex::Settings::IsOffline(Corvex::Framework::AppEngine::Settings())) {
        if (LocalSaveStorage::Write(Save)) {
            Engine::LogInfo("Offline save completed");
            saveFailureShown = false;
        } else if (!saveFailureShown) {
            // Once until a save succeeds again: a full disk fails every save that follows.
            // The previous file is still whole (the write is atomic) and play goes on.
            saveFailureShown = true;
            Popup::PopupManager::ShowPopup(Popup::PopupManager::GetSaveFailedInfo());
        }
        return;
    }
    // Without an ID an empty string is passed. Both callbacks capture nothing and only log, so a
    // failed upload shows no popup and leaves saveFailureShown alone.
    Corvex::Rest::RestManager::SendSave(
        Player::ID.value_or(std::string()), *Save, [] { Engine::LogInfo("Save completed"); },
        [](const Corvex::Rest::RestCallError& error) {
            Engine::LogError(std::to_string(error.Code));
        });
}
