#pragma once
// The month summary's own words: what was saved of the salary, and one line of plain advice
// drawn from how the month went (overspent, a large share on extras, well saved, or bills
// taking most of it).
#include <string>

#include "player/PlayHistory.h"

namespace Calendar {

// "You saved 187.01 € of your salary this month." (or that nothing was left).
std::string SavedLine(const Statistics::MonthRecord& month);
// One sentence of advice, translated.
std::string MonthAdvice(const Statistics::MonthRecord& month);

}  // namespace Calendar
