#pragma once
// A month of the calendar: named days, each carrying at most one event kind. Months are plain
// data: generated once (MonthGenerator), then only read by the calendar and stored in saves.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "payment_events/Type.h"

namespace Calendar {

// One day of a month; a value copied wherever it goes.
struct Day {
    // Weekday name, spelled as in the weekday table ("Sunday" ... "Saturday").
    std::string Name;
    // Number of the day within its month, from 1.
    std::int32_t DayOfTheMonth = 0;
    // The event of the day; NO_EVENT for a day without event.
    PaymentEvents::Type PaymentEventType = PaymentEvents::Type::NO_EVENT;

    bool operator==(const Day&) const = default;
};

struct Month {
    // Copies of the first and last day taken before any event was placed, so both always
    // carry NO_EVENT in a generated month.
    Day FirstDay;
    Day LastDay;
    // All days in order; Days[i].DayOfTheMonth is i + 1.
    std::vector<Day> Days;
    // Running number of the month in the game, from 0.
    std::int32_t MonthCount = 0;

    bool operator==(const Month&) const = default;
};

// The JSON form kept inside a save: {"FirstDay":{...},"LastDay":{...},"Days":[...],
// "MonthCount":n}; a day is {"Name":"Monday","DayOfTheMonth":1,"PaymentEventType":11} with
// the event kind as its number. Dump it with Engine::Json::Dump for the compact text.
Engine::Json::Value ToJson(const Day& day);
Engine::Json::Value ToJson(const Month& month);

// Reading is lenient about names and strict about types: member names match without regard
// to case, missing or null members keep the empty value (a default Day, no days, 0), unknown
// members are ignored, and a member of the wrong type (or a month that is no object) raises
// Engine::Json::ReadError. Any 32-bit event number is taken as it stands.
Day DayFromJson(const Engine::Json::Value& value);
Month MonthFromJson(const Engine::Json::Value& value);

}  // namespace Calendar
