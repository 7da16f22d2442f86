#include "player/Save.h"

#include <exception>
#include <utility>

#include "money/MoneyBreakdownExtensions.h"

namespace Json = Engine::Json;

Save::Save(std::optional<Calendar::Month> month, std::int32_t currentDay,
           std::optional<::MonthEconomics> monthEconomics, std::string serializableMoneyBreakdown,
           std::vector<std::string> achievements, std::shared_ptr<Statistics::Stats> stats)
    : Month(std::move(month)),
      CurrentDay(currentDay),
      MonthEconomics(monthEconomics),
      SerializableMoneyBreakdown(std::move(serializableMoneyBreakdown)),
      Achievements(std::move(achievements)),
      Stats(std::move(stats)) {}

Json::Value Save::ToJsonValue() const {
    Json::Value out = Json::Value::object();
    out["Month"] = Month ? Calendar::ToJson(*Month) : Json::Value(nullptr);
    out["CurrentDay"] = CurrentDay;
    out["MonthEconomics"] = MonthEconomics ? ::ToJson(*MonthEconomics) : Json::Value(nullptr);
    out["SerializableMoneyBreakdown"] = SerializableMoneyBreakdown;
    Json::Value achievements = Json::Value::array();
    for (const std::string& name : Achievements) achievements.push_back(name);
    out["Achievements"] = std::move(achievements);
    out["Stats"] = Stats ? Statistics::ToJson(*Stats) : Json::Value(nullptr);
    return out;
}

std::string Save::ToJson() const {
    return Json::Dump(ToJsonValue());
}

Save Save::FromJson(std::string_view text) {
    return FromJsonValue(Json::Parse(text));
}

namespace {

// The member, or nullptr when it is absent or null (both keep the empty value).
const Json::Value* Present(const Json::Value& object, std::string_view name) {
    const Json::Value* member = Json::Find(object, name);
    return member && !member->is_null() ? member : nullptr;
}

}  // namespace

Save Save::FromJsonValue(const Json::Value& value) {
    Json::AsObject(value, "Save");
    Save save;
    if (const Json::Value* month = Present(value, "Month")) {
        save.Month = Calendar::MonthFromJson(*month);
    }
    save.CurrentDay = Json::ReadInt32(value, "CurrentDay");
    if (const Json::Value* economics = Present(value, "MonthEconomics")) {
        save.MonthEconomics = MonthEconomicsFromJson(*economics);
    }
    save.SerializableMoneyBreakdown = Json::ReadString(value, "SerializableMoneyBreakdown");
    if (!save.SerializableMoneyBreakdown.empty()) {
        // Restoring the cash reads this text again later; a save is only good if it can.
        try {
            (void)Money::MoneyBreakdownExtensions::FromJson(save.SerializableMoneyBreakdown);
        } catch (const std::exception& e) {
            throw Json::ReadError(std::string("SerializableMoneyBreakdown: ") + e.what());
        }
    }
    if (const Json::Value* achievements = Present(value, "Achievements")) {
        for (const Json::Value& name : Json::AsArray(*achievements, "Achievements")) {
            save.Achievements.push_back(Json::AsString(name, "Achievements"));
        }
    }
    if (const Json::Value* stats = Present(value, "Stats")) {
        save.Stats = std::make_shared<Statistics::Stats>(Statistics::StatsFromJson(*stats));
    }
    return save;
}
