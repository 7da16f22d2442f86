/*
 * Checks what a save records and where it goes. SaveGame gathers the player's live state and the
 * registered calendar position into the shared SaveManager::Save, then writes it to the local file
 * or uploads it, depending on the OfflineVersion setting. The outcome shows only in the log, so
 * the tests capture that and compare the record with the stored file or with the account fetched
 * back from the server. Because the record and the player's state are static, the fixtures clear
 * the record around each test, and the online tests sign in and set Player::ID before saving.
 */
#include "save/SaveManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "money/MoneyBreakdownExtensions.h"
#include "player/LocalSaveStorage.h"
#include "rest/BackendFixture.h"

namespace {
using Engine::LogLevel;
using RestTest::Replies;

// Builds equal months for equal counts, so a test can compare a saved month with a fresh
// MonthNumber(n).
Calendar::Month MonthNumber(std::int32_t count) {
    Calendar::Month month;
    month.MonthCount = count;
    month.Days = {{"Monday", 1, PaymentEvents::Type::NO_EVENT},
                  {"Tuesday", 2, PaymentEvents::Type::PAY_WATER},
                  {"Wednesday", 3, PaymentEvents::Type::NO_EVENT}};
    month.FirstDay = month.Days.front();
    month.LastDay = month.Days.back();
    return month;
}

// Offline and online share these: the player's live state and a calendar that can be there
// or not.
class SaveManagerTestBase {
protected:
    // The record is static and a save without a calendar reads the previous one, so a record left
    // by another test would change the result. It is cleared on both sides.
    SaveManagerTestBase() { SaveManager::Save.reset(); }
    ~SaveManagerTestBase() { SaveManager::Save.reset(); }

    void RegisterCalendar(std::int32_t monthCount, std::int32_t day) {
        calendarMonth_ = MonthNumber(monthCount);
        calendarDay_ = day;
        // The source is asked again at each save, so a test can change the day or switch the
        // calendar off after registering. The position points into this fixture's month and does
        // not own it.
        CalendarPositionSource::Register([this]() -> std::optional<CalendarPosition> {
            if (!calendarAlive_)
                return std::nullopt;  // a destroyed manager counts as absent
            return CalendarPosition{&calendarMonth_, calendarDay_};
        });
    }

    // Spends 4500 and 1250, with the second amount flagged true. The totals become 5750 overall
    // and 1250 for the flagged part, the figures that the tests expect in MonthEconomics.
    static void PlayerHasPlayed() {
        Player::AddSpenting(4500, false);
        Player::AddSpenting(1250, true);
        Player::AchievementNames = {"First pay", "Saver"};
        Player::Stats->AddEvaluation(PaymentEvents::Type::PAY_WATER, 2);
    }

