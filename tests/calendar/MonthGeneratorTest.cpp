/*
 * Checks the month generator by replaying its random draws and by comparing whole months with
 * worked expectations. Small helpers build an event library from lists of kinds, a previous day
 * and partly filled months, and the tests then look at where events landed. Where exact positions
 * matter, a second SeededGenerator with the same seed draws the same numbers in the same order, so
 * the expected day can be computed beside the real one. Elsewhere, loops over many seeds check
 * rules that must hold whatever is drawn. Day positions are indexes from 0, while DayOfTheMonth
 * counts from 1.
 */
#include "calendar/MonthGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"

namespace Calendar {
namespace {
using PaymentEvents::Event_Library;
using PaymentEvents::PaymentEvent;
using PaymentEvents::Type;

PaymentEvent Event(Type type) {
    PaymentEvent e;
    e.Type = type;
    return e;
}

// Only the kind of each event is set; the other fields keep their defaults. List order is kept,
// and the placement tests depend on it.
Event_Library Library(std::vector<Type> obligatory, std::vector<Type> optional) {
    Event_Library library;
    for (Type t : obligatory) library.ObligatoryEvents.push_back(Event(t));
    for (Type t : optional) library.OptionalEvents.push_back(Event(t));
    return library;
}

// The order matters: ObligatoryTest takes the first few entries and pairs entry i with centre i.
const std::vector<Type> BILLS = {Type::PAY_ELECTRICITY, Type::PAY_WATER, Type::PAY_INTERNET,
                                 Type::PAY_RENT};
const std::vector<Type> OPTIONALS = {Type::DINNER_EVENT, Type::FOOD_ORDER_EVENT,
                                     Type::SHOPPING_EVENT, Type::TRAVEL_EVENT};

// The day number is 30 in every case, so only the name differs between callers.
Day Previous(std::string name) {
    return Day{std::move(name), 30, Type::NO_EVENT};
}

// A month of `days` free days with `taken` days carrying a bill.
Month MonthWith(int days, std::vector<int> taken) {
    // `taken` holds indexes, not day numbers: 10 marks the eleventh day. Every day is called
    // Monday, and FirstDay and LastDay keep their defaults, so this suits placement tests but not
    // naming tests.
    Month month;
    for (int i = 0; i < days; ++i) month.Days.push_back(Day{"Monday", i + 1, Type::NO_EVENT});
    for (int i : taken) month.Days[static_cast<size_t>(i)].PaymentEventType = Type::PAY_RENT;
    return month;
}

// Gives the first index carrying the kind, or -1 when it was not placed. A second copy of the same
// kind goes unnoticed here, so tests that care about duplicates also count.
int IndexOf(const Month& month, Type type) {
    for (size_t i = 0; i < month.Days.size(); ++i) {
        if (month.Days[i].PaymentEventType == type)
            return static_cast<int>(i);
    }
    return -1;
}

int EventCount(const Month& month) {
    return static_cast<int>(std::count_if(month.Days.begin(), month.Days.end(), [](const Day& d) {
        return d.PaymentEventType != Type::NO_EVENT;
    }));
}

// ---- naming the days ----

struct NamingCase {
    std::string previous;
    int days;
    std::string first;
    std::string last;
};

class NamingTest : public ::testing::TestWithParam<NamingCase> {};

// The first name comes from the day after the previous one, and the last follows from the length:
// 31 days from Monday end 30 days later, and 30 % 7 = 2 gives Wednesday. A name that is not found
// exactly as written makes the month begin on Saturday.
TEST_P(NamingTest, WeekdaysRunOnFromThePreviousMonth) {
    const NamingCase& c = GetParam();
    MonthGenerator generator(Library(BILLS, OPTIONALS), 7u);
    Month month = generator.GenerateMonth(c.days, Previous(c.previous), 0);
    ASSERT_EQ(month.Days.size(), static_cast<size_t>(c.days));
    EXPECT_EQ(month.Days.front().Name, c.first);
    EXPECT_EQ(month.Days.back().Name, c.last);
    for (size_t i = 0; i < month.Days.size(); ++i) {
        EXPECT_EQ(month.Days[i].DayOfTheMonth, static_cast<int>(i) + 1);
        if (i > 0) {
            auto prev =
                std::find(WEEKDAY_NAMES.begin(), WEEKDAY_NAMES.end(), month.Days[i - 1].Name);
            // Stops before the end iterator could be turned into an index, which would pass for a
            // weekday after the modulo.
            ASSERT_NE(prev, WEEKDAY_NAMES.end());
            size_t next = (static_cast<size_t>(prev - WEEKDAY_NAMES.begin()) + 1) % 7;
            EXPECT_EQ(month.Days[i].Name, WEEKDAY_NAMES[next]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Months, NamingTest,
    ::testing::Values(NamingCase{"Sunday", 31, "Monday", "Wednesday"},    // the first month
                      NamingCase{"Wednesday", 30, "Thursday", "Friday"},  // the month after it
                      NamingCase{"Saturday", 28, "Sunday", "Saturday"},   // wraps the table
                      NamingCase{"", 31, "Saturday", "Monday"},           // not in the table
                      NamingCase{"sunday", 30, "Saturday", "Sunday"},     // case matters
                      NamingCase{"Friday", 29, "Saturday", "Saturday"}));

TEST(MonthGeneratorTest, FirstMonthThenNextRunOnAcrossMonths) {
    MonthGenerator generator(Library(BILLS, OPTIONALS), 11u);
    Month first = generator.GenerateMonth(31, Previous("Sunday"), 0);
    EXPECT_EQ(first.FirstDay.Name, "Monday");
    EXPECT_EQ(first.LastDay.Name, "Wednesday");
    // A separate generator with another seed makes the second month, so the weekday can only have
    // been carried over by the LastDay passed in.
    Month second =
        MonthGenerator(Library(BILLS, OPTIONALS), 12u).GenerateMonth(30, first.LastDay, 1);
    EXPECT_EQ(second.FirstDay.Name, "Thursday");
    EXPECT_EQ(second.MonthCount, 1);
}

// ---- obligatory events ----

struct ObligatoryCase {
    int days;
    int bills;
    // Each centre is (i + 0.5) * days / bills, rounded with halves going to the even number. For
    // 31 days and 4 bills the slice is 7.75, so 3.875, 11.625, 19.375 and 27.125 become 4, 12, 19
    // and 27.
    std::vector<int> centres;  // the day indexes aimed at before the jitter
};

class ObligatoryTest : public ::testing::TestWithParam<ObligatoryCase> {};

// The jitter is the generator's first draws, one per bill, so a second generator with the same
// seed tells what each bill's target must be.
TEST_P(ObligatoryTest, AimsAtTheMiddleOfEachSliceMovedByAtMostOneDay) {
    // The centres in each case lie at least 6 days apart, so after the jitter two bills are still
    // at least 4 apart. No target is taken by another bill, and the expected index needs no
    // search.
    const ObligatoryCase& c = GetParam();
    std::vector<Type> bills(BILLS.begin(), BILLS.begin() + c.bills);
    std::vector<std::set<int>> seen(static_cast<size_t>(c.bills));
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        MonthGenerator generator(Library(bills, {}), seed);
        Engine::SeededGenerator mirror(seed);
        Month month = generator.GenerateMonth(c.days, Previous("Sunday"), 0);
        EXPECT_EQ(EventCount(month), c.bills);
        for (int i = 0; i < c.bills; ++i) {
            // The upper bound of Next is exclusive, so this draws -1, 0 or 1. It must be drawn
            // exactly once per bill and in list order, or the mirror falls out of step with the
            // generator.
            int expected = c.centres[static_cast<size_t>(i)] + mirror.Next(-1, 2);
            EXPECT_EQ(IndexOf(month, bills[static_cast<size_t>(i)]), expected)
                << "bill " << i << " seed " << seed;
            seen[static_cast<size_t>(i)].insert(IndexOf(month, bills[static_cast<size_t>(i)]));
        }
    }
    for (int i = 0; i < c.bills; ++i) {
        int centre = c.centres[static_cast<size_t>(i)];
        // Over the 60 seeds each bill must have used all three offsets, so a jitter that never
        // reached one end would fail here even if each single position looked plausible.
        EXPECT_EQ(seen[static_cast<size_t>(i)], (std::set<int>{centre - 1, centre, centre + 1}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ObligatoryTest,
    ::testing::Values(ObligatoryCase{30, 4, {4, 11, 19, 26}},  // 3.75 11.25 18.75 26.25
                      ObligatoryCase{31, 4, {4, 12, 19, 27}},
                      ObligatoryCase{28, 4, {4, 10, 18, 24}},  // halves to even
                      ObligatoryCase{29, 1, {14}},             // 14.5 -> 14
                      ObligatoryCase{31, 1, {16}},             // 15.5 -> 16
                      ObligatoryCase{31, 2, {8, 23}},          // 7.75, 23.25
                      ObligatoryCase{30, 3, {5, 15, 25}}));

// The extra entries use kinds that BILLS lacks, so IndexOf can tell them from the four placed
// bills.
TEST(MonthGeneratorTest, FifthAndLaterObligatoryEntriesAreNeverPlaced) {
    auto bills = BILLS;
    bills.push_back(Type::DINNER_EVENT);
    bills.push_back(Type::TRAVEL_EVENT);
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        Month month = MonthGenerator(Library(bills, {}), seed).GenerateMonth(31, Previous(""), 0);
        EXPECT_EQ(EventCount(month), 4);
        EXPECT_EQ(IndexOf(month, Type::DINNER_EVENT), -1);
        EXPECT_EQ(IndexOf(month, Type::TRAVEL_EVENT), -1);
    }
}

TEST(MonthGeneratorTest, ObligatoryEventOnATakenTargetMovesToTheNearestFreeDay) {
    // One bill in 31 days aims at 15.5 -> 16, then 15, 16 or 17: all three are taken.
    // From 15 and 16 the search finds 14 first (earlier wins), from 17 it finds 18.
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        MonthGenerator generator(Library({Type::PAY_WATER}, {}), seed);
        Engine::SeededGenerator mirror(seed);
        // The assignment step is called directly because GenerateMonth makes its own days, and
        // this test needs some already occupied. They hold PAY_RENT, which keeps the placed
        // PAY_WATER distinguishable.
        Month month = MonthWith(31, {15, 16, 17});
        generator.AssignObligatoryEvents(month);
        // An offset of 1 gives target 17, where 16 is taken and 18 is free. From 16 both
        // neighbours are taken, and at distance two 14 is tried before 18.
        int expected = mirror.Next(-1, 2) == 1 ? 18 : 14;
        EXPECT_EQ(IndexOf(month, Type::PAY_WATER), expected) << seed;
    }
}

// ---- optional events ----

TEST(MonthGeneratorTest, OptionalEventsComeInListOrderCyclically) {
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        Month month = MonthGenerator(Library(BILLS, {Type::DINNER_EVENT, Type::TRAVEL_EVENT}), seed)
                          .GenerateMonth(31, Previous("Sunday"), 0);
        std::vector<Type> optional;
        for (const Day& d : month.Days) {
            if (PaymentEvents::IsOptionalKind(d.PaymentEventType))
                optional.push_back(d.PaymentEventType);
        }
        // Guards the loop below, which would pass without checking anything if no optional event
        // had been placed.
        ASSERT_GE(optional.size(), 7u);
        for (size_t i = 0; i < optional.size(); ++i) {
            // The position counts optional events only, so bills lying between them must not
            // disturb the alternation.
            EXPECT_EQ(optional[i], i % 2 == 0 ? Type::DINNER_EVENT : Type::TRAVEL_EVENT);
        }
    }
}

// Without bills the optional days are exactly i + step (the step the generator draws), moved
// off the last day onto the day before it.
TEST(MonthGeneratorTest, OptionalEventsFollowTheDrawnStepsOfTwoOrThree) {
    for (int days : {28, 29, 30, 31}) {
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            Month month = MonthGenerator(Library({}, OPTIONALS), seed)
                              .GenerateMonth(days, Previous("Sunday"), 0);
            Engine::SeededGenerator mirror(seed);
            std::vector<int> expected;
            int i = 0;
            // After an event on d the walk resumes at d + 1, so steps of 2 or 3 leave events 3 or
            // 4 days apart: steps 2 then 3 give days 2 and 6. In 30 days, i = 27 with step 2
            // reaches 29, the last day, and is moved to 28; the next step passes the end and stops
            // the walk.
            while (i < days) {
                int step = mirror.Next(2, 4);
                if (i + step >= days)
                    break;
                int d = std::min(i + step, days - 2);
                expected.push_back(d);
                i = d + 1;
            }
            std::vector<int> actual;
            for (int k = 0; k < days; ++k) {
                if (month.Days[k].PaymentEventType != Type::NO_EVENT)
                    actual.push_back(k);
            }
            EXPECT_EQ(actual, expected) << days << " days, seed " << seed;
            for (size_t k = 0; k < actual.size(); ++k) {
                // With no bills present, the k-th event in day order is also the k-th one placed,
                // so its kind follows from k modulo the list size.
                EXPECT_EQ(month.Days[actual[k]].PaymentEventType, OPTIONALS[k % OPTIONALS.size()]);
            }
        }
    }
}

// ---- the free-day search ----

struct SearchCase {
    const char* what;
    int days;
    std::vector<int> taken;
    // May lie outside the month; the search brings it into range first.
    int preferred;
    // -1 means that no allowed day is free.
    int expected;
};

class FreeDayTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(FreeDayTest, FindsTheNearestAllowedFreeDay) {
    const SearchCase& c = GetParam();
    MonthGenerator generator(Library({}, {}), 1u);
    EXPECT_EQ(generator.FindFreeDayNear(MonthWith(c.days, c.taken), c.preferred), c.expected)
        << c.what;
}

// The preferred day is first clamped to 0 .. days - 2 and returned if free. Otherwise the search
// widens one day at a time, earlier side first, and accepts only 1 .. days - 3. With 10 days, 6
// and 7 taken and 7 preferred, 6 is taken, 8 is outside the search range, and distance two gives
// 5. Day 0 and the day before the last are thus reachable only as the preferred day.
INSTANTIATE_TEST_SUITE_P(
    Rules, FreeDayTest,
    ::testing::Values(
        SearchCase{"free preferred day", 31, {}, 10, 10},
        SearchCase{"taken, both neighbours free: the day before", 31, {10}, 10, 9},
        SearchCase{"taken and the day before taken: the day after", 31, {9, 10}, 10, 11},
        SearchCase{"distance two, earlier first", 31, {9, 10, 11}, 10, 8},
        SearchCase{"day 0 when preferred", 31, {}, 0, 0},
        SearchCase{"negative preferred is day 0", 31, {}, -5, 0},
        SearchCase{"search never returns day 0", 31, {1, 2}, 1, 3},
        SearchCase{"taken day 0 searches upwards", 31, {0}, 0, 1},
        SearchCase{"the last day is never returned", 31, {}, 30, 29},
        SearchCase{"beyond the month clamps to the day before the last", 31, {}, 99, 29},
        SearchCase{"search never returns the day before the last", 10, {6, 7}, 7, 5},
        SearchCase{"taken max searches downwards", 10, {8}, 8, 7},
        SearchCase{"all allowed days taken", 6, {1, 2, 3, 4}, 2, -1},
        SearchCase{"only day 0 and the day before the last left", 6, {1, 2, 3}, 2, -1},
        SearchCase{"three days, preferred taken", 3, {1}, 1, -1},
        SearchCase{"two days, day 0 free", 2, {}, 1, 0},
        SearchCase{"two days, day 0 taken", 2, {0}, 0, -1}, SearchCase{"one day", 1, {}, 0, -1},
        SearchCase{"no days", 0, {}, 0, -1}));

// ---- whole months ----

TEST(MonthGeneratorTest, GeneratedMonthsKeepTheirInvariantsOverManySeeds) {
    for (int days : {28, 29, 30, 31}) {
        // Collects the distinct event totals for one month length; being ordered, its two ends are
        // the smallest and largest total.
        std::set<int> counts;
        for (std::uint32_t seed = 1; seed <= 400; ++seed) {
            Month month = MonthGenerator(Library(BILLS, OPTIONALS), seed)
                              .GenerateMonth(days, Previous("Tuesday"), 5);
            ASSERT_EQ(month.Days.size(), static_cast<size_t>(days));
            EXPECT_EQ(month.MonthCount, 5);
            EXPECT_EQ(month.FirstDay.PaymentEventType, Type::NO_EVENT);
            EXPECT_EQ(month.LastDay.PaymentEventType, Type::NO_EVENT);
            EXPECT_EQ(month.Days.front().PaymentEventType, Type::NO_EVENT);
            EXPECT_EQ(month.Days.back().PaymentEventType, Type::NO_EVENT);
            EXPECT_EQ(month.FirstDay.Name, month.Days.front().Name);
            EXPECT_EQ(month.LastDay.DayOfTheMonth, days);
            // Counting instead of using IndexOf catches a bill that was placed twice as well as
            // one that was lost.
            for (Type bill : BILLS) {
                EXPECT_EQ(
                    std::count_if(month.Days.begin(), month.Days.end(),
                                  [bill](const Day& d) { return d.PaymentEventType == bill; }),
                    1);
            }
            counts.insert(EventCount(month));
        }
        // With no bill in the way, steps of 3 in 28 days give 3, 7, 11, 15, 19, 23 and 26, so 7
        // optional events and 4 bills make 11. Steps of 2 give 9 optional events in 28 days and 10
        // in 31, so 13 and 14 in all; the upper limits allow one more.
        EXPECT_GE(*counts.begin(), 11) << days;
        EXPECT_LE(*counts.rbegin(), days == 28 ? 14 : 15) << days;
    }
}

TEST(MonthGeneratorTest, FirstAndLastDayCopiesStayFreeWhenDaysCarryEvents) {
    // In a month of three days the bills crowd onto days 0 and 1; the copies are taken before.
    bool firstDayTaken = false;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        Month month =
            MonthGenerator(Library(BILLS, OPTIONALS), seed).GenerateMonth(3, Previous(""), 0);
        // Whether day 0 is used depends on the seed, so the flag gathers the answer over all of
        // them.
        firstDayTaken = firstDayTaken || month.Days[0].PaymentEventType != Type::NO_EVENT;
        EXPECT_EQ(month.FirstDay, (Day{"Saturday", 1, Type::NO_EVENT}));
        EXPECT_EQ(month.LastDay, (Day{"Monday", 3, Type::NO_EVENT}));
        EXPECT_EQ(month.Days[2].PaymentEventType, Type::NO_EVENT);
    }
    // Without this the test could pass with day 0 free every time, and would then say nothing
    // about the copy.
    EXPECT_TRUE(firstDayTaken);
}

TEST(MonthGeneratorTest, EmptyListsPlaceNothingOfThatKind) {
    Month none = MonthGenerator(Library({}, {}), 4u).GenerateMonth(30, Previous("Monday"), 2);
    EXPECT_EQ(none.Days.size(), 30u);
    EXPECT_EQ(EventCount(none), 0);
    Month billsOnly = MonthGenerator(Library(BILLS, {}), 4u).GenerateMonth(30, Previous(""), 2);
    EXPECT_EQ(EventCount(billsOnly), 4);
}

TEST(MonthGeneratorTest, MonthsWithoutRoomForEventsAreStillWhole) {
    // A negative length counts as no days. With two days, index 0 may still receive an event, so
    // only the last day is checked for being free.
    for (int days : {-3, 0, 1, 2}) {
        Month month = MonthGenerator(Library(BILLS, OPTIONALS), 9u)
                          .GenerateMonth(days, Previous("Sunday"), 1);
        // The clamp comes before the cast, since -3 cast directly to size_t would become a huge
        // number.
        EXPECT_EQ(month.Days.size(), static_cast<size_t>(std::max(days, 0)));
        EXPECT_EQ(month.MonthCount, 1);
        EXPECT_EQ(month.LastDay.PaymentEventType, Type::NO_EVENT);
        if (!month.Days.empty()) {
            EXPECT_EQ(month.Days.back().PaymentEventType, Type::NO_EVENT);
        }
    }
    Month empty = MonthGenerator(Library(BILLS, OPTIONALS), 9u).GenerateMonth(0, Previous(""), 0);
    EXPECT_EQ(empty.FirstDay, Day{});
}

TEST(MonthGeneratorTest, SameSeedGivesTheSameMonth) {
    // Each month gets a fresh generator, because drawing advances the generator's state and a
    // second month from the same one would start from other numbers.
    Month a = MonthGenerator(Library(BILLS, OPTIONALS), 77u).GenerateMonth(31, Previous(""), 0);
    Month b = MonthGenerator(Library(BILLS, OPTIONALS), 77u).GenerateMonth(31, Previous(""), 0);
    EXPECT_EQ(a, b);
}

struct CalendarCase {
    int month;
    int year;
    int days;
};

class GregorianTest : public ::testing::TestWithParam<CalendarCase> {};

// Both generators share a seed, so equal months also show that working out the length from the
// date does not disturb the draws.
TEST_P(GregorianTest, CalendarFormUsesTheGregorianLength) {
    const CalendarCase& c = GetParam();
    Month byDate = MonthGenerator(Library(BILLS, OPTIONALS), 5u)
                       .GenerateMonth(c.month, c.year, Previous("Friday"), 3);
    Month byLength =
        MonthGenerator(Library(BILLS, OPTIONALS), 5u).GenerateMonth(c.days, Previous("Friday"), 3);
    EXPECT_EQ(byDate.Days.size(), static_cast<size_t>(c.days));
    EXPECT_EQ(byDate, byLength);
}

// February covers the leap rules: 1900 is divisible by 100 but not by 400 and has 28 days, while
// 2000 has 29. Month 13 does not exist and gives a month without days.
INSTANTIATE_TEST_SUITE_P(Dates, GregorianTest,
                         ::testing::Values(CalendarCase{2, 2024, 29}, CalendarCase{2, 2023, 28},
                                           CalendarCase{2, 1900, 28}, CalendarCase{2, 2000, 29},
                                           CalendarCase{4, 2025, 30}, CalendarCase{12, 2025, 31},
                                           CalendarCase{13, 2025, 0}));

}  // namespace
}  // namespace Calendar
