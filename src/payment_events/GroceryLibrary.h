#pragma once
// The goods of the laptop's grocery order: one record per item cell, in cell order. Authored
// data, loaded from the text asset "data/grocery_library".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace PaymentEvents {

// One item of the order. A value record.
struct GroceryItem {
    // Dictionary key (the English name), shown through the localisation look-up.
    std::string Name;
    // Art id of the picture ("grocery_bread").
    std::string Icon;
    // Unit price in euro cents.
    std::int32_t CostInCents = 0;

    bool operator==(const GroceryItem&) const = default;
};

class GroceryLibrary {
public:
    static constexpr std::string_view RESOURCE_PATH = "data/grocery_library";

    // Cell i of the order shows Items[i].
    std::vector<GroceryItem> Items;

    // The library from the text asset at `path`. A missing or malformed asset is logged as an
    // error and gives an empty library: the order then shows no goods, the game goes on.
    static GroceryLibrary LoadFromResources(std::string_view path = RESOURCE_PATH);

    // The library from its JSON form {"Items": [{"Name", "Icon", "CostInCents"}, ...]}
    // (member names in any case; missing members keep their defaults). A wrong type or a
    // negative price raises Engine::Json::ReadError.
    static GroceryLibrary FromJson(const Engine::Json::Value& value);
};

}  // namespace PaymentEvents
