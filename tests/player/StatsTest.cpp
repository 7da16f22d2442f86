/*
 * Checks how scores are recorded per payment kind and how the record goes to JSON text and back.
 * The first tests add scores to a fresh Stats and look at what each evaluation holds. The JSON
 * tests then pin the exact text written, what a reader takes, fills in or refuses, and that a
 * record read back goes on filtering by kind. Evaluations() pairs each evaluation with its kind,
 * so loops can cover all eleven. The expected text relies on the numeric values of the kinds, such
 * as 6 for PAY_RENT, so renumbering them would change what stored records mean.
 */
#include "player/Stats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace {
using PaymentEvents::Type;
using Statistics::Action;
using Statistics::EventEvaluation;
using Statistics::Stats;

// Every evaluation of a Stats with the kind it must hold, in JSON order.
std::vector<std::pair<const EventEvaluation*, Type>> Evaluations(const Stats& s) {
    // The pointers lead into the Stats passed in, so it has to outlive the result; a temporary
    // would leave them dangling. The round-trip test compares two of these lists index by index,
    // which works because the order is fixed.
    return {
        {&s.CountMoneyEvaluation, Type::COUNT_MONEY_MINIGAME},
        {&s.PayMinigameEvaluation, Type::PAY_MINIGAME},
        {&s.CountChangeEvaluation, Type::COUNT_CHANGE_MINIGAME},
        {&s.PayElectricityEvaluation, Type::PAY_ELECTRICITY},
        {&s.PayWaterEvaluation, Type::PAY_WATER},
        {&s.PayInternetEvaluation, Type::PAY_INTERNET},
        {&s.PayRentEvaluation, Type::PAY_RENT},
        {&s.DinnerEvaluation, Type::DINNER_EVENT},
        {&s.FoodOrderEvaluation, Type::FOOD_ORDER_EVENT},
        {&s.ShoppingEvaluation, Type::SHOPPING_EVENT},
        {&s.TravelEvaluation, Type::TRAVEL_EVENT},
    };
}

// The kind has to be set from construction, because AddAction compares each action with it.
TEST(StatsTest, NewStatsHasElevenEmptyEvaluationsOfTheirKinds) {
    Stats stats;
    for (auto [evaluation, type] : Evaluations(stats)) {
        EXPECT_EQ(evaluation->ActionType(), type);
        EXPECT_EQ(evaluation->Attempts(), 0);
        EXPECT_EQ(evaluation->TotalScore(), 0);
    }
    EXPECT_EQ(stats.PerfectPayments, 0);
    EXPECT_EQ(stats.TotalSpendingsInEuro, 0.0f);
    EXPECT_EQ(stats.TotalSavingsPerMonth, 0);
}

// Each kind records into its own evaluation and nowhere else.
TEST(StatsTest, AddEvaluationRecordsUnderItsKindOnly) {
    // Kinds 0 to 10 are the eleven that have an evaluation. A new Stats for each kind keeps
    // earlier records from hiding one that lands in the wrong place.
    for (int kind = 0; kind <= 10; ++kind) {
        Stats stats;
        stats.AddEvaluation(static_cast<Type>(kind), 2);
        for (auto [evaluation, type] : Evaluations(stats)) {
            bool own = static_cast<int>(type) == kind;
            EXPECT_EQ(evaluation->Attempts(), own ? 1 : 0) << "kind " << kind;
            EXPECT_EQ(evaluation->TotalScore(), own ? 2 : 0) << "kind " << kind;
            if (own) {
                EXPECT_EQ(evaluation->Actions(), (std::vector<Action>{{type, 2}}));
            }
        }
    }
}

// A score of 0 still counts as an attempt: 2, 0 and 1 give three attempts and a total of 3, and
// the list keeps the order of the calls.
TEST(StatsTest, PayRentScoresAccumulate) {
    Stats stats;
    stats.AddEvaluation(Type::PAY_RENT, 2);
    stats.AddEvaluation(Type::PAY_RENT, 0);
    stats.AddEvaluation(Type::PAY_RENT, 1);
    EXPECT_EQ(stats.PayRentEvaluation.Attempts(), 3);
    EXPECT_EQ(stats.PayRentEvaluation.TotalScore(), 3);
    EXPECT_EQ(stats.PayRentEvaluation.Actions(),
              (std::vector<Action>{{Type::PAY_RENT, 2}, {Type::PAY_RENT, 0}, {Type::PAY_RENT, 1}}));
}

