#pragma once
// Reads JSON text into a record and writes a record as JSON, matching members by their exact
// names (case included). The backend client reads the server's error bodies with it, so a key
// that differs from a member name only in case stays unread, as the server's contract says.
//
// A record describes its members once, as name and pointer to member:
//
//     struct OAuthError {
//         std::string Error;
//         std::string Description;
//         static constexpr auto JsonMembers() {
//             return std::make_tuple(Corvex::Utils::JsonMember("Error", &OAuthError::Error),
//                                    Corvex::Utils::JsonMember("Description",
//                                                              &OAuthError::Description));
//         }
//     };
//
// (or specialises Corvex::Utils::JsonRecordTraits<T> with the same function when the record
// cannot be changed). Members may be bool, integers, float, double, std::string, enumerations
// (as their numbers), other records and std::vector of any of these.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/Json.h"

namespace Corvex::Utils {

// Raised when the text is not JSON, is not an object, or a member cannot be filled or written.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <typename Record, typename Field>
struct JsonMemberInfo {
    std::string_view name;
    Field Record::*pointer;
};

template <typename Record, typename Field>
constexpr JsonMemberInfo<Record, Field> JsonMember(std::string_view name, Field Record::*pointer) {
    return {name, pointer};
}

// Default: the record's own static JsonMembers().
template <typename T>
struct JsonRecordTraits {
    static constexpr auto Members() { return T::JsonMembers(); }
};

template <typename T>
concept JsonRecord = requires {
    JsonRecordTraits<T>::Members();
};

namespace Detail {

[[noreturn]] void Fail(std::string_view member, std::string_view expected,
                       const Engine::Json::Value& got);

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
void Read(const Engine::Json::Value& json, std::string_view member, T& out);
template <typename T>
Engine::Json::Value Write(const T& value, std::string_view member);

template <JsonRecord T>
void Fill(const Engine::Json::Value& object, T& record) {
    std::apply(
        [&](const auto&... info) {
            (
                [&] {
                    // Exact names only: "error" does not fill Error.
                    const auto* found =
                        Engine::Json::Find(object, info.name, Engine::Json::NameMatch::Exact);
                    if (found != nullptr)
                        Read(*found, info.name, record.*(info.pointer));
                }(),
                ...);
        },
        JsonRecordTraits<T>::Members());
}

template <typename T>
void Read(const Engine::Json::Value& json, std::string_view member, T& out) {
    if (json.is_null())
        return;  // null leaves the member as it was, like a missing key
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean())
            Fail(member, "boolean", json);
        out = json.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        Read(json, member, raw);
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        if (!json.is_number_integer())
            Fail(member, "integer", json);
        if (json.is_number_unsigned()) {
            const auto v = json.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                Fail(member, "integer in range", json);
            out = static_cast<T>(v);
        } else {
            const auto v = json.get<std::int64_t>();
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<std::uint64_t>(v) >
                              static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
                Fail(member, "integer in range", json);
            out = static_cast<T>(v);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number())
            Fail(member, "number", json);
        out = static_cast<T>(json.get<double>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string())
            Fail(member, "string", json);
        out = json.get<std::string>();
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array())
            Fail(member, "array", json);
        T result;
        for (const auto& element : json) {
            typename T::value_type item{};
            Read(element, member, item);
            result.push_back(std::move(item));
        }
        out = std::move(result);
    } else {
        static_assert(JsonRecord<T>, "member type has no JSON form");
        if (!json.is_object())
            Fail(member, "object", json);
        Fill(json, out);
    }
}

template <typename T>
Engine::Json::Value Write(const T& value, std::string_view member) {
    if constexpr (std::is_same_v<T, bool>) {
        return Engine::Json::Value(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Engine::Json::Value(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Engine::Json::Value(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        // JSON has no NaN or infinity; writing one would lose the value without a word.
        if (!std::isfinite(value))
            throw JsonError(std::string(member) + ": not a finite number");
        if constexpr (std::is_same_v<T, float>)
            return Engine::Json::FromFloat(value);
        else
            return Engine::Json::Value(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Engine::Json::Value(value);
    } else if constexpr (IsVector<T>::value) {
        Engine::Json::Value array = Engine::Json::Value::array();
        for (const auto& element : value) array.push_back(Write(element, member));
        return array;
    } else {
        static_assert(JsonRecord<T>, "member type has no JSON form");
        Engine::Json::Value object = Engine::Json::Value::object();
        std::apply(
            [&](const auto&... info) {
                ((object[std::string(info.name)] = Write(value.*(info.pointer), info.name)), ...);
            },
            JsonRecordTraits<T>::Members());
        return object;
    }
}

Engine::Json::Value ParseObject(std::string_view jsonContents);
std::string DumpChecked(const Engine::Json::Value& value);

}  // namespace Detail

class JsonManager {
public:
    // Fills `deserializedObject` from `jsonContents` and returns it. Keys are matched to
    // member names exactly; keys of other names are ignored; missing keys (and null values)
    // leave their members as they were. Raises JsonError when the text is not a JSON object
    // or a member has a value of the wrong type; nothing is returned then.
    template <JsonRecord T>
    static T DeserializedJson(T deserializedObject, std::string_view jsonContents) {
        DeserializeInto(deserializedObject, jsonContents);
        return deserializedObject;
    }

    // The same, filling the record in place.
    template <JsonRecord T>
    static T& DeserializeInto(T& deserializedObject, std::string_view jsonContents) {
        const Engine::Json::Value object = Detail::ParseObject(jsonContents);
        T filled = deserializedObject;  // all or nothing: a failure leaves the record untouched
        try {
            Detail::Fill(object, filled);
        } catch (const JsonError&) {
            throw;
        } catch (const std::exception& e) {
            throw JsonError(e.what());
        }
        deserializedObject = std::move(filled);
        return deserializedObject;
    }

    // The record as compact JSON with the same member names, in declaration order. Raises
    // JsonError when a member cannot be written (a float that is not finite, text that is not
    // UTF-8).
    template <JsonRecord T>
    static std::string SerializedObject(const T& objectToSerialize) {
        return Detail::DumpChecked(Detail::Write(objectToSerialize, "object"));
    }
};

}  // namespace Corvex::Utils
