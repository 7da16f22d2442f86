// The calendar with the real transitions: the camera travels 4 s to the payment screen and
// back, the screen fades, and the calendar's steps wait for them.
#include <gtest/gtest.h>

#include "CalendarSceneFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "player/LocalSaveStorage.h"

namespace CalendarTest {
namespace {
using PaymentEvents::Type;

class CalendarTransitionTest : public CalendarSceneTest {
protected:
    CalendarTransitionTest() { withTransitions_ = true; }
    bool CameraAt(Engine::Vector3 place) const {
        const Engine::Vector3 d = CameraPosition() - place;
        return d.x * d.x + d.y * d.y + d.z * d.z < 1e-4f;
    }
};

TEST_F(CalendarTransitionTest, PressingTheDayDuringTheCameraTravelStartsNoSecondPayment) {
    PaymentEvents::Event_Library library;
    library.ObligatoryEvents = {MakeEvent(Type::PAY_RENT, false, "icon_rent", 100000)};
    BuildScene(library);
    AdvanceSeconds(4.5f);  // the first frame's transition to the calendar
    PressLarge(true);
    ASSERT_TRUE(driver_.AdvanceUntil([&] { return !Manager().IsMarkerMoving(); }));
    const int day = Manager().CurrentDayOfMonth();
    AdvanceSeconds(1.2f);
    ASSERT_EQ(LargeTitle(), "Mandatory");
    PressLarge(false);  // "Start": the camera sets off for the door

    Engine::LogCapture log;
    AdvanceSeconds(2.0f);
    ASSERT_FALSE(CameraAt({-6, 1.5f, 3}));  // still on its way
    auto& cell = CellOfDay(day);
    ASSERT_TRUE(cell.button->interactable);
    cell.button->Press();
    EXPECT_FALSE(log.Has(Engine::LogLevel::Warning,
                         "A payment is already under way. Ignoring new payment request."));
    EXPECT_TRUE(payments_->IsBusy());

    // The bill is beyond the cash: the insufficient-funds message closes the payment.
    ASSERT_TRUE(driver_.AdvanceUntil([&] { return LargeTitle() == "Insufficient Funds"; }));
    AdvanceSeconds(1.2f);
    PressLarge(true);
    auto saved = LocalSaveStorage::Load();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->CurrentDay, day);
    // The marker waits for the way back to the calendar, then moves on.
    AdvanceSeconds(2.0f);
    EXPECT_EQ(Manager().CurrentDayOfMonth(), day);
    ASSERT_TRUE(driver_.AdvanceUntil([&] { return Manager().CurrentDayOfMonth() > day; }));
    EXPECT_TRUE(CameraAt({0, 1, -5}));
}

TEST_F(CalendarTransitionTest, ARestoredGameMovesOnOnlyAfterTheFirstTransition) {
    SaveManager::Save =
        std::make_shared<Save>(MakeMonth(31, "Sunday", 2, {{9, Type::DINNER_EVENT}}), 4,
                               MonthEconomics(), "", std::vector<std::string>{}, nullptr);
    BuildScene(OptionalOnlyLibrary());
    EXPECT_EQ(Manager().CurrentDayOfMonth(), 4);
    ASSERT_TRUE(driver_.AdvanceUntil([&] { return Manager().IsMarkerMoving(); }));
    // Not before the screen has faded out and in again (0.5 s each).
    EXPECT_GE(Engine::Time::GameTime(), 1.0);
    ASSERT_TRUE(driver_.AdvanceUntil([&] { return !Manager().IsMarkerMoving(); }));
    EXPECT_EQ(Manager().CurrentDayOfMonth(), 9);
}

}  // namespace
}  // namespace CalendarTest
