/*
 * Builds save number N from its predecessor and recognises such a save again. Spending, cash and
 * achievements are computed from N alone by helpers that building and checking share, so a change
 * to one helper affects both sides alike. Statistics accumulate instead: each step copies the
 * earlier ones and adds one attempt.
 */
#include "SaveSequence.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "money/EuroDenominations.h"
#include "money/MoneyBreakdown.h"
#include "money/MoneyBreakdownExtensions.h"

namespace SaveWriter {

namespace {

using PaymentEvents::Type;

// The kinds that keep statistics, taken in turn so that every history grows.
constexpr std::array kKinds{Type::COUNT_MONEY_MINIGAME,
                            Type::PAY_MINIGAME,
                            Type::COUNT_CHANGE_MINIGAME,
                            Type::PAY_ELECTRICITY,
                            Type::PAY_WATER,
                            Type::PAY_INTERNET,
                            Type::PAY_RENT,
                            Type::DINNER_EVENT,
                            Type::FOOD_ORDER_EVENT,
                            Type::SHOPPING_EVENT,
                            Type::TRAVEL_EVENT};

Type KindOf(std::int32_t number) {
    // Number 1 takes index 1, PAY_MINIGAME; number 11 wraps round to index 0.
    return kKinds[static_cast<std::size_t>(number) % kKinds.size()];
}

std::int32_t ScoreOf(std::int32_t number) {
    return number % 3;
}

MonthEconomics SpendingOf(std::int32_t number) {
    return MonthEconomics(number * 105, number * 5);
}

// Different notes and coins for every number, so the cash text changes length too.
std::string CashOf(std::int32_t number) {
    Money::MoneyBreakdown cash(0);
    const auto& all = Money::EuroDenominations::All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The count stays between 0 and 3. For number 5 the first four denominations get 1, 3, 3
        // and 0, the last from (5 / 4 + 3) % 4, and a zero is left out.
        const int count = (number / static_cast<int>(i + 1) + static_cast<int>(i)) % 4;
        if (count > 0)
            cash.AddDenomination(all[i], count);
    }
    return Money::MoneyBreakdownExtensions::ToJson(cash);
}

std::vector<std::string> AchievementsOf(std::int32_t number) {
    std::vector<std::string> names;
    // The list grows to eight names and then starts over: number 8 gives eight, number 9 none.
    for (std::int32_t k = 0; k < number % 9; ++k)
        names.push_back("Achievement " + std::to_string(k));
    return names;
}

// Sums one history for each entry of kKinds. A kind added there but not here would leave the total
// short of the number, and SequenceNumber would reject the save.
std::int32_t AttemptCount(const Statistics::Stats& stats) {
    std::int32_t count = 0;
    for (const Statistics::EventEvaluation* history :
         {&stats.CountMoneyEvaluation, &stats.PayMinigameEvaluation, &stats.CountChangeEvaluation,
          &stats.PayElectricityEvaluation, &stats.PayWaterEvaluation, &stats.PayInternetEvaluation,
          &stats.PayRentEvaluation, &stats.DinnerEvaluation, &stats.FoodOrderEvaluation,
          &stats.ShoppingEvaluation, &stats.TravelEvaluation}) {
        count += history->Attempts();
    }
    return count;
}

}  // namespace

Save NextSave(const Save* previous) {
    const std::int32_t number = previous != nullptr ? previous->CurrentDay + 1 : 1;
    // A previous save without statistics restarts the count at zero, so for numbers above 1 the
    // total no longer matches and SequenceNumber turns the result down.
    auto stats = previous != nullptr && previous->Stats
                     ? std::make_shared<Statistics::Stats>(*previous->Stats)
                     : std::make_shared<Statistics::Stats>();
    stats->AddEvaluation(KindOf(number), ScoreOf(number));
    stats->TotalSavingsPerMonth = number;
    return Save(std::nullopt, number, SpendingOf(number), CashOf(number), AchievementsOf(number),
                std::move(stats));
}

std::optional<std::int32_t> SequenceNumber(const Save& save) {
    const std::int32_t number = save.CurrentDay;
    // Numbering starts at 1 and NextSave always supplies statistics, so a save lacking either is
    // foreign. The test also has to come before the dereference below.
    if (number < 1 || !save.Stats || save.Month)
        return std::nullopt;
    const Statistics::Stats& stats = *save.Stats;
    // One attempt is added per step, so the total over all kinds equals the number only if no step
    // was lost or repeated.
    if (AttemptCount(stats) != number || stats.TotalSavingsPerMonth != number)
        return std::nullopt;
    // The expected values are computed afresh from the number. Cash is compared as text, so this
    // relies on ToJson giving the same string for the same cash.
    if (save.MonthEconomics != SpendingOf(number) ||
        save.SerializableMoneyBreakdown != CashOf(number) ||
        save.Achievements != AchievementsOf(number))
        return std::nullopt;
    return number;
}

}  // namespace SaveWriter