// The evaluation itself drops actions of a foreign kind, so the rule also holds for callers that
// bypass Stats::AddEvaluation. Only the first of the three actions counts here.
TEST(StatsTest, AddActionOfAnotherKindLeavesTheEvaluationUnchanged) {
    EventEvaluation evaluation(Type::PAY_WATER);
    evaluation.AddAction({Type::PAY_WATER, 1});
    evaluation.AddAction({Type::PAY_RENT, 2});
    evaluation.AddAction({Type::NO_EVENT, 2});
    EXPECT_EQ(evaluation.Attempts(), 1);
    EXPECT_EQ(evaluation.TotalScore(), 1);
}

TEST(StatsTest, NoEventAndUnknownKindsRecordNothing) {
    Stats stats;
    stats.AddEvaluation(Type::NO_EVENT, 1);
    // -1 and 42 lie on either side of the range 0 to 10. Comparing the whole text with that of a
    // new Stats covers all evaluations and the three totals at once.
    stats.AddEvaluation(static_cast<Type>(-1), 1);
    stats.AddEvaluation(static_cast<Type>(42), 1);
    EXPECT_EQ(Statistics::ToJsonText(stats), Statistics::ToJsonText(Stats{}));
}

TEST(StatsTest, TotalScoreStopsAtTheIntegerLimit) {
    // The total is seeded through JSON, since reaching it by adding scores of 2 would take over a
    // billion calls. Adding 2 to 2147483647 would overflow an int, so the total has to stay at the
    // limit while the attempt is still counted.
    Stats stats = Statistics::StatsFromJsonText(
        R"({"TravelEvaluation":{"Actions":[],"TotalScore":2147483647}})");
    stats.AddEvaluation(Type::TRAVEL_EVENT, 2);
    EXPECT_EQ(stats.TravelEvaluation.TotalScore(), 2147483647);
    EXPECT_EQ(stats.TravelEvaluation.Attempts(), 1);
}

TEST(StatsJsonTest, NewStatsWritesExactText) {
    // Member order and the lack of spaces are part of the expected form, so reordering the
    // writer's members breaks this test.
    std::string empty = R"({"Actions":[],"TotalScore":0,"Attempts":0})";
    std::string expected = "{";
    for (const char* name :
         {"CountMoneyEvaluation", "PayMinigameEvaluation", "CountChangeEvaluation",
          "PayElectricityEvaluation", "PayWaterEvaluation", "PayInternetEvaluation",
          "PayRentEvaluation", "DinnerEvaluation", "FoodOrderEvaluation", "ShoppingEvaluation",
          "TravelEvaluation"}) {
        // Each evaluation ends with a comma, the last one too, because the three plain totals
        // follow.
        expected += std::string("\"") + name + "\":" + empty + ",";
    }
    // The float is written as 0.0 even when whole, unlike the two integers beside it.
    expected += R"("PerfectPayments":0,"TotalSpendingsInEuro":0.0,"TotalSavingsPerMonth":0})";
    EXPECT_EQ(Statistics::ToJsonText(Stats{}), expected);
}

