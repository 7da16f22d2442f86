/*
 * Tests reading the grocery goods from JSON, the fallback when the asset cannot be loaded, and the
 * shipped goods themselves. FromJson throws on bad data, whereas LoadFromResources turns a failure
 * into a logged error and an empty library.
 */
#include "payment_events/GroceryLibrary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/TempDir.h"

namespace {

using PaymentEvents::GroceryItem;
using PaymentEvents::GroceryLibrary;
namespace Json = Engine::Json;

// List order has to survive, since the items are checked by index. The unknown member "Other" is
// skipped.
TEST(GroceryLibraryTest, ReadsItemsInOrderWithNamesInAnyCase) {
    const GroceryLibrary library = GroceryLibrary::FromJson(Json::Parse(R"({"items": [
        {"name": "Bread", "ICON": "grocery_bread", "CostInCents": 249},
        {"Name": "Water", "Icon": "grocery_water", "costincents": 65, "Other": true}]})"));
    ASSERT_EQ(library.Items.size(), 2u);
    EXPECT_EQ(library.Items[0], (GroceryItem{"Bread", "grocery_bread", 249}));
    EXPECT_EQ(library.Items[1], (GroceryItem{"Water", "grocery_water", 65}));
}

// Prices are whole cents, so the text "2.49" is refused rather than converted, and -1 is refused
// as negative.
TEST(GroceryLibraryTest, RefusesDamagedData) {
    for (const char* text : {R"({"Items": {}})", R"({"Items": [{"CostInCents": "2.49"}]})",
                             R"({"Items": [{"CostInCents": -1}]})", R"([])"}) {
        EXPECT_THROW(GroceryLibrary::FromJson(Json::Parse(text)), Json::ReadError) << text;
    }
}

TEST(GroceryLibraryTest, AMissingOrMalformedAssetGivesAnEmptyLibraryAndAnError) {
    TestSupport::TempDir temp;
    // The array is left unclosed to make parsing fail; "data/absent" is never written.
    TestSupport::WriteFile(temp / "data/broken.json", "{\"Items\": [");
    Engine::Resources::SetRoot(temp.Path());
    for (const char* path : {"data/absent", "data/broken"}) {
        // A new capture for each path keeps the first error from satisfying the second check.
        Engine::LogCapture log;
        EXPECT_TRUE(GroceryLibrary::LoadFromResources(path).Items.empty());
        EXPECT_TRUE(log.Count(Engine::LogLevel::Error) > 0) << path;
    }
    Engine::Resources::SetRoot(EB_ASSETS_DIR);
}

// The shipped goods: enough for the order's cells, every picture one the art draws, every
// name translated, and prices a player can pay in cash.
TEST(GroceryLibraryTest, TheShippedLibraryIsComplete) {
    Engine::Resources::SetRoot(EB_ASSETS_DIR);
    const GroceryLibrary library = GroceryLibrary::LoadFromResources();
    ASSERT_GE(library.Items.size(), 8u);
    // The dictionary is keyed by the English name, so an item is translated when its name is a
    // member here.
    const Json::Value german =
        Json::Parse(*Engine::Resources::LoadText("Localisation/dictionary_de"));
    std::set<std::string> names;
    for (const GroceryItem& item : library.Items) {
        // With a start position of 0, rfind can match at the very beginning alone, which makes
        // this a prefix check.
        EXPECT_EQ(item.Icon.rfind("grocery_", 0), 0u) << item.Icon;
        EXPECT_GT(item.CostInCents, 0) << item.Name;
        EXPECT_TRUE(german.contains(item.Name)) << item.Name;
        // insert reports false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(item.Name).second) << "twice: " << item.Name;
    }
}

}  // namespace
