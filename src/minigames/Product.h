#pragma once
// The products of the change and the pay minigames: a picture, a name (a dictionary key), a
// price and the payments a customer may hand over for it. The list is asset data,
// "data/product_list.json".
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "money/MoneyBreakdown.h"

namespace Valdrin::General {

struct Product {
    std::string Image;  // sprite id
    std::string Title;  // dictionary key of the name
    float Cost = 0.0f;  // euros
    std::vector<Money::MoneyBreakdown> ChangeMinigameMoneyBreakdown;
};

struct ProductList {
    static constexpr std::string_view RESOURCE_PATH = "data/product_list";

    std::vector<Product> Products;

    // {"Products":[{"Image":..,"Title":..,"Cost":3.45,"ChangeMinigameMoneyBreakdown":[[500],
    // [200,200]]}]}: each payment lists the values in cents of the notes and coins handed
    // over. Raises Engine::Json::ReadError (a std::exception) on a malformed list: a value
    // that is no euro note or coin, a negative price or one that is no multiple of five cents, a
    // product without a payment, or a payment that does not exceed the price (the change would not
    // be positive).
    static ProductList FromJson(const Engine::Json::Value& value);
    // The list from the resources; empty, with the reason logged, when it cannot be read.
    static ProductList LoadFromResources(std::string_view path = RESOURCE_PATH);
};

}  // namespace Valdrin::General
