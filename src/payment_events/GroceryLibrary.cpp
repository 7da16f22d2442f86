/*
 * Turns the authored JSON text of the goods into a list of items. The text is fetched and parsed
 * first, then the array is walked and each element is built and checked on its own. Errors travel
 * up as exceptions and stop at LoadFromResources, which logs them.
 */
#include "payment_events/GroceryLibrary.h"

#include <fmt/format.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace PaymentEvents {
namespace Json = Engine::Json;

namespace {

GroceryItem ItemFromJson(const Json::Value& value) {
    Json::AsObject(value, "grocery item");
    GroceryItem item;
    item.Name = Json::ReadString(value, "Name");
    item.Icon = Json::ReadString(value, "Icon");
    item.CostInCents = Json::ReadInt32(value, "CostInCents");
    // A negative price would make the order's total (and so a payment's cost) negative.
    if (item.CostInCents < 0) {
        throw Json::ReadError(fmt::format("CostInCents: {0} is negative", item.CostInCents));
    }
    return item;
}

}  // namespace

GroceryLibrary GroceryLibrary::FromJson(const Json::Value& value) {
    Json::AsObject(value, "grocery library");
    GroceryLibrary library;
    const Json::Value* items = Json::Find(value, "Items");
    // An absent or null list counts as an empty library, not as an error.
    if (!items || items->is_null())
        return library;
    for (const Json::Value& element : Json::AsArray(*items, "Items")) {
        library.Items.push_back(ItemFromJson(element));
    }
    return library;
}

GroceryLibrary GroceryLibrary::LoadFromResources(std::string_view path) {
    std::optional<std::string> text = Engine::Resources::LoadText(path);
    if (!text) {
        Engine::LogError(fmt::format("Can't load the grocery library {0} from resources.", path));
        return {};
    }
    try {
        // One bad item loses the whole library: the exception leaves FromJson before its partly
        // filled list is returned, so the caller gets all items or none.
        return FromJson(Json::Parse(*text));
    } catch (const std::exception& error) {
        Engine::LogError(
            fmt::format("The grocery library {0} could not be read: {1}", path, error.what()));
        return {};
    }
}

}  // namespace PaymentEvents
