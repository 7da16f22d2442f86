#include "calendar_scene/CalendarManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "CalendarSceneFixture.h"
#include "engine/core/Log.h"
#include "money/MoneyBreakdownExtensions.h"
#include "money/MoneyTestSupport.h"
#include "player/LocalSaveStorage.h"

namespace CalendarTest {
namespace {
using PaymentEvents::Type;

// Payments presented while the log was captured: each one asks for its screen, which this
// scene has no transition manager to bring in.
int PaymentRequests(const Engine::LogCapture& log) {
    int count = 0;
    for (const auto& line : log.Lines()) {
        if (line.text == "No transition manager: the payment screen is shown where it is.")
            ++count;
    }
    return count;
}

float Distance(Engine::Vector3 a, Engine::Vector3 b) {
    const Engine::Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

TEST_F(CalendarSceneTest, ANewGameBeginsOnMondayWithTheSalaryAndWaitsForContinue) {
    BuildScene(PaymentEvents::Event_Library::LoadFromResources());
    const Calendar::Month& month = Manager().CurrentMonth();
    EXPECT_EQ(month.MonthCount, 0);
    ASSERT_EQ(month.Days.size(), 31u);
    EXPECT_EQ(month.FirstDay.Name, "Monday");
    EXPECT_EQ(month.LastDay.Name, "Wednesday");
    EXPECT_EQ(Manager().CurrentDayOfMonth(), 0);
    EXPECT_EQ(Cash(), 80000);
    // Day 1 sits in column 0 and is the current day, with the marker on it.
    EXPECT_EQ(Cell(0).text->text, "1");
    EXPECT_TRUE(Cell(0).currentDayImageGO->ActiveSelf());
    EXPECT_TRUE(Cell(0).button->interactable);
    EXPECT_LT(Distance(MarkerPosition(), Cell(0).transform().GetPosition()), 0.01f);
    // Cells past the month's 31 days are out of month.
    EXPECT_FALSE(Cell(31).text->gameObject().ActiveSelf());

    ASSERT_TRUE(LargePopupUp());
    EXPECT_EQ(LargeTitle(), "New Month");
    AdvanceSeconds(5.0f);
    EXPECT_EQ(Manager().CurrentDayOfMonth(), 0);  // nothing moves before "Continue"
    EXPECT_FALSE(Manager().IsMarkerMoving());

    PressLarge(true);
    EXPECT_TRUE(Manager().IsMarkerMoving());
}

TEST_F(CalendarSceneTest, TheMarkerGlidesHalfASecondPerDayToTheFirstEvent) {
    BuildScene(PaymentEvents::Event_Library::LoadFromResources());
    const int target = FirstEventAfter(0);
    ASSERT_GT(target, 0);
    AdvanceSeconds(1.0f);
    const Engine::Vector3 start = Cell(0).transform().GetPosition();
    const Engine::Vector3 next = Cell(1).transform().GetPosition();
    PressLarge(true);

    // A quarter of a second in, the marker is half way to the next cell.
    driver_.AdvanceFrames(FRAMES_PER_DAY / 2);
    const Engine::Vector3 half = start + (next - start) * 0.5f;
    EXPECT_LT(Distance(MarkerPosition(), half), 1.0f);
    EXPECT_EQ(Manager().CurrentDayOfMonth(), target);  // the pointer goes ahead of the marker

    driver_.AdvanceFrames(FRAMES_PER_DAY * target - FRAMES_PER_DAY / 2 - 2);
    EXPECT_TRUE(Manager().IsMarkerMoving());
    driver_.AdvanceFrames(3);
    EXPECT_FALSE(Manager().IsMarkerMoving());
    EXPECT_EQ(MarkerPosition(), CellOfDay(target).transform().GetPosition());

    // Passed days look passed, the event day is current, and its popup is up.
    for (int d = 0; d < target; ++d) EXPECT_FALSE(CellOfDay(d).button->interactable) << d;
    EXPECT_TRUE(CellOfDay(target).button->interactable);
    const auto kind = Manager().CurrentMonth().Days[target].PaymentEventType;
    const auto event = Manager().eventLibrary.GetEventByType(kind);
    AdvanceSeconds(1.2f);  // the month-start popup shrinks away first
    ASSERT_TRUE(LargePopupUp());
    EXPECT_EQ(LargeTitle(), event.IsEventOptional ? "Optional" : "Mandatory");
    const auto& info = LargeInfo();
    ASSERT_EQ(info.Content.size(), 3u);
    EXPECT_EQ(info.Content[0].ContentType, Popup::PopupContentType::TEXT);
    EXPECT_EQ(info.Content[0].Text, event.Description);
    EXPECT_EQ(info.Content[1].ContentType, Popup::PopupContentType::IMAGE);
    EXPECT_EQ(info.Content[1].Image, event.CalendarIcon);
    // The price, before the player chooses.
    EXPECT_EQ(info.Content[2].ContentType, Popup::PopupContentType::TEXT);
    EXPECT_EQ(info.Content[2].Text.rfind(kind == PaymentEvents::Type::SHOPPING_EVENT
                                             ? "The price is what you put"
                                             : "Price: ",
                                         0),
              0u)
        << info.Content[2].Text;
    EXPECT_TRUE(info.LeftButtonCreateInfo.IsUsed);
    EXPECT_EQ(info.LeftButtonCreateInfo.Text, "Start");
    EXPECT_EQ(info.RightButtonCreateInfo.IsUsed, event.IsEventOptional);
    EXPECT_TRUE(info.BlockBackground);
}

TEST_F(CalendarSceneTest, SkippingAnOptionalEventMovesOnWithoutPaymentOrSave) {
    BuildScene(OptionalOnlyLibrary());
    AdvanceSeconds(1.0f);
    PressLarge(true);
    const int first = Manager().CurrentDayOfMonth();
    ASSERT_TRUE(driver_.AdvanceUntil([&] { return !Manager().IsMarkerMoving(); }));
    AdvanceSeconds(1.2f);
    ASSERT_EQ(LargeTitle(), "Optional");
    EXPECT_EQ(LargeInfo().RightButtonCreateInfo.Text, "Skip");

    const auto statsBefore = Statistics::ToJsonText(*Player::Stats);
    PressLarge(true);
    // The skip starts the move at once; a second press during the move starts no other.
    EXPECT_TRUE(Manager().IsMarkerMoving());
    const int second = Manager().CurrentDayOfMonth();
    EXPECT_EQ(second, FirstEventAfter(first));
    PressLarge(true);
    EXPECT_EQ(Manager().CurrentDayOfMonth(), second);
    ASSERT_TRUE(driver_.AdvanceUntil([&] { return !Manager().IsMarkerMoving(); }));
    EXPECT_EQ(MarkerPosition(), CellOfDay(second).transform().GetPosition());

    EXPECT_FALSE(payments_->IsBusy());
    EXPECT_EQ(Statistics::ToJsonText(*Player::Stats), statsBefore);
    EXPECT_EQ(Player::LastMonthEconomics, MonthEconomics());
    EXPECT_FALSE(LocalSaveStorage::SaveExists());
    EXPECT_EQ(Cash(), 80000);
}

// A popup's buttons can still be pressed while it shrinks away (1 s). With the next event a
// day later, the first skip's move (0.5 s) is over by then; a second press must not carry the
// marker past the next event unseen.
TEST_F(CalendarSceneTest, ASecondSkipOnTheClosingPopupDoesNotPassTheNextEvent) {
    SaveManager::Save = std::make_shared<Save>(
        MakeMonth(31, "Sunday", 0, {{5, Type::DINNER_EVENT}, {6, Type::TRAVEL_EVENT}}), 4,
        MonthEconomics(), "", std::vector<std::string>{}, nullptr);
    PaymentEvents::Event_Library library = OptionalOnlyLibrary();
    library.OptionalEvents.push_back(MakeEvent(Type::TRAVEL_EVENT, true, "icon_travel"));
    BuildScene(library);
    ASSERT_TRUE(driver_.AdvanceUntil([&] { return !Manager().IsMarkerMoving(); }));
    ASSERT_EQ(Manager().CurrentDayOfMonth(), 5);
    AdvanceSeconds(1.1f);
    PressLarge(true);  // skip the dinner
    ASSERT_TRUE(driver_.AdvanceUntil([&] { return !Manager().IsMarkerMoving(); }));
    EXPECT_EQ(Manager().CurrentDayOfMonth(), 6);
    ASSERT_TRUE(LargePopupUp());  // still the dinner's popup, shrinking
    ASSERT_EQ(LargeInfo().Content[0].Text, "Description of DINNER_EVENT");
    PressLarge(true);
    EXPECT_FALSE(Manager().IsMarkerMoving());
    EXPECT_EQ(Manager().CurrentDayOfMonth(), 6);
    AdvanceSeconds(1.2f);
    EXPECT_EQ(LargeInfo().Content[0].Text, "Description of TRAVEL_EVENT");
}

TEST_F(CalendarSceneTest, TheLastDayShowsTheSummaryAndContinueMakesA30DayMonth) {
    BuildScene(PaymentEvents::Event_Library{});  // no events: straight to the last day
    AdvanceSeconds(1.0f);
    PressLarge(true);
    AdvanceSeconds(30 * 0.5f + 0.1f);
    EXPECT_EQ(Manager().CurrentDayOfMonth(), 30);
    AdvanceSeconds(1.2f);
    ASSERT_EQ(LargeTitle(), "Well Done");

    PressLarge(true);
    const Calendar::Month& month = Manager().CurrentMonth();
    EXPECT_EQ(month.MonthCount, 1);
    ASSERT_EQ(month.Days.size(), 30u);
    EXPECT_EQ(month.FirstDay.Name, "Thursday");
    EXPECT_EQ(Manager().CurrentDayOfMonth(), 0);
    EXPECT_EQ(Cash(), 160000);
    EXPECT_EQ(Player::LastMonthEconomics, MonthEconomics());
    // Day 1 in the Thursday column; the three cells before it are out of month.
    EXPECT_EQ(Cell(3).text->text, "1");
    EXPECT_TRUE(Cell(3).currentDayImageGO->ActiveSelf());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Cell(i).text->gameObject().ActiveSelf()) << i;
    EXPECT_EQ(Cell(32).text->text, "30");
    EXPECT_FALSE(Cell(33).text->gameObject().ActiveSelf());
    EXPECT_EQ(MarkerPosition(), Cell(3).transform().GetPosition());

    // A second press of the closing summary does not make another month.
    PressLarge(true);
    EXPECT_EQ(Manager().CurrentMonth().MonthCount, 1);
    AdvanceSeconds(1.2f);
    EXPECT_EQ(LargeTitle(), "New Month");
}

TEST_F(CalendarSceneTest, ASavedGameIsRestoredWhereItStoodAndMovesOnFromTheSavedDay) {
    // Day index 11 (day 12) of month 3, the next event on index 14.
    auto month = MakeMonth(31, "Sunday", 3, {{5, Type::DINNER_EVENT}, {14, Type::DINNER_EVENT}});
    auto stats = std::make_shared<Statistics::Stats>();
    stats->AddEvaluation(Type::PAY_WATER, 2);
    auto save = std::make_shared<Save>(month, 11, MonthEconomics(5200, 2500),
                                       Money::MoneyBreakdownExtensions::ToJson(MoneyTest::Make(
                                           {{10000, 1}, {2000, 1}, {200, 1}, {50, 1}})),
                                       std::vector<std::string>{"First pay"}, stats);
    ASSERT_TRUE(LocalSaveStorage::Write(save));
    // As the offline Continue does it.
    auto loaded = LocalSaveStorage::Load();
    ASSERT_TRUE(loaded);
    SaveManager::Save = loaded;
    Player::LoadSave(loaded);

    BuildScene(OptionalOnlyLibrary());
    EXPECT_EQ(Manager().CurrentMonth(), month);
    EXPECT_EQ(Player::LastMonthEconomics, MonthEconomics(5200, 2500));
    EXPECT_EQ(Player::Stats, loaded->Stats);
    EXPECT_EQ(Player::AchievementNames, (std::vector<std::string>{"First pay"}));
    EXPECT_EQ(Cash(), 12250);  // the saved cash, no salary for a restored month
    // The first frame restored day 12 and started the move on from it at once.
    EXPECT_TRUE(Manager().IsMarkerMoving());
    EXPECT_EQ(Manager().CurrentDayOfMonth(), 14);
    for (int d = 0; d < 11; ++d) EXPECT_FALSE(CellOfDay(d).button->interactable) << d;
    EXPECT_NE(LargeTitle(), "New Month");

    ASSERT_TRUE(driver_.AdvanceUntil([&] { return !Manager().IsMarkerMoving(); }));
    EXPECT_EQ(MarkerPosition(), CellOfDay(14).transform().GetPosition());
    // Three days of glide from day 12 to day 15.
    AdvanceSeconds(1.2f);
    ASSERT_EQ(LargeTitle(), "Optional");
    PressLarge(true);  // skip to the end of the month
    ASSERT_TRUE(driver_.AdvanceUntil([&] { return !Manager().IsMarkerMoving(); }));
    EXPECT_EQ(Manager().CurrentDayOfMonth(), 30);
    AdvanceSeconds(1.2f);
    ASSERT_EQ(LargeTitle(), "Well Done");
    PressLarge(true);
    EXPECT_EQ(Manager().CurrentMonth().MonthCount, 4);
    EXPECT_EQ(Manager().CurrentMonth().Days.size(), 30u);
}

TEST_F(CalendarSceneTest, ASaveOnTheLastDayShowsTheSummaryAtOnce) {
    auto month = MakeMonth(30, "Wednesday", 1, {});
    SaveManager::Save = std::make_shared<Save>(month, 29, MonthEconomics(), "",
                                               std::vector<std::string>{}, nullptr);
    BuildScene(OptionalOnlyLibrary());
    EXPECT_EQ(Manager().CurrentDayOfMonth(), 29);
    EXPECT_FALSE(Manager().IsMarkerMoving());
    AdvanceSeconds(0.1f);
    EXPECT_EQ(LargeTitle(), "Well Done");
    EXPECT_EQ(MarkerPosition(), CellOfDay(29).transform().GetPosition());
}

// A counting minigame can save on the first day, before the month start's "Continue".
TEST_F(CalendarSceneTest, AMonthRestoredOnItsFirstDayIsFollowedByTheNextMonthInTurn) {
    SaveManager::Save = std::make_shared<Save>(MakeMonth(31, "Sunday", 0, {}), 0, MonthEconomics(),
                                               "", std::vector<std::string>{}, nullptr);
    BuildScene(PaymentEvents::Event_Library{});
    ASSERT_TRUE(driver_.AdvanceUntil([&] { return Manager().CurrentDayOfMonth() == 30; }));
    ASSERT_TRUE(driver_.AdvanceUntil([&] { return !Manager().IsMarkerMoving(); }));
    AdvanceSeconds(1.2f);
    ASSERT_EQ(LargeTitle(), "Well Done");
    PressLarge(true);
    EXPECT_EQ(Manager().CurrentMonth().MonthCount, 1);
    EXPECT_EQ(Manager().CurrentMonth().Days.size(), 30u);
    EXPECT_EQ(Manager().CurrentMonth().FirstDay.Name, "Thursday");
}

TEST_F(CalendarSceneTest, AMonthBeginningOnSundayFillsCellsSixTo36) {
    auto month = MakeMonth(31, "Saturday", 2, {});
    SaveManager::Save =
        std::make_shared<Save>(month, 0, std::nullopt, "", std::vector<std::string>{}, nullptr);
    BuildScene(OptionalOnlyLibrary());
    EXPECT_EQ(Cell(6).text->text, "1");
    EXPECT_EQ(Cell(36).text->text, "31");
    EXPECT_FALSE(Cell(5).text->gameObject().ActiveSelf());
    EXPECT_FALSE(Cell(37).text->gameObject().ActiveSelf());
}

TEST_F(CalendarSceneTest, ASavedDayBeyondTheGridLeavesTheMarkerAndShowsNoCurrentCell) {
    auto month = MakeMonth(31, "Saturday", 2, {});
    SaveManager::Save =
        std::make_shared<Save>(month, 40, std::nullopt, "", std::vector<std::string>{}, nullptr);
    BuildScene(OptionalOnlyLibrary());
    for (int i = 0; i < Calendar::CalendarScreen::CELLS; ++i)
        EXPECT_FALSE(Cell(i).currentDayImageGO->ActiveSelf()) << i;
    AdvanceSeconds(0.1f);
    EXPECT_EQ(LargeTitle(), "Well Done");
}

// Pressing the current day's cell while its payment is on its way must not ask for a second.
TEST_F(CalendarSceneTest, TheCurrentDayCannotStartASecondPaymentWhileOneRuns) {
    BuildScene(BillsOnlyLibrary());
    AdvanceSeconds(1.0f);
    PressLarge(true);
    ASSERT_TRUE(driver_.AdvanceUntil([&] { return !Manager().IsMarkerMoving(); }));
    AdvanceSeconds(1.2f);
    ASSERT_EQ(LargeTitle(), "Mandatory");
    const int day = Manager().CurrentDayOfMonth();
    PressLarge(false);  // "Start"
    EXPECT_TRUE(payments_->IsBusy());
    EXPECT_EQ(payments_->CostInCents(), 3000);

    auto& cell = CellOfDay(day);
    ASSERT_TRUE(cell.button->interactable);
    Engine::LogCapture log;
    cell.button->Press();
    PressLarge(false);  // the closing popup's "Start" again
    // The payment manager was asked once: it would have presented a second payment (or, with
    // its own guard, warned that it ignores one).
    EXPECT_EQ(PaymentRequests(log), 0);
    EXPECT_FALSE(log.Has(Engine::LogLevel::Warning,
                         "A payment is already under way. Ignoring new payment request."));

    // When the payment closes, the calendar moves on past the paid day.
    payments_->OnGameEnd.Invoke();
    ASSERT_TRUE(driver_.AdvanceUntil(
        [&] { return Manager().CurrentDayOfMonth() != day && !Manager().IsMarkerMoving(); }));
    EXPECT_FALSE(cell.button->interactable);
    EXPECT_FALSE(cell.currentDayImageGO->ActiveSelf());
}

}  // namespace
}  // namespace CalendarTest

