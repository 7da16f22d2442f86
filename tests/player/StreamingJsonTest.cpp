// The streaming reader and writer of the save must agree with the tree-based forms on every
// text: the same texts accepted, the same records read, the same text written.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "player/Save.h"
#include "player/Stats.h"

namespace {
using PaymentEvents::Type;

// Turns a refusal into an empty optional, so two readers agree when both refuse a text or both
// produce the same output. The type and message of the exception are dropped and therefore not
// compared.
template <typename Read>
std::optional<std::string> Outcome(Read read) {
    try {
        return read();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Built once and shared, since the save test wraps the same texts in a Stats member. Several
// numbers sit at a limit: 2147483648 is one above the largest int, 18446744073709551615 is the
// largest unsigned 64-bit value, and 16777217 is the first whole number a float cannot hold.
const std::vector<std::string>& StatsTexts() {
    static const std::vector<std::string> texts = {
        "{}",
        "null",
        "[]",
        "5",
        "\"x\"",
        "{\"PerfectPayments\":1} 2",
        "{",
        R"({"PayRentEvaluation":null,"perfectpayments":null,"TotalSpendingsInEuro":null})",
        R"({"payrentevaluation":{"ACTIONS":[{"type":6,"EVALUATION":2}],"totalscore":2},)"
        R"("PayRentEvaluation":{"Actions":"ignored, a later name in other case"}})",
        R"({"PayRentEvaluation":{"Actions":[{"Type":6,"Evaluation":1}],"TotalScore":9,)"
        R"("Attempts":99,"Extra":{"a":[1,{"b":null}],"c":[[[]]]}}})",
        R"({"X":{"PayRentEvaluation":{"Actions":5}},"Y":[{"Actions":[null]}]})",
        R"({"PayRentEvaluation":{"Actions":[{}, {"Type":-5,"Other":[1,2]}, {"Evaluation":null}]}})",
        R"({"PayRentEvaluation":{"Actions":[null]}})",
        R"({"PayRentEvaluation":{"Actions":[[]]}})",
        R"({"PayRentEvaluation":{"Actions":[1]}})",
        R"({"PayRentEvaluation":{"Actions":{}}})",
        R"({"PayRentEvaluation":[]})",
        R"({"PayRentEvaluation":true})",
        R"({"PayRentEvaluation":{"TotalScore":1.0}})",
        R"({"PayRentEvaluation":{"TotalScore":"1"}})",
        R"({"PayRentEvaluation":{"TotalScore":{}}})",
        R"({"PayRentEvaluation":{"Actions":[{"Type":2147483648}]}})",
        R"({"PayRentEvaluation":{"Actions":[{"Type":-2147483648}]}})",
        R"({"PayRentEvaluation":{"Actions":[{"Type":-2147483649}]}})",
        R"({"PerfectPayments":18446744073709551615})",
        R"({"PerfectPayments":18446744073709551616})",
        R"({"TotalSavingsPerMonth":-1,"TotalSpendingsInEuro":16777217})",
        R"({"TotalSpendingsInEuro":18446744073709551615})",
        R"({"TotalSpendingsInEuro":1e39})",
        R"({"TotalSpendingsInEuro":-3.4028234663852886e38})",
        R"({"TotalSpendingsInEuro":0.1,"totalspendingsineuro":"ignored"})",
        R"({"TotalSpendingsInEuro":[]})",
        R"({"TotalSpendingsInEuro":false})",
        R"({"TravelEvaluation":{"Actions":[{"Type":10,"Evaluation":2}],"TotalScore":2},)"
        R"("CountMoneyEvaluation":{"Actions":[{"Type":0,"Evaluation":1}],"TotalScore":1}})",
    };
    return texts;
}

TEST(StreamingJsonTest, StatsReaderAgreesWithTheTreeReader) {
    for (const std::string& text : StatsTexts()) {
        // Both sides are compared as written text, each through its own writer, so a failure here
        // can also come from the writers; WritersAgreeWithTheTree checks those separately.
        // Agreement is all this test asks: which texts must be refused is pinned by the cases in
        // StatsTest.cpp.
        auto streamed =
            Outcome([&] { return Statistics::ToJsonText(Statistics::StatsFromJsonText(text)); });
        auto tree = Outcome([&] {
            return Engine::Json::Dump(
                Statistics::ToJson(Statistics::StatsFromJson(Engine::Json::Parse(text))));
        });
        EXPECT_EQ(streamed, tree) << text;
    }
}

TEST(StreamingJsonTest, SaveReaderAgreesWithTheTreeReader) {
    // Some texts hold a Stats name inside Month, Extra or a list. A streaming reader meets these
    // names in passing and has to tell them from the top-level member, which the tree form gets by
    // lookup.
    std::vector<std::string> texts = {
        "{}",
        "[]",
        "null",
        R"({"Stats":null})",
        R"({"Stats":5})",
        R"({"Stats":[]})",
        R"({"stats":{"PerfectPayments":3},"STATS":{"PerfectPayments":"later, ignored"}})",
        R"({"Month":{"Stats":{"ignored":1}},"CurrentDay":2,"Stats":{"PerfectPayments":1}})",
        R"({"Achievements":["a","b"],"Stats":{"PayWaterEvaluation":{"Actions":[{"Type":4,)"
        R"("Evaluation":2}],"TotalScore":2}},"Extra":{"Stats":[1,2,{"x":null}]}})",
        R"({"Achievements":[{"Stats":1}]})",
        R"({"Stats":{"PerfectPayments":1},"CurrentDay":"x"})",
        R"({"CurrentDay":1,"Stats":{"PerfectPayments":1.5}})",
        R"({"Stats":{"PerfectPayments":1}})",
        R"({"Stats":{"PerfectPayments":1})",
    };
    // The texts are pasted in unparsed, so broken ones break the save as well: "{" becomes
    // {"Stats":{} with the outer brace still open.
    for (const std::string& stats : StatsTexts()) texts.push_back("{\"Stats\":" + stats + "}");
    for (const std::string& text : texts) {
        auto streamed = Outcome([&] { return Save::FromJson(text).ToJson(); });
        auto tree = Outcome([&] {
            return Engine::Json::Dump(Save::FromJsonValue(Engine::Json::Parse(text)).ToJsonValue());
        });
        EXPECT_EQ(streamed, tree) << text;
    }
}

TEST(StreamingJsonTest, WritersAgreeWithTheTree) {
    // The values include the smallest positive float, 1e-45f, the largest, 3.4028235e38f, and
    // 0.1f, which has no exact binary form.
    for (float spent : {0.0f, 0.1f, 17.5f, 1e-45f, 3.4028235e38f, -2.5f, 16777216.0f}) {
        auto stats = std::make_shared<Statistics::Stats>();
        // Kinds run from 0 to 11, one past the last that has an evaluation, and scores from -1 to
        // 2. As 12 is a multiple of 4, each kind keeps getting the same score: kind 0 is given -1
        // five times, at i = 0, 12, 24, 36 and 48.
        for (int i = 0; i < 50; ++i) stats->AddEvaluation(static_cast<Type>(i % 12), i % 4 - 1);
        // The smallest int is spelled as a subtraction because 2147483648 alone does not fit an
        // int before the minus is applied.
        stats->PerfectPayments = -2147483647 - 1;
        stats->TotalSavingsPerMonth = 2147483647;
        stats->TotalSpendingsInEuro = spent;
        EXPECT_EQ(Statistics::ToJsonText(*stats), Engine::Json::Dump(Statistics::ToJson(*stats)));

        Calendar::Month month;
        // Quote, backslash and line break in the day's name all need escaping in JSON. The save
        // below adds a tab, non-ASCII letters and a breakdown string with quotes and line breaks
        // of its own.
        month.Days = {{"Mo\"n\\day\n", 1, Type::NO_EVENT}};
        Save save(month, -3, MonthEconomics(1, 2), "{\n    \"denominations\": []\n}",
                  {"\u00e9\u20ac", "tab\there"}, stats);
        EXPECT_EQ(save.ToJson(), Engine::Json::Dump(save.ToJsonValue()));
    }
    // A default save covers the writer when no month, achievements or Stats were handed in.
    Save empty;
    EXPECT_EQ(empty.ToJson(), Engine::Json::Dump(empty.ToJsonValue()));
}

}  // namespace