TEST(StatsJsonTest, ActionsAndFloatAreWrittenInTheirForm) {
    Stats stats;
    stats.AddEvaluation(Type::PAY_RENT, 2);
    stats.AddEvaluation(Type::PAY_RENT, 1);
    stats.PerfectPayments = 1;
    stats.TotalSpendingsInEuro = 17.5f;
    stats.TotalSavingsPerMonth = 3;
    auto json = Statistics::ToJson(stats);
    // The kind is written as its number, not its name. Scores 2 and 1 give the total 3, and
    // Attempts is the length of the list.
    EXPECT_EQ(Engine::Json::Dump(json["PayRentEvaluation"]),
              R"({"Actions":[{"Type":6,"Evaluation":2},{"Type":6,"Evaluation":1}],)"
              R"("TotalScore":3,"Attempts":2})");
    std::string text = Statistics::ToJsonText(stats);
    EXPECT_NE(text.find(R"("PerfectPayments":1,"TotalSpendingsInEuro":17.5,)"
                        R"("TotalSavingsPerMonth":3})"),
              std::string::npos)
        << text;
    // 0.1f is not exactly 0.1, and printed as a double it would read 0.10000000149011612. The
    // comma at the end of the searched text makes such a longer number fail.
    stats.TotalSpendingsInEuro = 0.1f;
    EXPECT_NE(Statistics::ToJsonText(stats).find(R"("TotalSpendingsInEuro":0.1,)"),
              std::string::npos);
}

TEST(StatsJsonTest, RoundTripKeepsEverythingAndGoesOnRecordingByKind) {
    Stats stats;
    for (int kind = 0; kind <= 10; ++kind) {
        // Each kind gets a different number of actions, kind + 1, so two swapped evaluations would
        // show. PAY_RENT, kind 6, gets 0, 1, 2, 0, 1, 2, 0: seven attempts and a total of 6.
        for (int i = 0; i <= kind; ++i) stats.AddEvaluation(static_cast<Type>(kind), i % 3);
    }
    stats.PerfectPayments = 7;
    stats.TotalSpendingsInEuro = 1234.56f;
    stats.TotalSavingsPerMonth = -4;

    Stats back = Statistics::StatsFromJsonText(Statistics::ToJsonText(stats));
    auto before = Evaluations(stats);
    auto after = Evaluations(back);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].first->ActionType(), after[i].second);
        EXPECT_EQ(after[i].first->Actions(), before[i].first->Actions());
        EXPECT_EQ(after[i].first->TotalScore(), before[i].first->TotalScore());
        EXPECT_EQ(after[i].first->Attempts(), before[i].first->Attempts());
    }
    EXPECT_EQ(back.PerfectPayments, 7);
    // The comparison is exact, so the text has to carry enough digits to give back the same float.
    EXPECT_EQ(back.TotalSpendingsInEuro, 1234.56f);
    EXPECT_EQ(back.TotalSavingsPerMonth, -4);
    EXPECT_EQ(Statistics::ToJsonText(back), Statistics::ToJsonText(stats));

    // Recording after the read shows that the kinds survived it: dinner goes from 8 attempts to 9
    // and rent from 7 to 8.
    back.AddEvaluation(Type::DINNER_EVENT, 2);
    back.AddEvaluation(Type::PAY_RENT, 1);
    EXPECT_EQ(back.DinnerEvaluation.Attempts(), 9);
    EXPECT_EQ(back.DinnerEvaluation.Actions().back(), (Action{Type::DINNER_EVENT, 2}));
    EXPECT_EQ(back.PayRentEvaluation.Attempts(), 8);
    EXPECT_EQ(back.PayRentEvaluation.TotalScore(), stats.PayRentEvaluation.TotalScore() + 1);
}

// One JSON text and what must be read from it. Members that are absent or null leave the values of
// a new Stats.
struct ReadCase {
    const char* name;
    const char* json;
    // Expected length of the action list; a stored Attempts value has no say in it.
    int rentAttempts;
    int rentScore;
    int perfect;
    float spent;
};

class StatsReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(StatsReadTest, Reads) {
    const ReadCase& c = GetParam();
    Stats stats = Statistics::StatsFromJsonText(c.json);
    // The kind comes from the member's place in Stats, so it must hold even when the evaluation is
    // null or absent.
    EXPECT_EQ(stats.PayRentEvaluation.ActionType(), Type::PAY_RENT);
    EXPECT_EQ(stats.PayRentEvaluation.Attempts(), c.rentAttempts);
    EXPECT_EQ(stats.PayRentEvaluation.TotalScore(), c.rentScore);
    EXPECT_EQ(stats.PerfectPayments, c.perfect);
    EXPECT_EQ(stats.TotalSpendingsInEuro, c.spent);
}

