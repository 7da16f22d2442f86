/*
 * Keeps the finished months and earned achievements, and converts them to JSON and back for the
 * save. Player::CloseMonth asks FindMonth before appending, which keeps month numbers single
 * during play. Lists read from a save are kept in their stored order, and lookups return the first
 * match.
 */
#include "player/PlayHistory.h"

#include <algorithm>
#include <ctime>

namespace Statistics {

namespace Json = Engine::Json;

std::int32_t MonthRecord::ObligatoryInCents() const {
    return SpentInCents - OptionalInCents;
}

std::int32_t MonthRecord::SavedInCents() const {
    // A salary of 80000 with 65000 spent leaves 15000; with 90000 spent the difference is -10000
    // and the result 0.
    return std::max(0, SalaryInCents - SpentInCents);
}

// The pointer leads into Months, so adding a month may invalidate it; use it before the list
// changes.
const MonthRecord* PlayHistory::FindMonth(std::int32_t monthCount) const {
    for (const MonthRecord& month : Months) {
        if (month.MonthCount == monthCount)
            return &month;
    }
    return nullptr;
}

// The first date stands: a second call for the same name returns without adding a record.
void PlayHistory::NoteAchievement(const std::string& name) {
    if (AchievementDate(name))
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Local time, so the date is the day on the player's own clock; localtime_r fills our buffer
    // instead of a shared one.
    localtime_r(&now, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    Achievements.push_back({name, date});
}

std::optional<std::string> PlayHistory::AchievementDate(const std::string& name) const {
    for (const AchievementRecord& record : Achievements) {
        if (record.Name == name)
            return record.Date;
    }
    // Distinct from an empty date: a record whose Date is empty still counts as earned.
    return std::nullopt;
}

Json::Value ToJson(const PlayHistory& history) {
    Json::Value months = Json::Value::array();
    for (const MonthRecord& m : history.Months) {
        Json::Value month = Json::Value::object();
        month["MonthCount"] = m.MonthCount;
        month["Salary"] = m.SalaryInCents;
        month["AmountSpent"] = m.SpentInCents;
        month["OptionalSpending"] = m.OptionalInCents;
        months.push_back(std::move(month));
    }
    Json::Value achievements = Json::Value::array();
    for (const AchievementRecord& a : history.Achievements) {
        Json::Value achievement = Json::Value::object();
        achievement["Name"] = a.Name;
        achievement["Date"] = a.Date;
        achievements.push_back(std::move(achievement));
    }
    Json::Value out = Json::Value::object();
    out["Months"] = std::move(months);
    out["Achievements"] = std::move(achievements);
    return out;
}

PlayHistory PlayHistoryFromJson(const Json::Value& value) {
    Json::AsObject(value, "History");
    PlayHistory history;
    // A null list is treated like an absent one and leaves the vector empty.
    if (const Json::Value* months = Json::Find(value, "Months"); months && !months->is_null()) {
        for (const Json::Value& m : Json::AsArray(*months, "History.Months")) {
            Json::AsObject(m, "History.Months");
            // Filled by position in the order MonthRecord declares its fields; all four are
            // integers, so a changed order would compile and mix up the amounts.
            history.Months.push_back({Json::ReadInt32(m, "MonthCount"), Json::ReadInt32(m, "Salary"),
                                      Json::ReadInt32(m, "AmountSpent"),
                                      Json::ReadInt32(m, "OptionalSpending")});
        }
    }
    if (const Json::Value* list = Json::Find(value, "Achievements"); list && !list->is_null()) {
        for (const Json::Value& a : Json::AsArray(*list, "History.Achievements")) {
            Json::AsObject(a, "History.Achievements");
            history.Achievements.push_back(
                {Json::ReadString(a, "Name"), Json::ReadString(a, "Date")});
        }
    }
    return history;
}

}  // namespace Statistics
