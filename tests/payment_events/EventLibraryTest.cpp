/*
 * Tests the library of payment events from look-up by type, through reading its JSON, to loading
 * it from the resources and the content of the shipped asset. Look-up tests fill the two lists by
 * hand, and JSON tests feed parsed text to FromJson. Loading tests redirect the global resource
 * root to a temporary folder and capture the log, because LoadFromResources reports failure by
 * logging and returning an empty library, whereas FromJson throws.
 */
#include "payment_events/EventLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/TempDir.h"

namespace PaymentEvents {
namespace {
namespace Json = Engine::Json;
using Engine::LogLevel;
using Valdrin::General::PanelTag;

// Sets just the type and name; the name is what tells apart entries of the same type in the
// look-up tests.
PaymentEvent Named(Type type, std::string name) {
    PaymentEvent e;
    e.Type = type;
    e.Name = std::move(name);
    return e;
}

// ---- look-up ----

TEST(EventLibraryTest, ObligatoryListWinsAndEarlierEntryWins) {
    // PAY_RENT appears once in the optional list and twice in the obligatory one, so a single
    // look-up checks both rules. The obligatory list is searched first although it is filled
    // second here, and within it "obligatory rent" beats "later rent".
    Event_Library library;
    library.OptionalEvents = {Named(Type::PAY_RENT, "optional rent"),
                              Named(Type::DINNER_EVENT, "first dinner"),
                              Named(Type::DINNER_EVENT, "second dinner")};
    library.ObligatoryEvents = {Named(Type::PAY_WATER, "water"),
                                Named(Type::PAY_RENT, "obligatory rent"),
                                Named(Type::PAY_RENT, "later rent")};
    EXPECT_EQ(library.GetEventByType(Type::PAY_RENT).Name, "obligatory rent");
    EXPECT_EQ(library.GetEventByType(Type::DINNER_EVENT).Name, "first dinner");
    EXPECT_EQ(library.GetEventByType(Type::PAY_WATER).Name, "water");
}

// A failed look-up returns a complete placeholder record instead of throwing, so callers recognise
// it by the type NO_EVENT.
TEST(EventLibraryTest, UnknownKindGivesTheNotFoundRecord) {
    Event_Library library;
    library.ObligatoryEvents = {Named(Type::PAY_WATER, "water")};
    // Covers a real type absent from the lists, the NO_EVENT marker itself, and 99, a number cast
    // to the enum that names no event.
    for (Type kind : {Type::TRAVEL_EVENT, Type::NO_EVENT, static_cast<Type>(99)}) {
        PaymentEvent e = library.GetEventByType(kind);
        EXPECT_EQ(e.Type, Type::NO_EVENT);
        EXPECT_EQ(e.Name, "No Event Found");
        EXPECT_EQ(e.Description, "No matching event type found.");
        EXPECT_EQ(e.AverageCostInCents, 0);
        EXPECT_FALSE(e.IsCostRandomized);
        EXPECT_FALSE(e.IsEventOptional);
        EXPECT_EQ(e.panelTag, PanelTag::PAY_MINIGAME);
        EXPECT_EQ(e.IconColor, (Color{0, 0, 0, 0}));
        EXPECT_TRUE(e.ScreenTitle.empty() && e.CalendarIcon.empty() && e.BackgroundImage.empty() &&
                    e.DetailsBackgroundSprite.empty() && e.DropboxSprite.empty());
        // Comparing whole records also covers a field added to PaymentEvent later, which the
        // checks above would not mention.
        EXPECT_EQ(e, Event_Library::NotFoundEvent());
    }
}

// Changing the returned event must leave the library as it was, so callers may edit their result
// freely.
TEST(EventLibraryTest, LookUpReturnsACopy) {
    Event_Library library;
    library.ObligatoryEvents = {Named(Type::PAY_WATER, "water")};
    PaymentEvent e = library.GetEventByType(Type::PAY_WATER);
    e.Name = "changed";
    EXPECT_EQ(library.GetEventByType(Type::PAY_WATER).Name, "water");
}

// ---- JSON form ----

TEST(EventLibraryJsonTest, ReadsEveryFieldByNameOrNumber) {
    // Member names are matched in any letter case ("obligatoryevents", "PANELTAG") and unknown
    // members are skipped. The first event gives its enums as names, the second as numbers: type 7
    // is read as DINNER_EVENT and panelTag 4 as PAY_OPTIONAL_EVENT_MINIGAME.
    Event_Library library = Event_Library::FromJson(Json::Parse(R"({
        "obligatoryevents": [{
            "Type": "PAY_RENT", "ScreenTitle": "Pay your bills", "Name": "Rent",
            "Description": "Due.", "BackgroundImage": "bg", "DetailsBackgroundSprite": "details",
            "CalendarIcon": "icon_rent", "IconColor": {"r": 1, "g": 0.5, "b": 0.25, "a": 1.0},
            "DropboxSprite": "tray", "AverageCostInCents": 40000, "IsCostRandomized": false,
            "IsEventOptional": false, "panelTag": "PAY_BILLS_MINIGAME", "Unknown": 1 }],
        "OptionalEvents": [{ "type": 7, "PANELTAG": 4, "isEventOptional": true }],
        "Comment": "ignored" })"));
    // ASSERT rather than EXPECT, because indexing an empty vector on the next step would be
    // undefined behaviour.
    ASSERT_EQ(library.ObligatoryEvents.size(), 1u);
    const PaymentEvent& rent = library.ObligatoryEvents[0];
    EXPECT_EQ(rent.Type, Type::PAY_RENT);
    EXPECT_EQ(rent.ScreenTitle, "Pay your bills");
    EXPECT_EQ(rent.Name, "Rent");
    EXPECT_EQ(rent.Description, "Due.");
    EXPECT_EQ(rent.BackgroundImage, "bg");
    EXPECT_EQ(rent.DetailsBackgroundSprite, "details");
    EXPECT_EQ(rent.CalendarIcon, "icon_rent");
    // The JSON gives r as the integer 1, so a colour channel accepts whole numbers as well as
    // fractions. The values 0.5 and 0.25 are exact in binary, which allows a plain equality check.
    EXPECT_EQ(rent.IconColor, (Color{1.0f, 0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(rent.DropboxSprite, "tray");
    EXPECT_EQ(rent.AverageCostInCents, 40000);
    EXPECT_EQ(rent.panelTag, PanelTag::PAY_BILLS_MINIGAME);
    ASSERT_EQ(library.OptionalEvents.size(), 1u);
    const PaymentEvent& dinner = library.OptionalEvents[0];
    EXPECT_EQ(dinner.Type, Type::DINNER_EVENT);
    EXPECT_EQ(dinner.panelTag, PanelTag::PAY_OPTIONAL_EVENT_MINIGAME);
    EXPECT_TRUE(dinner.IsEventOptional);
    // Members left out of the JSON keep their defaults instead of causing an error.
    EXPECT_EQ(dinner.Name, "");
    EXPECT_EQ(dinner.IconColor, Color{});
}

// One list is null and the other absent; both must read as empty, unlike a list of the wrong type,
// which is refused.
TEST(EventLibraryJsonTest, MissingListsAreEmpty) {
    Event_Library library = Event_Library::FromJson(Json::Parse(R"({"OptionalEvents": null})"));
    EXPECT_TRUE(library.ObligatoryEvents.empty());
    EXPECT_TRUE(library.OptionalEvents.empty());
}

// Takes the JSON text as its parameter, so a bad input is reported as a test of its own.
class EventLibraryJsonErrorTest : public ::testing::TestWithParam<const char*> {};

// The texts are valid JSON, so Parse succeeds and the ReadError has to come from FromJson.
TEST_P(EventLibraryJsonErrorTest, RefusesWrongTypesAndValuesOutOfRange) {
    EXPECT_THROW(Event_Library::FromJson(Json::Parse(GetParam())), Json::ReadError) << GetParam();
}

// Member names ignore case but enum names do not, so "pay_rent" is refused. Numbers for enums must
// be integers inside the range: 12, -1 and even 3.0 fail. A negative cost is refused, and so is a
// colour channel outside 0 to 1, such as 1.5 or -0.1. A flag must be a JSON boolean, not the
// number 1.
INSTANTIATE_TEST_SUITE_P(Members, EventLibraryJsonErrorTest,
                         ::testing::Values("[]", R"({"ObligatoryEvents": {}})",
                                           R"({"ObligatoryEvents": [3]})",
                                           R"({"OptionalEvents": [{"Type": "PAY_NOTHING"}]})",
                                           R"({"OptionalEvents": [{"Type": "pay_rent"}]})",
                                           R"({"OptionalEvents": [{"Type": 12}]})",
                                           R"({"OptionalEvents": [{"Type": -1}]})",
                                           R"({"OptionalEvents": [{"Type": 3.0}]})",
                                           R"({"OptionalEvents": [{"panelTag": 7}]})",
                                           R"({"OptionalEvents": [{"panelTag": "MAIN_MENU"}]})",
                                           R"({"OptionalEvents": [{"Name": 5}]})",
                                           R"({"OptionalEvents": [{"AverageCostInCents": "45"}]})",
                                           R"({"OptionalEvents": [{"AverageCostInCents": -100}]})",
                                           R"({"OptionalEvents": [{"IsCostRandomized": 1}]})",
                                           R"({"OptionalEvents": [{"IconColor": [1, 1, 1, 1]}]})",
                                           R"({"OptionalEvents": [{"IconColor": {"r": 1.5}}]})",
                                           R"({"OptionalEvents": [{"IconColor": {"a": -0.1}}]})"));

// ---- loading from the resources ----

class EventLibraryLoadTest : public ::testing::Test {
protected:
    // The root is global, so it goes back to the real assets before the temporary folder is
    // removed with the fixture.
    void TearDown() override { Engine::Resources::SetRoot(EB_ASSETS_DIR); }
    TestSupport::TempDir root;
};

// The root is an empty folder, so the asset cannot be found. The exact message is checked because
// the log is the sole sign that sets this apart from a library that is really empty.
TEST_F(EventLibraryLoadTest, MissingAssetLogsAndGivesAnEmptyLibrary) {
    Engine::Resources::SetRoot(root.Path());
    Engine::LogCapture log;
    Event_Library library = Event_Library::LoadFromResources();
    EXPECT_TRUE(library.ObligatoryEvents.empty());
    EXPECT_TRUE(library.OptionalEvents.empty());
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        "Can't load the event library data/event_library from resources."));
}

TEST_F(EventLibraryLoadTest, MalformedAssetLogsAndGivesAnEmptyLibrary) {
    // The first text fails in the parser. The second parses and has a good obligatory event, but
    // type 99 is out of range; the good event must be discarded too, so no half-filled library
    // gets out.
    for (const char* text :
         {"{ not json",
          R"({"ObligatoryEvents": [{"Type": 3}], "OptionalEvents": [{"Type": 99}]})"}) {
        TestSupport::WriteFile(root / "data/event_library.json", text);
        // Set again after the file is written, on both rounds, so that the load which follows sees
        // the new text.
        Engine::Resources::SetRoot(root.Path());
        Engine::LogCapture log;
        Event_Library library = Event_Library::LoadFromResources();
        EXPECT_TRUE(library.ObligatoryEvents.empty()) << text;
        EXPECT_TRUE(library.OptionalEvents.empty()) << text;
        // Matches the start of the message, since what follows the colon depends on the error
        // raised.
        EXPECT_TRUE(log.HasContaining(LogLevel::Error,
                                      "The event library data/event_library is malformed: "))
            << text;
    }
}

// ---- the library the game ships ----

TEST(ShippedEventLibraryTest, HoldsTheFourBillsAndTheFourOptionalEvents) {
    // Sets the root itself instead of relying on what an earlier test left behind.
    Engine::Resources::SetRoot(EB_ASSETS_DIR);
    Engine::LogCapture log;
    Event_Library library = Event_Library::LoadFromResources();
    // A failed load would also return a library, so the absence of errors is checked first. The
    // two size checks then guard the indexing in the loop below.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    ASSERT_EQ(library.ObligatoryEvents.size(), 4u);
    ASSERT_EQ(library.OptionalEvents.size(), 4u);

    struct Expected {
        Type type;
        bool randomized;
    };
    // The order matters as well as the content: entry i of the asset is compared with entry i
    // here, so reordering the asset fails this test.
    const std::vector<Expected> bills = {{Type::PAY_ELECTRICITY, true},
                                         {Type::PAY_WATER, true},
                                         {Type::PAY_INTERNET, false},
                                         {Type::PAY_RENT, false}};
    const std::vector<Expected> optional = {{Type::DINNER_EVENT, true},
                                            {Type::FOOD_ORDER_EVENT, true},
                                            {Type::SHOPPING_EVENT, false},
                                            {Type::TRAVEL_EVENT, true}};
    // Handles bill i and optional event i together, which works because both lists were just found
    // to hold four entries.
    for (size_t i = 0; i < 4; ++i) {
        const PaymentEvent& bill = library.ObligatoryEvents[i];
        EXPECT_EQ(bill.Type, bills[i].type);
        EXPECT_EQ(bill.IsCostRandomized, bills[i].randomized) << TypeName(bill.Type);
        EXPECT_FALSE(bill.IsEventOptional);
        EXPECT_EQ(bill.panelTag, PanelTag::PAY_BILLS_MINIGAME);
        const PaymentEvent& extra = library.OptionalEvents[i];
        EXPECT_EQ(extra.Type, optional[i].type);
        EXPECT_EQ(extra.IsCostRandomized, optional[i].randomized) << TypeName(extra.Type);
        EXPECT_TRUE(extra.IsEventOptional);
        EXPECT_EQ(extra.panelTag, PanelTag::PAY_OPTIONAL_EVENT_MINIGAME);
    }
    // Walks both lists by pointer, avoiding a copy, and checks what they have in common. The two
    // background names are not required here.
    for (const auto* list : {&library.ObligatoryEvents, &library.OptionalEvents}) {
        for (const PaymentEvent& e : *list) {
            EXPECT_FALSE(e.ScreenTitle.empty() || e.Name.empty() || e.Description.empty())
                << TypeName(e.Type);
            EXPECT_FALSE(e.CalendarIcon.empty()) << TypeName(e.Type);
            EXPECT_GT(e.AverageCostInCents, 0) << TypeName(e.Type);
            // An icon with lower alpha would be drawn partly transparent. 1.0 is exact in a float,
            // so equality is reliable.
            EXPECT_EQ(e.IconColor.a, 1.0f) << TypeName(e.Type);
        }
    }
}

// The fewest optional events a month holds is seven, taken in list order from the start.
TEST(ShippedEventLibraryTest, AMonthWithAllOptionalEventsTakenCostsMoreThanTheSalary) {
    // Compares the averages with a salary of 80000 cents, that is 800.00.
    Engine::Resources::SetRoot(EB_ASSETS_DIR);
    Event_Library library = Event_Library::LoadFromResources();
    // Guards the modulo below, which would divide by zero on an empty list.
    ASSERT_FALSE(library.OptionalEvents.empty());
    long long bills = 0;
    for (const PaymentEvent& e : library.ObligatoryEvents) bills += e.AverageCostInCents;
    // The bills have to stay under the limit and the optional events push the sum over it, so
    // editing a price in the asset can break either side.
    EXPECT_LT(bills, 80000) << "the bills alone must leave room in the salary";
    long long optional = 0;
    // Wraps round the list: with four entries the indexes run 0, 1, 2, 3, 0, 1, 2, so the first
    // three events are counted twice and the fourth once.
    for (size_t i = 0; i < 7; ++i) {
        optional += library.OptionalEvents[i % library.OptionalEvents.size()].AverageCostInCents;
    }
    EXPECT_GT(bills + optional, 80000);
}

}  // namespace
}  // namespace PaymentEvents