// The last argument turns each case's name into the test's name, so names must be unique and hold
// only letters, digits or underscores. Among the cases, a whole number is accepted for the float,
// and an empty action object still counts as one attempt with score 0.
INSTANTIATE_TEST_SUITE_P(
    Forms, StatsReadTest,
    testing::Values(
        ReadCase{"Empty", "{}", 0, 0, 0, 0.0f},
        ReadCase{"NullEvaluation", R"({"PayRentEvaluation":null,"PerfectPayments":null})", 0, 0, 0,
                 0.0f},
        ReadCase{"NamesInOtherCase",
                 R"({"payrentevaluation":{"ACTIONS":[{"type":6,"EVALUATION":2}],"totalscore":2},)"
                 R"("perfectPAYMENTS":4,"totalspendingsineuro":3})",
                 1, 2, 4, 3.0f},
        ReadCase{"AttemptsNotRead",
                 R"({"PayRentEvaluation":{"Actions":[{"Type":6,"Evaluation":1}],)"
                 R"("TotalScore":1,"Attempts":99}})",
                 1, 1, 0, 0.0f},
        // The stored total is taken as it stands, not recomputed from the list.
        ReadCase{"TotalScoreAsStored",
                 R"({"PayRentEvaluation":{"Actions":[{"Type":6,"Evaluation":1}],"TotalScore":9}})",
                 1, 9, 0, 0.0f},
        ReadCase{"UnknownMembersIgnored",
                 R"({"Extra":[1,2],"PayRentEvaluation":{"Foo":"x","Actions":[{"Type":6,)"
                 R"("Evaluation":2,"When":"now"}],"TotalScore":2},"PerfectPayments":1})",
                 1, 2, 1, 0.0f},
        ReadCase{"ActionMembersMissing", R"({"PayRentEvaluation":{"Actions":[{}]}})", 1, 0, 0,
                 0.0f}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(StatsReaderTest, ActionsAreKeptAsWritten) {
    // The stored list is taken over whole; a later AddEvaluation still filters by kind.
    Stats stats = Statistics::StatsFromJsonText(
        R"({"PayWaterEvaluation":{"Actions":[{"Type":4,"Evaluation":2},{"Type":6,"Evaluation":1}],)"
        R"("TotalScore":3}})");
    EXPECT_EQ(stats.PayWaterEvaluation.Actions(),
              (std::vector<Action>{{Type::PAY_WATER, 2}, {Type::PAY_RENT, 1}}));
    // The rent action inside the water list is not moved to the rent evaluation.
    EXPECT_EQ(stats.PayRentEvaluation.Attempts(), 0);
}

// Null is refused for the whole text and for an action in a list, though it is accepted for an
// evaluation or a total. 4294967296 does not fit an int and 1e300 does not fit a float; both must
// raise an error instead of being cut down.
TEST(StatsReaderTest, WrongTypesAreRefused) {
    for (const char* json : {
             R"([])",
             R"(null)",
             R"({"PayRentEvaluation":5})",
             R"({"PayRentEvaluation":{"Actions":{}}})",
             R"({"PayRentEvaluation":{"Actions":[5]}})",
             R"({"PayRentEvaluation":{"Actions":[null]}})",
             R"({"PayRentEvaluation":{"Actions":[{"Type":"PAY_RENT"}]}})",
             R"({"PayRentEvaluation":{"Actions":[{"Evaluation":1.5}]}})",
             R"({"PayRentEvaluation":{"TotalScore":"2"}})",
             R"({"PerfectPayments":4294967296})",
             R"({"PerfectPayments":true})",
             R"({"TotalSpendingsInEuro":"1.0"})",
             R"({"TotalSpendingsInEuro":1e300})",
         }) {
        EXPECT_THROW(Statistics::StatsFromJsonText(json), Engine::Json::ReadError) << json;
    }
}

// The text breaks off where a value is due. Any std::exception satisfies this check, so it does
// not promise a ReadError for malformed text.
TEST(StatsReaderTest, MalformedTextRaisesTheParserError) {
    EXPECT_THROW(Statistics::StatsFromJsonText(R"({"PerfectPayments":)"), std::exception);
}

}  // namespace
