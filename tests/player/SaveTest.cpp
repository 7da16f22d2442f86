/*
 * Pins down the JSON form of a save: the exact text it is written as, and how reading treats names
 * in other case, missing members, unknown members and wrong types. Written saves are compared with
 * complete expected strings, so a change to member order or spacing fails here. Reading starts
 * from handwritten texts that show what is tolerated and what throws. The cash is JSON text stored
 * inside a string, so it is escaped once more when written and read in a step of its own. The last
 * test covers account bodies, which carry a whole save as text in the same way.
 */
#include "player/Save.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "money/EuroDenominations.h"
#include "money/MoneyBreakdownExtensions.h"
#include "player/PlayerAccount.h"

namespace {
using PaymentEvents::Type;

// A small month for the exact text checks. Day 2 has no event as LastDay but has the rent in Days,
// which shows that the two are written independently.
Calendar::Month TwoDayMonth() {
    Calendar::Month month;
    month.FirstDay = {"Monday", 1, Type::NO_EVENT};
    month.LastDay = {"Tuesday", 2, Type::NO_EVENT};
    month.Days = {{"Monday", 1, Type::NO_EVENT}, {"Tuesday", 2, Type::PAY_RENT}};
    month.MonthCount = 4;
    return month;
}

// Month, month sums and statistics have an absent state and are written as null; the cash text,
// lists and history are written empty. No member is left out.
TEST(SaveJsonTest, EmptySaveWritesNullsZeroAndEmpties) {
    EXPECT_EQ(Save().ToJson(),
              R"({"Month":null,"CurrentDay":0,"MonthEconomics":null,)"
              R"("SerializableMoneyBreakdown":"","Achievements":[],"Stats":null,)"
              R"("History":{"Months":[],"Achievements":[]}})");
}

TEST(SaveJsonTest, FullSaveWritesCompactInMemberOrder) {
    Money::MoneyBreakdown cash(0);
    cash.AddDenomination(Money::EuroDenominations::All().at(4), 2);  // €20
    auto stats = std::make_shared<Statistics::Stats>();
    // The cash goes in as text that is already JSON and, unlike the save around it, is indented.
    Save save(TwoDayMonth(), 1, MonthEconomics(1750, 1250),
              Money::MoneyBreakdownExtensions::ToJson(cash), {"Saver", "Payer"}, stats);
    // Event types are written as numbers: 11 for NO_EVENT and 6 for PAY_RENT. In these raw strings
    // \n and \" are two characters each, which is how the line breaks and quotes of the inner cash
    // text look once escaped inside the outer JSON.
    std::string expected =
        R"({"Month":{"FirstDay":{"Name":"Monday","DayOfTheMonth":1,"PaymentEventType":11},)"
        R"("LastDay":{"Name":"Tuesday","DayOfTheMonth":2,"PaymentEventType":11},)"
        R"("Days":[{"Name":"Monday","DayOfTheMonth":1,"PaymentEventType":11},)"
        R"({"Name":"Tuesday","DayOfTheMonth":2,"PaymentEventType":6}],"MonthCount":4},)"
        R"("CurrentDay":1,"MonthEconomics":{"AmountSpent":1750,"OptionalSpending":1250},)"
        R"("SerializableMoneyBreakdown":"{\n    \"denominations\": [\n        {\n)"
        R"(            \"valueInCents\": 2000,\n            \"count\": 2\n        }\n    ]\n}",)"
        R"("Achievements":["Saver","Payer"],"Stats":)" +
        Statistics::ToJsonText(*stats) + R"(,"History":{"Months":[],"Achievements":[]}})";
    EXPECT_EQ(save.ToJson(), expected);
}

TEST(SaveJsonTest, TheHistoryTravelsAndOlderSavesWithoutItStillRead) {
    Save save;
    // One month below its salary and one above it, to cover both outcomes of SavedInCents further
    // down.
    save.History.Months = {{1, 80000, 71234, 20000}, {2, 80000, 85000, 30000}};
    save.History.Achievements = {{"Saver", "2026-12-24"}};
    const std::string text = save.ToJson();
    EXPECT_NE(text.find(R"("History":{"Months":[{"MonthCount":1,"Salary":80000,)"
                        R"("AmountSpent":71234,"OptionalSpending":20000},)"),
              std::string::npos)
        << text;
    // The history has to survive both ways of reading, from text and from an already parsed value.
    EXPECT_EQ(Save::FromJson(text).History, save.History);
    EXPECT_EQ(Save::FromJsonValue(save.ToJsonValue()).History, save.History);
    // 80000 - 71234 = 8766 cents; the optional part is already contained in the amount spent.
    EXPECT_EQ(save.History.Months[0].SavedInCents(), 8766);
    EXPECT_EQ(save.History.Months[1].SavedInCents(), 0);  // overspent saves nothing

    // History is optional when reading, and its absence gives empty lists.
    const Save old = Save::FromJson(R"({"CurrentDay":3,"Achievements":["a"],"Stats":null})");
    EXPECT_EQ(old.CurrentDay, 3);
    EXPECT_TRUE(old.History.Months.empty());
    EXPECT_TRUE(old.History.Achievements.empty());
    // An absent history is accepted, but one that is present must have the right types, even deep
    // inside a month record.
    EXPECT_THROW((void)Save::FromJson(R"({"History":{"Months":[{"Salary":"x"}]}})"),
                 Engine::Json::ReadError);
}

// Version and Extra are unknown members and are skipped, whatever they contain. Members missing
// inside a known object, such as FirstDay here, are no error either.
TEST(SaveJsonTest, ReadsNamesInAnyCaseAndIgnoresOthers) {
    Save save = Save::FromJson(
        R"({"month":{"monthcount":2,"DAYS":[{"name":"Friday","dayofthemonth":1,)"
        R"("paymenteventtype":7}]},"CURRENTDAY":5,"monthEconomics":{"amountspent":10,)"
        R"("OPTIONALSPENDING":4},"serializablemoneybreakdown":"{\"DENOMINATIONS\":[{)"
        R"(\"valueincents\":100,\"COUNT\":3}]}","ACHIEVEMENTS":["a"],)"
        R"("stats":{"perfectpayments":6},"Version":3,"Extra":{"x":[1]}})");
    // Stops the test before the optional is dereferenced, which would be undefined behaviour if it
    // were empty.
    ASSERT_TRUE(save.Month.has_value());
    EXPECT_EQ(save.Month->MonthCount, 2);
    ASSERT_EQ(save.Month->Days.size(), 1u);
    EXPECT_EQ(save.Month->Days[0], (Calendar::Day{"Friday", 1, Type::DINNER_EVENT}));
    EXPECT_EQ(save.CurrentDay, 5);
    EXPECT_EQ(save.MonthEconomics, MonthEconomics(10, 4));
    // The inner cash text also ignores the case of its names; three coins of 100 cents make 300.
    EXPECT_EQ(Money::MoneyBreakdownExtensions::FromJson(save.SerializableMoneyBreakdown)
                  .TotalValueInCents(),
              300);
    EXPECT_EQ(save.Achievements, std::vector<std::string>{"a"});
    ASSERT_NE(save.Stats, nullptr);
    EXPECT_EQ(save.Stats->PerfectPayments, 6);
}

// A member set to null reads the same as one that is missing, so both texts must give an empty
// save.
TEST(SaveJsonTest, MissingAndNullMembersKeepEmptyValues) {
    for (const char* json :
         {"{}", R"({"Month":null,"CurrentDay":null,"MonthEconomics":null,)"
                R"("SerializableMoneyBreakdown":null,"Achievements":null,"Stats":null})"}) {
        Save save = Save::FromJson(json);
        EXPECT_FALSE(save.Month.has_value());
        EXPECT_EQ(save.CurrentDay, 0);
        EXPECT_FALSE(save.MonthEconomics.has_value());
        EXPECT_EQ(save.SerializableMoneyBreakdown, "");
        EXPECT_TRUE(save.Achievements.empty());
        // Reading leaves absent statistics as null and creates no object, so users of a save have
        // to expect that.
        EXPECT_EQ(save.Stats, nullptr);
    }
}

TEST(SaveJsonTest, WrongMemberTypesAreRefused) {
    // Numbers must be whole and fit the member: 2.5 and 99999999999, which exceeds 32 bits, are
    // both refused. Null is allowed in place of the achievement list but not as an entry in it.
    for (const char* json : {
             "[]",
             "null",
             "\"save\"",
             R"({"Month":5})",
             R"({"Month":{"Days":{}}})",
             R"({"Month":{"MonthCount":"4"}})",
             R"({"CurrentDay":"3"})",
             R"({"CurrentDay":2.5})",
             R"({"CurrentDay":99999999999})",
             R"({"MonthEconomics":[]})",
             R"({"MonthEconomics":{"AmountSpent":true}})",
             R"({"SerializableMoneyBreakdown":{}})",
             R"({"SerializableMoneyBreakdown":7})",
             R"({"Achievements":"First"})",
             R"({"Achievements":[1]})",
             R"({"Achievements":[null]})",
             R"({"Stats":[]})",
             R"({"Stats":{"PayRentEvaluation":{"Actions":[{"Type":"x"}]}}})",
             // A cash text that does not read as a breakdown would fail only when restored.
             R"({"SerializableMoneyBreakdown":"not json"})",
             R"({"SerializableMoneyBreakdown":"{\"denominations\":{}}"})",
         }) {
        // Only std::exception is required, not one exact type. The streamed text tells which case
        // failed.
        EXPECT_THROW(Save::FromJson(json), std::exception) << json;
    }
}

