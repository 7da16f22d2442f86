/*
 * Checks how a Month is turned into JSON text and read back. Writing goes through ToJson and Dump,
 * reading through Parse and MonthFromJson, and the tests compare either the exact text or the
 * whole Month. Reading is lenient about letter case, unknown names and absent or null members, but
 * strict about the type of a value that is present.
 */
#include <gtest/gtest.h>

#include <string>

#include "calendar/Month.h"
#include "calendar/MonthGenerator.h"

namespace Calendar {
namespace {
namespace Json = Engine::Json;
using PaymentEvents::Type;

// The first entry of Days carries the rent while the FirstDay copy stays free, so mixing up the
// two would show in both the writing and the reading test.
Month TwoDayMonth() {
    Month month;
    month.FirstDay = {"Monday", 1, Type::NO_EVENT};
    month.LastDay = {"Tuesday", 2, Type::NO_EVENT};
    month.Days = {{"Monday", 1, Type::PAY_RENT}, {"Tuesday", 2, Type::NO_EVENT}};
    month.MonthCount = 3;
    return month;
}

// The text is compared as a whole, so member order and the lack of spaces count too. Here 11 is
// NO_EVENT and 6 is PAY_RENT.
TEST(MonthJsonTest, WritesCompactWithFieldNamesAndKindsAsNumbers) {
    EXPECT_EQ(Json::Dump(ToJson(TwoDayMonth())),
              R"({"FirstDay":{"Name":"Monday","DayOfTheMonth":1,"PaymentEventType":11},)"
              R"("LastDay":{"Name":"Tuesday","DayOfTheMonth":2,"PaymentEventType":11},)"
              R"("Days":[{"Name":"Monday","DayOfTheMonth":1,"PaymentEventType":6},)"
              R"({"Name":"Tuesday","DayOfTheMonth":2,"PaymentEventType":11}],"MonthCount":3})");
}

TEST(MonthJsonTest, GeneratedMonthSurvivesTheRoundTrip) {
    PaymentEvents::Event_Library library;
    for (Type t : {Type::PAY_ELECTRICITY, Type::PAY_RENT}) {
        PaymentEvents::PaymentEvent e;
        e.Type = t;
        library.ObligatoryEvents.push_back(e);
    }
    PaymentEvents::PaymentEvent dinner;
    dinner.Type = Type::DINNER_EVENT;
    library.OptionalEvents.push_back(dinner);
    Month month = MonthGenerator(library, 21u).GenerateMonth(31, {"Sunday", 30}, 8);
    EXPECT_EQ(MonthFromJson(Json::Parse(Json::Dump(ToJson(month)))), month);
}

TEST(MonthJsonTest, ReadsNamesWithoutRegardToCaseAndIgnoresOthers) {
    Month month = MonthFromJson(Json::Parse(
        R"({"firstday":{"NAME":"Monday","dayofthemonth":1,"paymenteventtype":11},)"
        R"("LASTDAY":{"Name":"Tuesday","DayOfTheMonth":2,"PaymentEventType":11},"extra":[1,2],)"
        R"("days":[{"Name":"Monday","DayOfTheMonth":1,"PaymentEventType":6,"Icon":"x"},)"
        R"({"name":"Tuesday","dayOfTheMonth":2,"paymentEventType":11}],"monthCount":3})"));
    EXPECT_EQ(month, TwoDayMonth());
}

TEST(MonthJsonTest, MissingAndNullMembersKeepEmptyValues) {
    Month fromEmpty = MonthFromJson(Json::Parse("{}"));
    EXPECT_EQ(fromEmpty, Month{});
    Month fromNulls = MonthFromJson(
        Json::Parse(R"({"FirstDay":null,"LastDay":null,"Days":null,"MonthCount":null})"));
    EXPECT_EQ(fromNulls, Month{});
    Month partial = MonthFromJson(Json::Parse(R"({"Days":[{"Name":"Friday"},null]})"));
    ASSERT_EQ(partial.Days.size(), 2u);
    EXPECT_EQ(partial.Days[0], (Day{"Friday", 0, Type::NO_EVENT}));
    // A null entry still takes its place in the list as an empty day, so the entries after it
    // would keep their indexes.
    EXPECT_EQ(partial.Days[1], Day{});
}

// The number is not checked against the known kinds, and writing the day again gives back the same
// 42.
TEST(MonthJsonTest, KeepsAnyEventNumberAsItStands) {
    Month month = MonthFromJson(Json::Parse(R"({"Days":[{"PaymentEventType":42}]})"));
    EXPECT_EQ(static_cast<int>(month.Days.at(0).PaymentEventType), 42);
    EXPECT_EQ(Json::Dump(ToJson(month.Days[0])),
              R"({"Name":"","DayOfTheMonth":0,"PaymentEventType":42})");
}

class MonthJsonTypeErrorTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MonthJsonTypeErrorTest, WrongTypesRaiseReadError) {
    EXPECT_THROW(MonthFromJson(Json::Parse(GetParam())), Json::ReadError) << GetParam();
}

// Each text is valid JSON, so the error is about the type or range of a value, not the syntax.
// 4294967296 is 2^32, too large for a 32-bit integer, and 1.5 is not whole. A null in place of the
// whole month is refused, although null members are accepted.
INSTANTIATE_TEST_SUITE_P(
    Members, MonthJsonTypeErrorTest,
    ::testing::Values("[]", "null", "3", R"({"MonthCount":"3"})", R"({"MonthCount":1.5})",
                      R"({"MonthCount":4294967296})", R"({"Days":{}})", R"({"Days":[1]})",
                      R"({"Days":["Monday"]})", R"({"FirstDay":"Monday"})", R"({"LastDay":[]})",
                      R"({"Days":[{"DayOfTheMonth":"1"}]})", R"({"Days":[{"Name":3}]})",
                      R"({"Days":[{"PaymentEventType":"NO_EVENT"}]})",
                      R"({"Days":[{"PaymentEventType":true}]})"));

}  // namespace
}  // namespace Calendar
