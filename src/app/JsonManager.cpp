/*
 * Holds the non-template half of the JSON reader and writer, turning parse and dump exceptions
 * into JsonError so that callers meet one error type.
 */
#include "app/JsonManager.h"

#include <exception>

namespace Corvex::Utils::Detail {

void Fail(std::string_view member, std::string_view expected, const Engine::Json::Value& got) {
    throw JsonError(std::string(member) + ": expected " + std::string(expected) + ", got " +
                    got.type_name());
}

Engine::Json::Value ParseObject(std::string_view jsonContents) {
    Engine::Json::Value value;
    try {
        value = Engine::Json::Parse(jsonContents);
    } catch (const std::exception& e) {
        throw JsonError(std::string("not JSON: ") + e.what());
    }
    // Arrays and bare values are valid JSON but have no keys to match, so [1] is refused here with
    // "got array".
    if (!value.is_object())
        throw JsonError(std::string("JSON must be an object, got ") + value.type_name());
    return value;
}

std::string DumpChecked(const Engine::Json::Value& value) {
    try {
        return Engine::Json::Dump(value);
    } catch (const std::exception& e) {
        // nlohmann refuses text that is not valid UTF-8.
        throw JsonError(e.what());
    }
}

}  // namespace Corvex::Utils::Detail
