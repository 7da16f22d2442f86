#include "calendar_scene/CalendarView.h"

#include <gtest/gtest.h>

#include <vector>

#include "CalendarSceneFixture.h"
#include "engine/core/Log.h"
#include "payment_flow/GroceryOrderManager.h"

namespace CalendarTest {
namespace {
using PaymentEvents::Type;

Calendar::Day DayOf(int number, Type type) {
    return Calendar::Day{"Monday", number, type};
}

// One calendar cell, built by the screen builder, next to a bare payment manager and an order
// manager that record what the cell starts.
class DayContainerTest : public CalendarSceneTest {
protected:
    void SetUp() override {
        BuildScene(PaymentEvents::Event_Library{});
        orders_ = &Engine::CreateObject("GroceryOrderManager")
                       .AddComponent<PaymentEvents::GroceryOrderManager>();
        cell_ = &Cell(20);
    }

    PaymentEvents::GroceryOrderManager* orders_ = nullptr;
    Calendar::DayContainer* cell_ = nullptr;
};

TEST_F(DayContainerTest, ADayWithoutEventShowsItsNumberOnAWhiteCellThatCannotBePressed) {
    cell_->SetDay(DayOf(21, Type::NO_EVENT), PaymentEvents::Event_Library::NotFoundEvent());
    EXPECT_TRUE(cell_->text->gameObject().ActiveSelf());
    EXPECT_EQ(cell_->text->text, "21");
    EXPECT_FALSE(cell_->eventIcon->gameObject().ActiveSelf());
    EXPECT_FALSE(cell_->button->interactable);
    EXPECT_EQ(cell_->backgroundImage->color, Engine::Color::White());
    EXPECT_FALSE(cell_->currentDayImageGO->ActiveSelf());
}

TEST_F(DayContainerTest, ADayWithEventShowsItsIconInTheEventsColour) {
    const auto event = MakeEvent(Type::PAY_WATER, false, "icon_water");
    cell_->SetDay(DayOf(4, Type::PAY_WATER), event);
    EXPECT_TRUE(cell_->eventIcon->gameObject().ActiveSelf());
    EXPECT_EQ(cell_->GetEventIcon(), "icon_water");
    EXPECT_EQ(cell_->eventIcon->color, Engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_TRUE(cell_->eventIcon->preserveAspect);
    // Filling does not make the cell pressable; only becoming the current day does.
    EXPECT_FALSE(cell_->button->interactable);
    cell_->SetAsCurrentDay();
    EXPECT_TRUE(cell_->button->interactable);
    EXPECT_TRUE(cell_->currentDayImageGO->ActiveSelf());
    EXPECT_EQ(cell_->backgroundImage->color, Calendar::DayContainer::currentDayColor);
}

TEST_F(DayContainerTest, PassedAndOutOfMonthLooks) {
    cell_->SetDay(DayOf(4, Type::PAY_WATER), MakeEvent(Type::PAY_WATER, false, "icon_water"));
    cell_->SetAsCurrentDay();
    cell_->DayPassed();
    EXPECT_EQ(cell_->backgroundImage->color, Calendar::DayContainer::passedDayColor);
    EXPECT_FALSE(cell_->button->interactable);
    EXPECT_FALSE(cell_->currentDayImageGO->ActiveSelf());
    EXPECT_TRUE(cell_->eventIcon->gameObject().ActiveSelf());  // the icon of a day that is over
    EXPECT_TRUE(cell_->text->gameObject().ActiveSelf());

    cell_->DayOutOfMonth();
    EXPECT_EQ(cell_->backgroundImage->color, Calendar::DayContainer::passedDayColor);
    EXPECT_FALSE(cell_->eventIcon->gameObject().ActiveSelf());
    EXPECT_FALSE(cell_->text->gameObject().ActiveSelf());
}

TEST_F(DayContainerTest, StartEventRunsTheActionAlsoWhenTheCellCannotBePressed) {
    cell_->SetDay(DayOf(4, Type::PAY_WATER), MakeEvent(Type::PAY_WATER, false, "icon_water", 3000));
    ASSERT_FALSE(cell_->button->interactable);
    cell_->button->Press();  // a press of the disabled button does nothing
    EXPECT_FALSE(payments_->IsBusy());
    cell_->StartEvent();
    EXPECT_TRUE(payments_->IsBusy());
    EXPECT_EQ(payments_->CostInCents(), 3000);
}

TEST_F(DayContainerTest, TheShoppingDayOpensTheGroceryOrderInsteadOfAPayment) {
    cell_->SetDay(DayOf(9, Type::SHOPPING_EVENT),
                  MakeEvent(Type::SHOPPING_EVENT, true, "icon_shopping"));
    cell_->SetAsCurrentDay();
    Engine::LogCapture log;
    cell_->button->Press();
    EXPECT_FALSE(payments_->IsBusy());
    // The order asked for the move to the laptop (this scene has no camera to move).
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning,
                        "No transition manager: the order screen is not brought in."));
}

// A cell keeps its object from month to month. Without clearing, a day without event would
// keep the click action of the event an earlier month had in that cell, and pressing it as
// the current day (the first or last day of a month) would start that stale payment.
TEST_F(DayContainerTest, ADayWithoutEventDropsTheActionOfAnEarlierMonthsEvent) {
    cell_->SetDay(DayOf(4, Type::PAY_RENT), MakeEvent(Type::PAY_RENT, false, "icon_rent"));
    cell_->DayOutOfMonth();
    cell_->SetDay(DayOf(1, Type::NO_EVENT), PaymentEvents::Event_Library::NotFoundEvent());
    cell_->SetAsCurrentDay();
    EXPECT_FALSE(cell_->button->onClick.HasSubscribers());
    cell_->button->Press();
    cell_->StartEvent();
    EXPECT_FALSE(payments_->IsBusy());
}

TEST_F(DayContainerTest, ADayStartsItsEventOncePerFilling) {
    const auto event = MakeEvent(Type::PAY_RENT, false, "icon_rent");
    cell_->SetDay(DayOf(4, Type::PAY_RENT), event);
    cell_->SetAsCurrentDay();
    Engine::LogCapture log;
    cell_->button->Press();
    cell_->button->Press();
    cell_->StartEvent();
    EXPECT_TRUE(payments_->IsBusy());
    EXPECT_FALSE(log.Has(Engine::LogLevel::Warning,
                         "A payment is already under way. Ignoring new payment request."));
    // Filled again (a later month), the cell may start its new event.
    cell_->SetDay(DayOf(4, Type::PAY_RENT), event);
    EXPECT_FALSE(cell_->HasStartedEvent());
}

// A marker of its own: the screen's marker is kept on its cell by the calendar manager.
class CalendarMarkerTest : public testing::Test {
protected:
    Engine::HeadlessDriver driver_{STEP};
    Calendar::CalendarMarker& marker_ =
        Engine::CreateObject("Marker").AddComponent<Calendar::CalendarMarker>();
};

TEST_F(CalendarMarkerTest, ThreeStepsTakeOneAndAHalfSecondsAndEndExactlyOnTheLast) {
    auto& marker = marker_;
    driver_.AdvanceFrame();  // moves start within a running frame
    marker.Move({0.0f, 0.0f, 0.0f});
    const std::vector<Engine::Vector3> path = {
        {10.0f, 0.0f, 0.0f}, {10.0f, 20.0f, 0.0f}, {-3.25f, 7.5f, 1.0f}};
    auto handle = marker.StartTask(marker.MoveMarkerAsync(path));
    // The first frame applies t = 0.
    EXPECT_EQ(marker.transform().GetPosition(), Engine::Vector3(0.0f, 0.0f, 0.0f));
    driver_.AdvanceFrames(FRAMES_PER_DAY / 2);
    EXPECT_NEAR(marker.transform().GetPosition().x, 5.0f, 0.01f);
    driver_.AdvanceFrames(FRAMES_PER_DAY * 3 - FRAMES_PER_DAY / 2 - 1);
    EXPECT_FALSE(handle.IsDone());
    driver_.AdvanceFrames(1);
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(marker.transform().GetPosition(), path.back());
}

TEST_F(CalendarMarkerTest, AnEmptyPathEndsAtOnce) {
    auto& marker = marker_;
    marker.Move({4.0f, 5.0f, 0.0f});
    auto handle = marker.StartTask(marker.MoveMarkerAsync({}));
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(marker.transform().GetPosition(), Engine::Vector3(4.0f, 5.0f, 0.0f));
}

}  // namespace
}  // namespace CalendarTest
