/*
 * Update compares the live figures with the shown members, and Refresh stores new values there
 * while it rewrites the texts and bars. Start draws once so the panel is filled before the first
 * comparison. Amounts stay in whole cents until they are formatted or turned into a bar width.
 */
#include "scenes/BudgetPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "calendar_scene/CalendarManager.h"
#include "engine/core/Culture.h"
#include "localisation/LocalisationManager.h"
#include "player/Player.h"

namespace Launch {

namespace {

constexpr std::int32_t SALARY_CENTS = static_cast<std::int32_t>(Player::SALARY * 100.0f);

// 1250 cents become 12.5, written with two decimals in the current culture's number format.
std::string Euros(std::int32_t cents) {
    return Engine::Culture::Current().FormatFixed(static_cast<double>(cents) / 100.0, 2) + "€";
}

std::string Line(const char* key, std::int32_t cents) {
    return Corvex::Localisation::LocalisationManager::T(key) + ": " + Euros(cents);
}

// A missing breakdown counts as an empty wallet, the same 0 as a wallet without money.
std::int32_t CashInCents() {
    const auto cash = Player::GetMoneyBreakdown();
    return cash ? cash->TotalValueInCents() : 0;
}

}  // namespace

float BudgetPanel::BarFraction(std::int32_t cents) {
    // Both operands become floats first, since integer division would give 0 for any spending
    // below the salary. Overspending stops at a full bar, while LeftOfSalary goes negative.
    return std::clamp(static_cast<float>(cents) / static_cast<float>(SALARY_CENTS), 0.0f, 1.0f);
}

std::int32_t BudgetPanel::LeftOfSalary(std::int32_t spentCents) {
    return SALARY_CENTS - spentCents;
}

void BudgetPanel::Start() {
    Refresh();
}

void BudgetPanel::Update() {
    const MonthEconomics& month = Player::LastMonthEconomics;
    const auto* calendar = Calendar::CalendarManager::Instance();
    // Must be worked out as in Refresh, with -1 for no month. If the two differed, the comparison
    // would never settle and the panel would redraw every frame.
    const std::int32_t monthShown =
        calendar != nullptr && calendar->HasMonth() ? calendar->CurrentMonth().MonthCount : -1;
    if (month.AmountSpentInCents() != shownSpent ||
        month.OptionalSpendingInCents() != shownOptional || monthShown != shownMonth ||
        CashInCents() != shownCash)
        Refresh();
}

void BudgetPanel::Refresh() {
    const MonthEconomics& month = Player::LastMonthEconomics;
    shownSpent = month.AmountSpentInCents();
    shownOptional = month.OptionalSpendingInCents();
    // The obligatory part is the remainder: 90000 spent with 20000 optional leaves 70000.
    const std::int32_t obligatory = shownSpent - shownOptional;

    const auto* calendar = Calendar::CalendarManager::Instance();
    shownMonth =
        calendar != nullptr && calendar->HasMonth() ? calendar->CurrentMonth().MonthCount : -1;

    if (auto* text = obligatoryText.Get())
        text->text = Line("Bills", obligatory);
    if (auto* text = optionalText.Get())
        text->text = Line("Extras", shownOptional);
    if (auto* text = leftText.Get())
        text->text = Line("Left", LeftOfSalary(shownSpent));
    // Stored even when there is no cash text, so that Update sees the figure as handled.
    shownCash = CashInCents();
    if (auto* text = cashText.Get())
        text->text = Line("Wallet", shownCash);
    if (auto* text = monthTitle.Get()) {
        // MonthCount starts at zero and the title at one: 0 shows as month 1, and -1 empties the
        // title.
        text->text = shownMonth < 0 ? std::string()
                                    : Corvex::Localisation::LocalisationManager::T("Month") + " " +
                                          std::to_string(shownMonth + 1);
    }
    // A bar never shrinks below a sliver, so an empty bar still shows where it starts.
    auto size = [this](std::int32_t cents) {
        // With a track of 300, half the salary gives 150, while one percent gives 3 and is raised
        // to 4.
        return std::max(4.0f, std::round(BarFraction(cents) * trackWidth));
    };
    if (auto* bar = obligatoryBar.Get())
        bar->SetSizeDelta({size(obligatory), bar->SizeDelta().y});
    if (auto* bar = optionalBar.Get())
        bar->SetSizeDelta({size(shownOptional), bar->SizeDelta().y});
}

}  // namespace Launch