    Calendar::Month calendarMonth_;
    std::int32_t calendarDay_ = 0;
    // Set to false, it makes the registered source answer with nothing, as if the calendar had
    // been destroyed.
    bool calendarAlive_ = true;
};

// RestClientTest comes first among the bases, so its setup is done before the record is cleared,
// and the record is cleared again before that setup is torn down.
class SaveManagerOfflineTest : public RestTest::RestClientTest, protected SaveManagerTestBase {
protected:
    SaveManagerOfflineTest() { Settings().OfflineVersion = true; }
};

TEST_F(SaveManagerOfflineTest, WritesTheLiveStateToTheOfflineFile) {
    RegisterCalendar(2, 1);
    PlayerHasPlayed();
    Engine::LogCapture log;
    SaveManager::SaveGame();

    ASSERT_TRUE(SaveManager::Save);
    const ::Save& save = *SaveManager::Save;
    EXPECT_EQ(save.Month, MonthNumber(2));
    EXPECT_EQ(save.CurrentDay, 1);
    EXPECT_EQ(save.MonthEconomics, MonthEconomics(5750, 1250));
    EXPECT_EQ(save.SerializableMoneyBreakdown,
              Money::MoneyBreakdownExtensions::ToJson(*Player::GetMoneyBreakdown()));
    EXPECT_EQ(save.Achievements, (std::vector<std::string>{"First pay", "Saver"}));
    EXPECT_EQ(save.Stats, Player::Stats);  // the live object, not a copy

    EXPECT_TRUE(log.Has(LogLevel::Info, "Offline save completed"));
    ASSERT_TRUE(LocalSaveStorage::SaveExists());
    const auto stored = LocalSaveStorage::Load();
    ASSERT_TRUE(stored);
    // Comparing the JSON of both covers every field that is written, including the statistics,
    // which the record holds only through a pointer.
    EXPECT_EQ(stored->ToJson(), save.ToJson());
    // Nothing goes to the backend.
    EXPECT_EQ(Transport()->QueuedCount(), 0u);
    EXPECT_FALSE(Transport()->Busy());
}

// The record copies the achievement list but shares the statistics object. A name added after the
// save is missing from it, while a later evaluation shows up in it.
TEST_F(SaveManagerOfflineTest, TheRecordKeepsAchievementsAsTheyWereAndStatsLive) {
    SaveManager::SaveGame();
    Player::AchievementNames.push_back("Later");
    Player::Stats->AddEvaluation(PaymentEvents::Type::PAY_RENT, 1);
    EXPECT_TRUE(SaveManager::Save->Achievements.empty());
    EXPECT_NE(SaveManager::Save->ToJson().find(R"("Achievements":[])"), std::string::npos);
    EXPECT_EQ(Statistics::ToJsonText(*SaveManager::Save->Stats),
              Statistics::ToJsonText(*Player::Stats));
}

TEST_F(SaveManagerOfflineTest, WithoutACalendarThePreviousPositionIsKept) {
    // No record before: null month, day 0, null spending.
    PlayerHasPlayed();
    SaveManager::SaveGame();
    EXPECT_FALSE(SaveManager::Save->Month);
    EXPECT_EQ(SaveManager::Save->CurrentDay, 0);
    EXPECT_FALSE(SaveManager::Save->MonthEconomics);
    // rfind with position 0 can only match at the start, so this is a prefix test: the three
    // calendar-dependent fields come first, in this order.
    EXPECT_EQ(SaveManager::Save->ToJson().rfind(
                  R"({"Month":null,"CurrentDay":0,"MonthEconomics":null,)", 0),
              0u);

    // A calendar came and went: its position stays in the record.
    RegisterCalendar(4, 2);
    SaveManager::SaveGame();
    calendarAlive_ = false;
    // This spending must not reach the record: without a calendar the economics are carried over
    // together with the month and day, so they stay at 5750 instead of 5850.
    Player::AddSpenting(100, false);
    SaveManager::SaveGame();
    EXPECT_EQ(SaveManager::Save->Month, MonthNumber(4));
    EXPECT_EQ(SaveManager::Save->CurrentDay, 2);
    EXPECT_EQ(SaveManager::Save->MonthEconomics, MonthEconomics(5750, 1250));
}

// Missing cash is saved as an empty string, not as null or as an empty breakdown.
TEST_F(SaveManagerOfflineTest, APlayerWithoutCashWritesAnEmptyCashText) {
    Player::ChangeMoneyBreakdown(nullptr);
    SaveManager::SaveGame();
    EXPECT_EQ(SaveManager::Save->SerializableMoneyBreakdown, "");
}

TEST_F(SaveManagerOfflineTest, AFailedWriteIsNotReportedAsASave) {
    // An ordinary file takes the place of the parent folder, so the data folder below it cannot be
    // created and the write has to fail.
    TestSupport::WriteFile(temp_ / "blocker", "a file where the data folder should be");
    Engine::Files::SetDataDir(temp_ / "blocker" / "data");
    Engine::LogCapture log;
    SaveManager::SaveGame();
    EXPECT_FALSE(log.Has(LogLevel::Info, "Offline save completed"));
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Failed to write offline save: "));
    EXPECT_TRUE(SaveManager::Save);  // the record is still the current one
}

// Offline mode needs settings that ask for it; with none at all, SaveGame tries the upload and
// leaves no local file.
TEST_F(SaveManagerOfflineTest, WithoutSettingsTheSaveGoesTheOnlineWay) {
    engine_->appSettings.reset();
    Engine::LogCapture log;
    SaveManager::SaveGame();
    EXPECT_FALSE(LocalSaveStorage::SaveExists());
    EXPECT_FALSE(log.Has(LogLevel::Info, "Offline save completed"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "0"));  // the upload could not even be sent
}

class SaveManagerOnlineTest : public RestTest::BackendTest, protected SaveManagerTestBase {};

TEST_F(SaveManagerOnlineTest, UploadsTheRecordWithThePlayersAccount) {
    SignIn("anna", RestTest::kAnnaPassword);
    // The upload is addressed to the account with this ID, so it has to name one that the
    // signed-in user owns.
    Player::ID = "ANNA-1";
    RegisterCalendar(1, 2);
    PlayerHasPlayed();
    Engine::LogCapture log;
    SaveManager::SaveGame();
    // SaveGame returns before the upload is answered; frames have to be pumped until the
    // completion line appears.
    ASSERT_TRUE(Pump([&] { return log.Has(LogLevel::Info, "Save completed"); }));
    EXPECT_FALSE(LocalSaveStorage::SaveExists());

    Replies fetch;
    Corvex::Rest::RestManager::GetAccount("ANNA-1", fetch.Account(), fetch.Failed());
    ASSERT_TRUE(PumpUntilAnswered(fetch));
    ASSERT_EQ(fetch.completions, 1);
    // The server has to return the save text unchanged, character for character; reading it back
    // then shows that it also parses into the same state.
    EXPECT_EQ(fetch.account->save, SaveManager::Save->ToJson());
    const Save readBack = Save::FromJson(fetch.account->save);
    EXPECT_EQ(readBack.Month, MonthNumber(1));
    EXPECT_EQ(readBack.CurrentDay, 2);
    EXPECT_EQ(readBack.Achievements, Player::AchievementNames);
}

TEST_F(SaveManagerOnlineTest, AFailedUploadLogsItsCodeAndKeepsTheRecord) {
    SignIn("anna", RestTest::kAnnaPassword);
    // The sign-in is valid and only the account is unknown, so the failure is a 404 from the
    // server and not a refused token.
    Player::ID = "NOT-AN-ACCOUNT";
    Engine::LogCapture log;
    SaveManager::SaveGame();
    // The log line is the bare status code, which is why the exact text "404" is awaited.
    ASSERT_TRUE(Pump([&] { return log.Has(LogLevel::Error, "404"); }));
    EXPECT_FALSE(log.Has(LogLevel::Info, "Save completed"));
    EXPECT_TRUE(SaveManager::Save);
}

}  // namespace
