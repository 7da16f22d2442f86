/*
 * Changes the class-wide player state as sessions start and months end. Payments gather in
 * LastMonthEconomics through AddSpenting until CloseMonth copies them into History; CloseMonth
 * leaves those sums standing.
 */
#include "player/Player.h"

#include <utility>

#include "money/MoneyBreakdownExtensions.h"

void Player::ChangeMoneyBreakdown(std::shared_ptr<Money::MoneyBreakdown> breakdown) {
    moneyBreakdown = std::move(breakdown);
    // The parameter has been moved from, so subscribers are handed the member.
    if (OnBreakdownChange.HasSubscribers())
        OnBreakdownChange.Invoke(moneyBreakdown);
}

void Player::LoadSave(const Save* save) {
    if (!save)
        return;
    std::shared_ptr<Money::MoneyBreakdown> cash;
    if (!save->SerializableMoneyBreakdown.empty()) {
        cash = std::make_shared<Money::MoneyBreakdown>(
            Money::MoneyBreakdownExtensions::FromJson(save->SerializableMoneyBreakdown));
    }
    if (cash)
        moneyBreakdown = std::move(cash);
    Stats = save->Stats ? save->Stats : std::make_shared<Statistics::Stats>();
    AchievementNames = save->Achievements;
    History = save->History;
}

void Player::ResetSession() {
    moneyBreakdown = std::make_shared<Money::MoneyBreakdown>(0);
    LastMonthEconomics = MonthEconomics();
    Stats = std::make_shared<Statistics::Stats>();
    AchievementNames.clear();
    History = Statistics::PlayHistory();
    // Raised last, so a subscriber that looks at the player sees the whole reset state.
    if (OnBreakdownChange.HasSubscribers())
        OnBreakdownChange.Invoke(moneyBreakdown);
}

void Player::AddSpenting(std::int32_t amount, bool isOptional) {
    LastMonthEconomics.AddSpenting(amount, isOptional);
    Stats->TotalSpendingsInEuro += static_cast<float>(amount) / 100.0f;
}

bool Player::CloseMonth(std::int32_t monthCount) {
    // Checked before anything is booked, since a repeated call would add the month's savings to
    // the statistics twice.
    if (History.FindMonth(monthCount) != nullptr)
        return false;
    Statistics::MonthRecord month;
    month.MonthCount = monthCount;
    // Euros to cents: 800.0 * 100 = 80000.
    month.SalaryInCents = static_cast<std::int32_t>(SALARY * 100.0f);
    month.SpentInCents = LastMonthEconomics.AmountSpentInCents();
    month.OptionalInCents = LastMonthEconomics.OptionalSpendingInCents();
    History.Months.push_back(month);
    // Whole euros: the figure is an integer, and a cent short of a euro is not yet saved.
    Stats->TotalSavingsPerMonth += month.SavedInCents() / 100;
    return true;
}

void Player::ResetForTests() {
    // Removed first, so the event ResetSession raises reaches no old subscriber.
    OnBreakdownChange.RemoveAllListeners();
    ResetSession();
    ID.reset();
}
