/*
 * Turns the JSON text of an achievement library into Achievement records and translates between
 * achievement types and their names. LoadFromResources fetches the text and passes it to FromJson,
 * which walks the list and asks ReadType for the type of every entry. Malformed data travels
 * upwards as an exception until LoadFromResources logs it and returns an empty library, so to the
 * caller a failed load looks like a library without entries.
 */
#include <array>

#include "achievements/Achievement.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Achievements {

namespace {

// The position in this table is the numeric value of the enumerator, because both lookups below
// cast between index and AchievementType. Reordering either side alone would give types the wrong
// names, and a new type needs its name at the matching position.
constexpr std::array<std::string_view, 11> kTypeNames = {
    "TOTAL_SCORE",
    "ATTEMPTS",
    "PERFECT_PAYER",
    "SPENDER",
    "SAVINGS",
    "ALL_MINIGAMES",
    "TRAVELLING_SCORE",
    "FOOD_DELIVERY_SCORE",
    "COUNTING_MINIGAME_SCORE",
    "PAYING_MINIGAME_SCORE",
    "COUNT_CHANGE_MINIGAME_SCORE",
};

AchievementType ReadType(const Engine::Json::Value& achievement) {
    const Engine::Json::Value* v = Engine::Json::Find(achievement, "AchievementType");
    if (v == nullptr || v->is_null())
        return AchievementType::TOTAL_SCORE;
    if (v->is_string()) {
        const std::string name = v->get<std::string>();
        if (auto type = AchievementTypeFromName(name))
            return *type;
        throw Engine::Json::ReadError("Unknown achievement type: " + name);
    }
    // Numbers are accepted as well as names. With 11 names in the table, 0 to 10 pass and 11 or -1
    // raises, so the cast below cannot yield a value outside the table.
    const std::int32_t n = Engine::Json::AsInt32(*v, "AchievementType");
    if (n < 0 || n >= static_cast<std::int32_t>(kTypeNames.size()))
        throw Engine::Json::ReadError("Unknown achievement type: " + std::to_string(n));
    return static_cast<AchievementType>(n);
}

}  // namespace

std::string_view AchievementTypeName(AchievementType type) {
    const auto n = static_cast<std::size_t>(type);
    return n < kTypeNames.size() ? kTypeNames[n] : std::string_view{};
}

std::optional<AchievementType> AchievementTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
        if (kTypeNames[i] == name)
            return static_cast<AchievementType>(i);
    }
    return std::nullopt;
}

// The pointer refers into the Achievements vector, so it is valid only while the library lives and
// the vector is not changed. With duplicate names the first entry wins.
const Achievement* AchievementLibrary::Find(std::string_view name) const {
    for (const Achievement& a : Achievements) {
        if (a.Name == name)
            return &a;
    }
    return nullptr;
}

AchievementLibrary AchievementLibrary::FromJson(const Engine::Json::Value& value) {
    Engine::Json::AsObject(value, "AchievementLibrary");
    AchievementLibrary library;
    const Engine::Json::Value* list = Engine::Json::Find(value, "Achievements");
    if (list == nullptr || list->is_null())
        return library;
    for (const auto& item : Engine::Json::AsArray(*list, "Achievements")) {
        Engine::Json::AsObject(item, "Achievement");
        Achievement a;
        a.Name = Engine::Json::ReadString(item, "Name");
        a.Description = Engine::Json::ReadString(item, "Description");
        a.Icon = Engine::Json::ReadString(item, "Icon");
        a.AchievementType = ReadType(item);
        a.Threshold = Engine::Json::ReadInt32(item, "Threshold");
        library.Achievements.push_back(std::move(a));
    }
    return library;
}

AchievementLibrary AchievementLibrary::LoadFromResources(std::string_view path) {
    const auto text = Engine::Resources::LoadText(path);
    if (!text) {
        Engine::LogError(fmt::format("Achievement library \"{0}\" not found.", path));
        return {};
    }
    try {
        // One bad entry discards the whole library: the exception leaves FromJson before the
        // entries read so far are returned.
        return FromJson(Engine::Json::Parse(*text));
    } catch (const std::exception& e) {
        Engine::LogError(
            fmt::format("Achievement library \"{0}\" cannot be read: {1}", path, e.what()));
        return {};
    }
}

}  // namespace Achievements
