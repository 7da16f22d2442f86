/*
 * Wraps nlohmann's JSON type with look-up and strict typed reads. The Read functions look a member
 * up with Find and hand it to the matching As function, which checks the type and, for numbers,
 * the range before converting. Every mismatch ends in Fail, so a wrong value raises ReadError and
 * is never silently replaced by the fallback.
 */
#include "engine/core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Engine::Json {
namespace {

// Folds only A to Z, byte by byte and independent of the locale; bytes of non-ASCII UTF-8
// characters must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Being noreturn, it lets AsInt32 end in a call to it without a return value.
[[noreturn]] void Fail(std::string_view what, std::string_view expected, const Value& got) {
    throw ReadError(std::string(what) + ": expected " + std::string(expected) + ", got " +
                    got.type_name());
}

}  // namespace

Value Parse(std::string_view text) {
    return Value::parse(text.begin(), text.end());
}

std::string Dump(const Value& value) {
    return value.dump();
}

std::string DumpIndented(const Value& value, int indent) {
    return value.dump(indent);
}

// Widening 0.1f directly would give 0.10000000149011612. Going through the text "0.1" gives the
// double 0.1 instead, which prints short.
Value FromFloat(float value) {
    if (!std::isfinite(value))
        return Value(nullptr);  // JSON has no NaN or infinity
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    *res.ptr = '\0';
    // The double nearest to the float's shortest text prints back as that same text.
    return Value(std::strtod(buf, nullptr));
}

// The pointer refers into `object`, so it is good only while that value lives and its members are
// not changed.
const Value* Find(const Value& object, std::string_view name, NameMatch match) {
    if (!object.is_object())
        return nullptr;
    if (match == NameMatch::Exact) {
        auto it = object.find(std::string(name));
        return it == object.end() ? nullptr : &*it;
    }
    // A linear scan in stored order, which decides the winner when names differ only by case.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (EqualsIgnoreCase(it.key(), name))
            return &it.value();
    }
    return nullptr;
}

std::int32_t AsInt32(const Value& value, std::string_view what) {
    // A number stored as floating point is refused even when whole: 5 passes, 5.0 does not.
    if (value.is_number_integer()) {
        // Unsigned values are compared as unsigned. Read as signed 64-bit, 18446744073709551615
        // would turn into -1 and pass the range check.
        if (value.is_number_unsigned()) {
            auto u = value.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                Fail(what, "32-bit integer", value);
            return static_cast<std::int32_t>(u);
        }
        auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            Fail(what, "32-bit integer", value);
        return static_cast<std::int32_t>(v);
    }
    Fail(what, "integer", value);
}

float AsFloat(const Value& value, std::string_view what) {
    // Integers are accepted too, so a stored 5 reads as 5.0f.
    if (!value.is_number())
        Fail(what, "number", value);
    double d = value.get<double>();
    // The range is checked while still a double, because converting an out-of-range double to
    // float is undefined. 1e39 is refused here.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        Fail(what, "single-precision number", value);
    return static_cast<float>(d);
}

bool AsBool(const Value& value, std::string_view what) {
    if (!value.is_boolean())
        Fail(what, "boolean", value);
    return value.get<bool>();
}

std::string AsString(const Value& value, std::string_view what) {
    if (!value.is_string())
        Fail(what, "string", value);
    return value.get<std::string>();
}

// Hands back the same reference it was given, so the check can be used inline; nothing is copied.
const Value& AsArray(const Value& value, std::string_view what) {
    if (!value.is_array())
        Fail(what, "array", value);
    return value;
}

const Value& AsObject(const Value& value, std::string_view what) {
    if (!value.is_object())
        Fail(what, "object", value);
    return value;
}

// The member name doubles as the error label, as in "count: expected integer, got string". The
// other Read functions follow the same pattern.
std::int32_t ReadInt32(const Value& object, std::string_view name, std::int32_t fallback,
                       NameMatch match) {
    const Value* v = Find(object, name, match);
    return v && !v->is_null() ? AsInt32(*v, name) : fallback;
}

float ReadFloat(const Value& object, std::string_view name, float fallback, NameMatch match) {
    const Value* v = Find(object, name, match);
    return v && !v->is_null() ? AsFloat(*v, name) : fallback;
}

bool ReadBool(const Value& object, std::string_view name, bool fallback, NameMatch match) {
    const Value* v = Find(object, name, match);
    return v && !v->is_null() ? AsBool(*v, name) : fallback;
}

std::string ReadString(const Value& object, std::string_view name, std::string fallback,
                       NameMatch match) {
    const Value* v = Find(object, name, match);
    return v && !v->is_null() ? AsString(*v, name) : fallback;
}

}  // namespace Engine::Json
