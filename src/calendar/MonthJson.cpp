/*
 * Converts days and months to JSON values and back for the save. The two directions mirror each
 * other: both month functions hand the first day, the last day and each listed day to the day
 * functions, so a member added to Day needs a line in ToJson and one in DayFromJson. The checks
 * sit in the Json helpers, whose errors pass through uncaught.
 */
#include "calendar/Month.h"

namespace Calendar {
namespace Json = Engine::Json;

Json::Value ToJson(const Day& day) {
    Json::Value out = Json::Value::object();
    out["Name"] = day.Name;
    out["DayOfTheMonth"] = day.DayOfTheMonth;
    out["PaymentEventType"] = static_cast<std::int32_t>(day.PaymentEventType);
    return out;
}

Json::Value ToJson(const Month& month) {
    Json::Value out = Json::Value::object();
    out["FirstDay"] = ToJson(month.FirstDay);
    out["LastDay"] = ToJson(month.LastDay);
    Json::Value days = Json::Value::array();
    for (const Day& day : month.Days) days.push_back(ToJson(day));
    out["Days"] = std::move(days);
    out["MonthCount"] = month.MonthCount;
    return out;
}

Day DayFromJson(const Json::Value& value) {
    Json::AsObject(value, "Day");
    Day day;
    day.Name = Json::ReadString(value, "Name");
    day.DayOfTheMonth = Json::ReadInt32(value, "DayOfTheMonth");
    // The fallback is the kind of the fresh day, NO_EVENT, so it follows the default set in Day.
    day.PaymentEventType = static_cast<PaymentEvents::Type>(Json::ReadInt32(
        value, "PaymentEventType", static_cast<std::int32_t>(day.PaymentEventType)));
    return day;
}

namespace {

// A nested day that is absent or null stays the empty day.
Day ReadDayMember(const Json::Value& object, std::string_view name) {
    const Json::Value* member = Json::Find(object, name);
    return member && !member->is_null() ? DayFromJson(*member) : Day{};
}

}  // namespace

Month MonthFromJson(const Json::Value& value) {
    Json::AsObject(value, "Month");
    Month month;
    month.FirstDay = ReadDayMember(value, "FirstDay");
    month.LastDay = ReadDayMember(value, "LastDay");
    if (const Json::Value* days = Json::Find(value, "Days"); days && !days->is_null()) {
        for (const Json::Value& element : Json::AsArray(*days, "Days")) {
            // A null element becomes an empty day instead of being dropped; otherwise the later
            // days would move down one index.
            month.Days.push_back(element.is_null() ? Day{} : DayFromJson(element));
        }
    }
    month.MonthCount = Json::ReadInt32(value, "MonthCount");
    return month;
}

}  // namespace Calendar
