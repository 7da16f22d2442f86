// Months drawn from the event library the game ships.
#include <gtest/gtest.h>

#include "calendar/MonthGenerator.h"
#include "engine/core/Log.h"

namespace Calendar {
namespace {
using PaymentEvents::Type;

// A month whose optional events are all taken must cost more than the salary, so that the
// player has to choose what to skip.
TEST(RealLibraryMonthTest, EveryMonthCostsMoreThanTheSalaryWhenNothingIsSkipped) {
    Engine::LogCapture log;
    const auto library = PaymentEvents::Event_Library::LoadFromResources();
    ASSERT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    ASSERT_EQ(library.ObligatoryEvents.size(), 4u);
    Day previous{"Sunday", 30, Type::NO_EVENT};
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        const int days = seed % 2 ? 31 : 30;
        Month month = MonthGenerator(library, seed).GenerateMonth(days, previous, 0);
        previous = month.LastDay;
        long long cents = 0;
        int events = 0;
        for (const Day& day : month.Days) {
            if (day.PaymentEventType == Type::NO_EVENT)
                continue;
            const auto event = library.GetEventByType(day.PaymentEventType);
            ASSERT_NE(event.Type, Type::NO_EVENT);
            cents += event.AverageCostInCents;
            ++events;
        }
        EXPECT_GE(events, 11);
        EXPECT_LE(events, 15);
        EXPECT_GT(cents, 80000) << "seed " << seed;
    }
}

}  // namespace
}  // namespace Calendar
