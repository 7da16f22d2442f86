#pragma once
// What the player's progress screen draws from: one record per finished month (the salary
// against what went on bills and on extras) and the day each achievement was earned. It
// travels in the save as the member "History", added after the members every save has;
// a save written before it existed reads as an empty history.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace Statistics {

struct MonthRecord {
    std::int32_t MonthCount = 0;     // the calendar's month number
    std::int32_t SalaryInCents = 0;  // paid at the month's start
    std::int32_t SpentInCents = 0;   // everything paid in the month
    std::int32_t OptionalInCents = 0;  // the part of it spent on extras

    std::int32_t ObligatoryInCents() const;
    // What was left of the salary; 0 when the month cost more than it brought.
    std::int32_t SavedInCents() const;
    bool operator==(const MonthRecord&) const = default;
};

struct AchievementRecord {
    std::string Name;
    std::string Date;  // the day it was earned, "YYYY-MM-DD"
    bool operator==(const AchievementRecord&) const = default;
};

struct PlayHistory {
    std::vector<MonthRecord> Months;  // oldest first, one per month number
    std::vector<AchievementRecord> Achievements;  // in the order earned

    const MonthRecord* FindMonth(std::int32_t monthCount) const;
    // Today's date for an achievement earned now, unless it already has one.
    void NoteAchievement(const std::string& name);
    std::optional<std::string> AchievementDate(const std::string& name) const;
    bool operator==(const PlayHistory&) const = default;
};

// {"Months":[{"MonthCount":n,"Salary":c,"AmountSpent":c,"OptionalSpending":c},...],
//  "Achievements":[{"Name":"...","Date":"YYYY-MM-DD"},...]}. Reading matches names without
// regard to case and takes missing members as empty; a value of the wrong type raises
// Engine::Json::ReadError.
Engine::Json::Value ToJson(const PlayHistory& history);
PlayHistory PlayHistoryFromJson(const Engine::Json::Value& value);

}  // namespace Statistics
