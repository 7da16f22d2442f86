/*
 * Checks which calendar position a save records: the live calendar's month and day while one
 * exists, otherwise those of the record already held in SaveManager::Save. The tests first ask
 * CalendarPositionSource for a position, then run SaveGame and read the result back from memory or
 * from LocalSaveStorage.
 */
#include "calendar_scene/CalendarPosition.h"

#include <gtest/gtest.h>

#include "CalendarSceneFixture.h"
#include "player/LocalSaveStorage.h"

namespace CalendarTest {
namespace {

TEST_F(CalendarSceneTest, BeforeAnyCalendarThereIsNoPositionAndTheSaveKeepsThePreviousOne) {
    EXPECT_FALSE(CalendarPositionSource::Current().has_value());
    auto month = MakeMonth(30, "Wednesday", 6, {});
    // Month 6 and day 9 differ from the 0 and 0 of a newly built calendar, so a save that fell
    // back to starting values would fail below.
    SaveManager::Save = std::make_shared<Save>(month, 9, MonthEconomics(100, 0), "",
                                               std::vector<std::string>{}, nullptr);
    SaveManager::SaveGame();
    ASSERT_TRUE(SaveManager::Save);
    EXPECT_EQ(SaveManager::Save->Month, month);
    EXPECT_EQ(SaveManager::Save->CurrentDay, 9);
}

TEST_F(CalendarSceneTest, TheLiveCalendarIsWhatTheSaveStores) {
    BuildScene(BillsOnlyLibrary());
    EXPECT_EQ(Calendar::CalendarManager::Instance(), &Manager());
    auto position = CalendarPositionSource::Current();
    ASSERT_TRUE(position.has_value());
    ASSERT_NE(position->currentMonth, nullptr);
    EXPECT_EQ(position->currentMonth->MonthCount, 0);
    EXPECT_EQ(position->currentDayOfMonth, 0);

    // 64 frames at the fixed step let the opening popup grow in before its button is pressed.
    AdvanceSeconds(1.0f);
    PressLarge(true);
    ASSERT_TRUE(driver_.AdvanceUntil([&] { return !Manager().IsMarkerMoving(); }));
    Player::AddSpenting(3000, false);
    SaveManager::SaveGame();  // what closing a payment does
    ASSERT_TRUE(LocalSaveStorage::SaveExists());
    auto stored = LocalSaveStorage::Load();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Month, Manager().CurrentMonth());
    EXPECT_EQ(stored->CurrentDay, Manager().CurrentDayOfMonth());
    // The 3000 spent with the flag false lands in the first figure, and the second stays 0.
    EXPECT_EQ(stored->MonthEconomics, MonthEconomics(3000, 0));
}

TEST_F(CalendarSceneTest, ALeftCalendarCountsAsAbsent) {
    BuildScene(BillsOnlyLibrary());
    // Taken as a copy, since no manager remains to read from after the scene change.
    const Calendar::Month month = Manager().CurrentMonth();
    driver_.RegisterScene("Elsewhere", [](Engine::Scene&) {});
    ASSERT_TRUE(driver_.LoadSceneNow("Elsewhere"));
    EXPECT_EQ(Calendar::CalendarManager::Instance(), nullptr);
    EXPECT_FALSE(CalendarPositionSource::Current().has_value());
    // The save keeps the month of the record it had.
    SaveManager::Save =
        std::make_shared<Save>(month, 3, std::nullopt, "", std::vector<std::string>{}, nullptr);
    SaveManager::SaveGame();
    EXPECT_EQ(SaveManager::Save->CurrentDay, 3);
}

}  // namespace
}  // namespace CalendarTest
