#pragma once
// Denominations and prepared breakdowns as authored data (scene data, the product list):
// the records with exactly their fields,
//   denomination: {"valueInCents": 2000, "name": "€20 Bill", "isCoin": false}
//   breakdown:    {"breakdown": [{"denomination": {...}, "count": 2}], "totalValueInCents": 4000}
// A breakdown read this way is *prepared*: entries in the data's order with the data's counts
// and stored total, not normalised (the stored save form is SerializableMoneyBreakdown).
// Reading ignores the case of member names and unknown members; missing members read as
// empty values; a member of the wrong type raises Engine::Json::ReadError.
#include "engine/core/Json.h"
#include "money/MoneyBreakdown.h"
#include "money/MoneyDenomination.h"

namespace Money::MoneyData {

Engine::Json::Value DenominationToData(const MoneyDenomination& denomination);
MoneyDenomination DenominationFromData(const Engine::Json::Value& data);

Engine::Json::Value BreakdownToData(const MoneyBreakdown& breakdown);
MoneyBreakdown BreakdownFromData(const Engine::Json::Value& data);

}  // namespace Money::MoneyData
