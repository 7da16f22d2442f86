/*
 * Checks the analytics record by itself, with no server or engine: converting cents to euros,
 * deriving names from event types and scores, and writing the JSON. Many checks compare exact
 * text, because the key order and the way numbers are written count as part of the result.
 */
#include "rest/PaymentAnalytics.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using Analytics::PaymentAnalytics;
using Analytics::Score;
using PaymentEvents::Type;

struct CentsCase {
    std::int32_t cents;
    float euros;
    const char* json;  // how AmountPaid is written
};

class CentsToEurosTest : public testing::TestWithParam<CentsCase> {};

TEST_P(CentsToEurosTest, ConvertsAndWrites) {
    const CentsCase& c = GetParam();
    float euros = Analytics::CentsToEuros(c.cents);
    // An exact comparison with no tolerance: the conversion must yield the very float that the
    // literal denotes, for example 0.01f for one cent.
    EXPECT_EQ(euros, c.euros);
    PaymentAnalytics record("id", Type::PAY_WATER, Score::Perfect, euros, 1);
    EXPECT_EQ(Engine::Json::Dump(Analytics::ToJson(record)["AmountPaid"]), c.json);
}

// Whole euros keep a decimal (500 gives "5.0") and negative amounts keep their sign. In the last
// case neighbouring floats are 0.125 apart, so 1234567.89 is held as 1234567.875, and "1234567.9"
// is enough digits to identify that float.
INSTANTIATE_TEST_SUITE_P(Amounts, CentsToEurosTest,
                         testing::Values(CentsCase{1250, 12.5f, "12.5"},
                                         CentsCase{500, 5.0f, "5.0"}, CentsCase{0, 0.0f, "0.0"},
                                         CentsCase{1, 0.01f, "0.01"},
                                         CentsCase{1999, 19.99f, "19.99"},
                                         CentsCase{80000, 800.0f, "800.0"},
                                         CentsCase{-250, -2.5f, "-2.5"},
                                         // Beyond float's exact cents the quotient stays a float.
                                         CentsCase{123456789, 1234567.875f, "1234567.9"}));

TEST(PaymentAnalyticsTest, RentInTheThirdMonthPaidExactly) {
    int evaluation = 2;
    // Evaluations start at 0 for underpaid while that score is 1, hence the added one: 2 becomes
    // 3, Perfect.
    PaymentAnalytics record("acc-7", Type::PAY_RENT, static_cast<Score>(evaluation + 1),
                            Analytics::CentsToEuros(45000), 3);
    EXPECT_EQ(record.UserID, "acc-7");
    EXPECT_EQ(record.GameID, 6);
    EXPECT_EQ(record.GameName, "PAY_RENT");
    EXPECT_EQ(record.Score, 3);
    EXPECT_EQ(record.ScoreName, "Perfect");
    EXPECT_EQ(record.AmountPaid, 450.0f);
    EXPECT_EQ(record.GameMonth, 3);
    EXPECT_EQ(Analytics::ToJsonText(record),
              R"({"UserID":"acc-7","GameID":6,"GameName":"PAY_RENT","Score":3,)"
              R"("ScoreName":"Perfect","AmountPaid":450.0,"GameMonth":3})");
}

TEST(PaymentAnalyticsTest, AbsentUserIsNullAndUnnamedNumbersGiveDigits) {
    // The casts produce values that have no name. The numbers are kept in GameID and Score, and
    // the names fall back to their digits. The missing user is written as null, so the key stays
    // in the object.
    PaymentAnalytics record(std::nullopt, static_cast<Type>(12), static_cast<Score>(7), 0.1f, 0);
    EXPECT_EQ(record.GameName, "12");
    EXPECT_EQ(record.ScoreName, "7");
    EXPECT_EQ(Analytics::ToJsonText(record),
              R"({"UserID":null,"GameID":12,"GameName":"12","Score":7,"ScoreName":"7",)"
              R"("AmountPaid":0.1,"GameMonth":0})");
}

TEST(PaymentAnalyticsTest, ScoreNames) {
    EXPECT_EQ(Analytics::ScoreToName(Score::Unfinished), "Unfinished");
    EXPECT_EQ(Analytics::ScoreToName(Score::Underpaid), "Underpaid");
    EXPECT_EQ(Analytics::ScoreToName(Score::Overpaid), "Overpaid");
    EXPECT_EQ(Analytics::ScoreToName(Score::Perfect), "Perfect");
    // The fallback to digits keeps the sign of a negative value.
    EXPECT_EQ(Analytics::ScoreToName(static_cast<Score>(-1)), "-1");
}

TEST(PaymentAnalyticsTest, UserTextIsEscaped) {
    PaymentAnalytics record(std::string("a\"b"), Type::COUNT_CHANGE_MINIGAME, Score::Overpaid, 2.0f,
                            0);
    EXPECT_EQ(Analytics::ToJson(record)["UserID"], "a\"b");
    // The first 19 characters run up to the G of "GameID" and include the backslash, which appears
    // in the text but not in the parsed value checked above.
    EXPECT_EQ(Analytics::ToJsonText(record).substr(0, 19), R"({"UserID":"a\"b","G)");
}

}  // namespace
