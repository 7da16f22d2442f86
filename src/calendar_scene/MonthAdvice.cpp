/*
 * Words the month summary from one month's record. Amounts are weighed as whole percents of the
 * salary, and the first advice that fits wins: overspending, then extras, then saving, with the
 * bills' share as the fallback.
 */
#include "calendar_scene/MonthAdvice.h"

#include <fmt/format.h>

#include <cmath>

#include "localisation/LocalisationManager.h"
#include "localisation/TranslateFormat.h"
#include "payment_flow/PaymentExplanation.h"

namespace Calendar {

namespace {

using Corvex::Localisation::LocalisationManager;
using Corvex::Localisation::TranslateFormat;

// The share of the salary, in whole percent.
int PercentOfSalary(const Statistics::MonthRecord& month, std::int32_t cents) {
    // Avoids dividing by zero; without a salary each share counts as 0.
    if (month.SalaryInCents <= 0)
        return 0;
    return static_cast<int>(
        std::lround(100.0 * static_cast<double>(cents) / static_cast<double>(month.SalaryInCents)));
}

}  // namespace

std::string SavedLine(const Statistics::MonthRecord& month) {
    if (month.SavedInCents() <= 0)
        return LocalisationManager::T("Nothing was left of your salary this month.");
    return TranslateFormat("You saved {0} of your salary this month.",
                           PaymentEvents::FormatEuros(month.SavedInCents()));
}

std::string MonthAdvice(const Statistics::MonthRecord& month) {
    // Tested on the amounts themselves, so it also catches spending in a month without salary,
    // where the percentages below would all be 0.
    if (month.SpentInCents > month.SalaryInCents)
        // clang-format off
        return LocalisationManager::T("You spent more than your salary. Pay the bills first and keep the extras for later.");
    // clang-format on
    const int extras = PercentOfSalary(month, month.OptionalInCents);
    // The rounded share is compared: extras of 49000 cents from a salary of 200000 are 24.5%,
    // which rounds to 25 and gets this line.
    if (extras >= 25)
        return TranslateFormat(
            "{0}% of your salary went on extras. Fewer extras leave more to save.", extras);
    if (PercentOfSalary(month, month.SavedInCents()) >= 25)
        return LocalisationManager::T("You kept a quarter of your salary or more. Well planned!");
    return TranslateFormat("Bills took {0}% of your salary. Every extra you skip is saved.",
                           PercentOfSalary(month, month.ObligatoryInCents()));
}

}  // namespace Calendar
