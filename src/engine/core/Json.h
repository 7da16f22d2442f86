#pragma once
// JSON conventions of the game's stored records: written compact with members in declared
// order (ordered_json), floats in their shortest single-precision form with at least one
// decimal (5 is written 5.0), read back strictly by type so that a damaged file is refused
// instead of half read. Member look-up can ignore case (saves) or match exactly (backend
// error bodies).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine::Json {

using Value = nlohmann::ordered_json;

// Raised by the typed readers below when a member has the wrong type or range.
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class NameMatch { Exact, IgnoreCase };

// Parses text; raises nlohmann's parse_error (a std::exception) on malformed input.
Value Parse(std::string_view text);
// Compact text.
std::string Dump(const Value& value);
// Indented text with `indent` spaces per level and "\n" between lines.
std::string DumpIndented(const Value& value, int indent);

// A float as a JSON number that writes as the float's shortest text: 0.1f is 0.1, not
// 0.10000000149011612, and 5.0f is 5.0.
Value FromFloat(float value);

// The member named `name` of an object, or nullptr when absent or when `object` is no object.
// With IgnoreCase the first member whose name equals `name` without regard to ASCII case wins.
const Value* Find(const Value& object, std::string_view name,
                  NameMatch match = NameMatch::IgnoreCase);

// Typed reads. Each raises ReadError naming `what` when the value has another type.
std::int32_t AsInt32(const Value& value, std::string_view what);
float AsFloat(const Value& value, std::string_view what);
bool AsBool(const Value& value, std::string_view what);
std::string AsString(const Value& value, std::string_view what);
const Value& AsArray(const Value& value, std::string_view what);
const Value& AsObject(const Value& value, std::string_view what);

// Member reads: a missing member (or null) gives `fallback`; a present one must have the type.
std::int32_t ReadInt32(const Value& object, std::string_view name, std::int32_t fallback = 0,
                       NameMatch match = NameMatch::IgnoreCase);
float ReadFloat(const Value& object, std::string_view name, float fallback = 0.0f,
                NameMatch match = NameMatch::IgnoreCase);
bool ReadBool(const Value& object, std::string_view name, bool fallback = false,
              NameMatch match = NameMatch::IgnoreCase);
std::string ReadString(const Value& object, std::string_view name, std::string fallback = {},
                       NameMatch match = NameMatch::IgnoreCase);

}  // namespace Engine::Json