TEST(SaveJsonTest, RoundTripThroughText) {
    auto stats = std::make_shared<Statistics::Stats>();
    stats->AddEvaluation(Type::PAY_RENT, 2);
    // 0.3 has no exact binary form, so this checks that the written digits lead back to the same
    // float.
    stats->TotalSpendingsInEuro = 0.3f;
    Save save(TwoDayMonth(), 1, MonthEconomics(5, 0), "", {}, stats);
    Save back = Save::FromJson(save.ToJson());
    EXPECT_EQ(back.Month, save.Month);
    EXPECT_EQ(back.MonthEconomics, save.MonthEconomics);
    // Comparing the texts also covers the statistics, which the save holds only through a pointer.
    EXPECT_EQ(back.ToJson(), save.ToJson());
}

TEST(PlayerAccountTest, ReadsAccountBodiesWithoutRegardToCase) {
    auto info = PlayerAccountInfoFromJson(Engine::Json::Parse(
        R"({"ID":7,"firstname":"Ana","LastName":"Berg","Identifier":"abc","other":1})"));
    EXPECT_EQ(info, (PlayerAccountInfo{7, "Ana", "Berg", "abc"}));
    // The save member is a string with JSON inside. The account reader hands it on as text, and
    // Save::FromJson reads it in a second step.
    auto account = PlayerAccountFromJson(
        Engine::Json::Parse(R"({"id":7,"identifier":"abc","save":"{\"CurrentDay\":3}"})"));
    EXPECT_EQ(account.identifier, "abc");
    EXPECT_EQ(Save::FromJson(account.save).CurrentDay, 3);
    // A null save gives an empty text, the same value as an account without one.
    EXPECT_EQ(PlayerAccountFromJson(Engine::Json::Parse(R"({"id":1,"save":null})")).save, "");
    // Only the names are read leniently; a number given as a string is still refused.
    EXPECT_THROW(PlayerAccountFromJson(Engine::Json::Parse(R"({"id":"7"})")),
                 Engine::Json::ReadError);
    EXPECT_EQ(PlayerAccountFromJson(ToJson(PlayerAccount{3, "A", "B", "c", "s"})),
              (PlayerAccount{3, "A", "B", "c", "s"}));
}

}  // namespace
