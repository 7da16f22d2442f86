#pragma once
// The one player of a run: cash, the current month's spending, statistics, unlocked
// achievements and the game account identifier. Class-wide state that every part of the game
// reads and changes directly; there are no instances.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "money/MoneyBreakdown.h"
#include "player/MonthEconomics.h"
#include "player/Save.h"
#include "player/Stats.h"

class Player {
public:
    Player() = delete;

    // The salary in euros paid at the start of every month.
    static constexpr float SALARY = 800.0f;

    // The game account: "OfflinePlayer" offline, the chosen account's identifier online; none
    // until sign-in sets it.
    static inline std::optional<std::string> ID;
    // Spending of the month being played.
    static inline MonthEconomics LastMonthEconomics;
    // Raised with the new cash whenever it is replaced (not when a save is loaded).
    static inline Engine::Event<std::shared_ptr<Money::MoneyBreakdown>> OnBreakdownChange;
    // Shared with the current save, which carries the live statistics.
    static inline std::shared_ptr<Statistics::Stats> Stats = std::make_shared<Statistics::Stats>();
    // Names of the achievements unlocked so far, in unlock order.
    static inline std::vector<std::string> AchievementNames;
    // The finished months and when each achievement was earned (the progress screen's).
    static inline Statistics::PlayHistory History;

    // The cash object itself, not a copy; null only if a caller stored null.
    static std::shared_ptr<Money::MoneyBreakdown> GetMoneyBreakdown() { return moneyBreakdown; }
    // Stores this breakdown (shared, not copied) as the cash and raises OnBreakdownChange.
    static void ChangeMoneyBreakdown(std::shared_ptr<Money::MoneyBreakdown> moneyBreakdown);

    // Takes over the player part of a save: the cash when its text is not empty (no event),
    // the save's own Stats object (or a new one), and its achievements (or none). ID and
    // LastMonthEconomics stay. A missing save changes nothing. The cash text is read before
    // anything changes, so a text that does not read (it raises, as the breakdown reader
    // does) leaves the player as it was; saves read by Save::FromJson never hold such a text.
    static void LoadSave(const Save* save);
    static void LoadSave(const std::shared_ptr<Save>& save) { LoadSave(save.get()); }

    // A fresh player: no cash, no spending, new statistics, no achievements; then
    // OnBreakdownChange with the new empty cash. ID stays.
    static void ResetSession();

    // Books a payment of `amount` cents in the month, and in euros in the statistics.
    static void AddSpenting(std::int32_t amount, bool isOptional);

    // Closes the month of that number once: its salary and spending go into History, and
    // the euros of the salary left unspent (none when overspent) are added to
    // Stats->TotalSavingsPerMonth. False, changing nothing, when that month is already in.
    static bool CloseMonth(std::int32_t monthCount);

    // For tests: everything back to its first-use state, ID unset and no subscribers.
    static void ResetForTests();

private:
    static inline std::shared_ptr<Money::MoneyBreakdown> moneyBreakdown =
        std::make_shared<Money::MoneyBreakdown>(0);
};
