/*
 * Turns the JSON product list into checked Product records. LoadFromResources loads the text and
 * passes the parsed value to FromJson, which builds each product with ProductFromJson and each of
 * its payments with PaymentFromJson. A broken rule at any depth raises, so one bad product rejects
 * the whole list. LoadFromResources logs that error and returns an empty list, while a direct
 * caller of FromJson gets the exception.
 */
#include <fmt/format.h>

#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "minigames/Product.h"
#include "money/EuroDenominations.h"

namespace Valdrin::General {
namespace Json = Engine::Json;

namespace {

// Each array element is a single piece, so [200,200] becomes one entry with a count of 2 and a
// total of 400 cents.
Money::MoneyBreakdown PaymentFromJson(const Json::Value& value) {
    Money::MoneyBreakdown payment(0);
    for (const Json::Value& element : Json::AsArray(value, "payment")) {
        const std::int32_t cents = Json::AsInt32(element, "payment piece");
        const Money::MoneyDenomination* found = nullptr;
        // The search runs over All() and not Common(), so a €100 note or a 1¢ coin is accepted in
        // a payment too.
        for (const auto& denomination : Money::EuroDenominations::All()) {
            if (denomination.ValueInCents() == cents)
                found = &denomination;
        }
        if (found == nullptr)
            throw Json::ReadError(fmt::format("{0} cents is no euro note or coin", cents));
        payment.AddDenomination(*found, 1);
    }
    return payment;
}

Product ProductFromJson(const Json::Value& value) {
    Json::AsObject(value, "product");
    Product product;
    product.Image = Json::ReadString(value, "Image");
    product.Title = Json::ReadString(value, "Title");
    product.Cost = Json::ReadFloat(value, "Cost");
    // Written as a negated >= so that NaN, for which every ordered comparison is false, is refused
    // as well. A price of zero passes.
    if (!(product.Cost >= 0.0f))
        throw Json::ReadError(fmt::format("{0}: the price is negative", product.Title));
    // Rounded before the cast, because the float product can land just beside the whole number of
    // cents and a bare cast would drop the fraction. 3.45 gives 345.
    const std::int32_t costInCents =
        static_cast<std::int32_t>(std::nearbyint(static_cast<double>(product.Cost * 100.0f)));
    // A missing key is not an error here; it leaves the list empty and the check for an empty list
    // below raises.
    if (const Json::Value* payments = Json::Find(value, "ChangeMinigameMoneyBreakdown")) {
        for (const Json::Value& element : Json::AsArray(*payments, "ChangeMinigameMoneyBreakdown"))
            product.ChangeMinigameMoneyBreakdown.push_back(PaymentFromJson(element));
    }
    // The change is worked out in steps of five cents: any other price would make the right
    // answer a rounded, wrong one.
    if (costInCents % 5 != 0)
        throw Json::ReadError(
            fmt::format("{0}: the price is not a multiple of five cents", product.Title));
    if (product.ChangeMinigameMoneyBreakdown.empty())
        throw Json::ReadError(fmt::format("{0}: no customer payment", product.Title));
    // With a price of 345 a payment of 400 passes and leaves 55, while one of exactly 345 is
    // refused. An empty payment totals 0 and so is refused at any price.
    for (const auto& payment : product.ChangeMinigameMoneyBreakdown) {
        if (payment.TotalValueInCents() <= costInCents)
            throw Json::ReadError(fmt::format("{0}: a payment of {1} cents leaves no change",
                                              product.Title, payment.TotalValueInCents()));
    }
    return product;
}

}  // namespace

ProductList ProductList::FromJson(const Json::Value& value) {
    Json::AsObject(value, "product list");
    ProductList list;
    const Json::Value* products = Json::Find(value, "Products");
    // A missing or null "Products" counts as an empty list, not as an error.
    if (products == nullptr || products->is_null())
        return list;
    for (const Json::Value& element : Json::AsArray(*products, "Products"))
        list.Products.push_back(ProductFromJson(element));
    return list;
}

ProductList ProductList::LoadFromResources(std::string_view path) {
    std::optional<std::string> text = Engine::Resources::LoadText(path);
    if (!text) {
        Engine::LogError(fmt::format("Can't load the product list {0} from resources.", path));
        return {};
    }
    try {
        return FromJson(Json::Parse(*text));
    } catch (const std::exception& error) {
        Engine::LogError(
            fmt::format("The product list {0} could not be read: {1}", path, error.what()));
        return {};
    }
}

}  // namespace Valdrin::General
