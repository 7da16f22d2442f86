#pragma once
// What an achievement is: a named threshold on one figure of the player's statistics.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace Achievements {

enum class AchievementType : std::int32_t {
    TOTAL_SCORE = 0,
    ATTEMPTS = 1,
    PERFECT_PAYER = 2,
    SPENDER = 3,
    SAVINGS = 4,
    ALL_MINIGAMES = 5,
    TRAVELLING_SCORE = 6,
    FOOD_DELIVERY_SCORE = 7,
    COUNTING_MINIGAME_SCORE = 8,
    PAYING_MINIGAME_SCORE = 9,
    COUNT_CHANGE_MINIGAME_SCORE = 10,
};

// The member's name ("PERFECT_PAYER"); empty for a value outside the enumeration.
std::string_view AchievementTypeName(AchievementType type);
std::optional<AchievementType> AchievementTypeFromName(std::string_view name);

struct Achievement {
    // Unique key: stored in the player's unlocked list and shown in the list view.
    std::string Name;
    // Shown in the unlock popup.
    std::string Description;
    // Sprite id of the picture.
    std::string Icon;
    Achievements::AchievementType AchievementType = Achievements::AchievementType::TOTAL_SCORE;
    // Reached when the measured value is greater than or equal to it.
    std::int32_t Threshold = 0;

    bool operator==(const Achievement&) const = default;
};

// The achievements of the game in checking order; authored data, read from the text asset
// "data/achievement_library".
class AchievementLibrary {
public:
    static constexpr std::string_view RESOURCE_PATH = "data/achievement_library";

    std::vector<Achievement> Achievements;

    // The first achievement of that exact name, or null.
    const Achievement* Find(std::string_view name) const;

    // {"Achievements": [{"Name", "Description", "Icon", "AchievementType", "Threshold"}, ...]}
    // with member names in any case; "AchievementType" a number or a member name. Missing
    // members keep their empty values; a wrong type or an unknown kind raises
    // Engine::Json::ReadError.
    static AchievementLibrary FromJson(const Engine::Json::Value& value);
    // A missing or malformed asset is logged as an error and gives an empty library.
    static AchievementLibrary LoadFromResources(std::string_view path = RESOURCE_PATH);
};

}  // namespace Achievements
