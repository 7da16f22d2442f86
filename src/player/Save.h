#pragma once
// One save: where the player is in the calendar, what the month has cost so far, the cash, the
// unlocked achievements and the statistics. The offline file and the backend both keep it as
// the same compact JSON text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/Month.h"
#include "engine/core/Json.h"
#include "player/MonthEconomics.h"
#include "player/PlayHistory.h"
#include "player/Stats.h"

struct Save {
    // The month being played; none when no month is known.
    std::optional<Calendar::Month> Month;
    // The calendar's current day index within that month.
    std::int32_t CurrentDay = 0;
    // The month's spending so far; none when unknown.
    std::optional<::MonthEconomics> MonthEconomics;
    // The player's cash as the indented breakdown JSON text, or "" when the player has none.
    std::string SerializableMoneyBreakdown;
    std::vector<std::string> Achievements;
    // Shared on purpose: the current save holds the player's live statistics, which keep
    // growing after the record is built. Null when the record has none.
    std::shared_ptr<Statistics::Stats> Stats;
    // The finished months and the dates achievements were earned, for the progress screen.
    // Written after the other members as "History"; older saves without it read as empty.
    Statistics::PlayHistory History;

    Save() = default;
    Save(std::optional<Calendar::Month> month, std::int32_t currentDay,
         std::optional<::MonthEconomics> monthEconomics, std::string serializableMoneyBreakdown,
         std::vector<std::string> achievements, std::shared_ptr<Statistics::Stats> stats);

    // {"Month":...,"CurrentDay":n,"MonthEconomics":...,"SerializableMoneyBreakdown":"...",
    //  "Achievements":[...],"Stats":...,"History":{...}}, compact, absent parts as null.
    Engine::Json::Value ToJsonValue() const;
    std::string ToJson() const;

    // Reads a save. Member names match without regard to case, missing or null members keep
    // their empty values, unknown members are ignored. Refused with an exception (nothing half
    // read is returned): text that is not JSON (the parser's error), a value of the wrong type
    // (Engine::Json::ReadError), and a cash text that does not read as a breakdown
    // (ReadError), so that a save whose cash cannot be restored is never taken for a good one.
    // FromJson streams the statistics straight from the text; FromJsonValue reads a tree that is
    // already at hand. Both give the same record. ToJson writes the same text as
    // Dump(ToJsonValue()), the statistics streamed.
    static Save FromJson(std::string_view text);
    static Save FromJsonValue(const Engine::Json::Value& value);
};
