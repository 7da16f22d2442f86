#include "player/Player.h"

#include <utility>

#include "money/MoneyBreakdownExtensions.h"

void Player::ChangeMoneyBreakdown(std::shared_ptr<Money::MoneyBreakdown> breakdown) {
    moneyBreakdown = std::move(breakdown);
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
}

void Player::ResetSession() {
    moneyBreakdown = std::make_shared<Money::MoneyBreakdown>(0);
    LastMonthEconomics = MonthEconomics();
    Stats = std::make_shared<Statistics::Stats>();
    AchievementNames.clear();
    if (OnBreakdownChange.HasSubscribers())
        OnBreakdownChange.Invoke(moneyBreakdown);
}

void Player::AddSpenting(std::int32_t amount, bool isOptional) {
    LastMonthEconomics.AddSpenting(amount, isOptional);
    Stats->TotalSpendingsInEuro += static_cast<float>(amount) / 100.0f;
}

void Player::ResetForTests() {
    OnBreakdownChange.RemoveAllListeners();
    ResetSession();
    ID.reset();
}