namespace CalendarTest {
namespace {

// A whole day through the real payment manager: the bill costs more than the salary, so the
// payment ends with the insufficient-funds message, whose "Continue" closes it. The save that
// closing writes must hold the paid day, and the calendar must then move on from it.
TEST_F(CalendarSceneTest, AClosedPaymentIsSavedOnItsDayAndTheCalendarMovesOn) {
    PaymentEvents::Event_Library library;
    library.ObligatoryEvents = {MakeEvent(Type::PAY_RENT, false, "icon_rent", 100000)};
    BuildScene(library);
    AdvanceSeconds(1.0f);
    PressLarge(true);
    ASSERT_TRUE(driver_.AdvanceUntil([&] { return !Manager().IsMarkerMoving(); }));
    const int day = Manager().CurrentDayOfMonth();
    AdvanceSeconds(1.2f);
    ASSERT_EQ(LargeTitle(), "Mandatory");
    PressLarge(false);  // "Start"
    ASSERT_TRUE(payments_->IsBusy());

    AdvanceSeconds(6.0f + 1.2f);  // the pay button's delay, then the message grows in
    ASSERT_EQ(LargeTitle(), "Insufficient Funds");
    PressLarge(true);
    EXPECT_FALSE(payments_->IsBusy());
    auto saved = LocalSaveStorage::Load();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->CurrentDay, day);
    EXPECT_EQ(saved->Month, Manager().CurrentMonth());

    ASSERT_TRUE(driver_.AdvanceUntil(
        [&] { return Manager().CurrentDayOfMonth() > day && !Manager().IsMarkerMoving(); }));
    EXPECT_EQ(Manager().CurrentDayOfMonth(), FirstEventAfter(day));
}

}  // namespace
}  // namespace CalendarTest
