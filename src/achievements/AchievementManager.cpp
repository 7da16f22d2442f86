/*
 * Compares the player's statistics with the thresholds of the achievement library and records and
 * announces what has been reached. CheckAchievements drives it: for every achievement whose name
 * is not yet in Player::AchievementNames it calls IsAchievementCompleted, which picks a test by
 * type, and passes a success to UnlockAchievement. The tests are static and only read the
 * statistics, while unlocking changes the shared player state and requests a popup. The static
 * instance reference keeps a single manager registered, set in Awake and released in OnDestroy.
 */
#include "achievements/AchievementManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "localisation/LocalisationManager.h"
#include "player/Player.h"
#include "player/StatsMembers.h"
#include "popup/PopupManager.h"

namespace Achievements {

using Corvex::Localisation::LocalisationManager;

// Passes the static reference itself, so that a manager found by the search can be stored in it
// and the next call needs no search.
AchievementManager* AchievementManager::Instance() {
    return Engine::FindCachedObjectOfType(instance);
}

void AchievementManager::Awake() {
    // The comparison with this lets a manager pass that Instance() registered before its Awake
    // ran; without it, such an object would destroy itself as a duplicate.
    if (AchievementManager* live = instance.Get(); live != nullptr && live != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::DontDestroyOnLoad(gameObject());
}

void AchievementManager::OnDestroy() {
    // A duplicate removed by Awake ends up here too, and it must not clear the registration of the
    // manager that stays.
    if (instance.Get() == this)
        instance.Reset();
}

void AchievementManager::CheckAchievements() {
    // Holding a shared_ptr of its own keeps this statistics object alive through the loop, even if
    // Player::Stats is pointed at another one meanwhile.
    const std::shared_ptr<Statistics::Stats> stats = Player::Stats;
    if (!stats || !AchievementLibrary)
        return;
    // A copy: an unlock's popup code may not touch the library, but the list stays stable.
    const std::vector<Achievement> achievements = AchievementLibrary->Achievements;
    for (const Achievement& achievement : achievements) {
        // Looked up afresh for every achievement, so names added earlier in this same loop count
        // as well. If two library entries share a name and both are reached, the second is skipped
        // and only one popup is requested.
        const auto& unlocked = Player::AchievementNames;
        if (std::find(unlocked.begin(), unlocked.end(), achievement.Name) != unlocked.end())
            continue;
        if (IsAchievementCompleted(achievement, *stats))
            UnlockAchievement(achievement);
    }
}

bool AchievementManager::IsAchievementCompleted(const Achievement& achievement,
                                                const Statistics::Stats& stats) {
    // The five score types share one test that finds its evaluation through GetEvaluationForType.
    // TOTAL_SCORE and ATTEMPTS share another that adds up all evaluations. A new type needs a case
    // here, otherwise it falls through to the final return and never unlocks.
    switch (achievement.AchievementType) {
        case AchievementType::PERFECT_PAYER:
            return IsPerfectPaymentAchievemntUnlocked(achievement, stats);
        case AchievementType::SPENDER:
            return IsSpenderAchievementUnlocked(achievement, stats);
        case AchievementType::SAVINGS:
            return IsSavingsAchievementUnlocked(achievement, stats);
        case AchievementType::TRAVELLING_SCORE:
        case AchievementType::FOOD_DELIVERY_SCORE:
        case AchievementType::COUNTING_MINIGAME_SCORE:
        case AchievementType::PAYING_MINIGAME_SCORE:
        case AchievementType::COUNT_CHANGE_MINIGAME_SCORE:
            return IsTotalScoreAchievementUnlocked(achievement, stats);
        case AchievementType::TOTAL_SCORE:
        case AchievementType::ATTEMPTS:
            return IsSumAchievementUnlocked(achievement, stats);
        case AchievementType::ALL_MINIGAMES:
            return IsAllMinigamesAchievementUnlocked(achievement, stats);
    }
    return false;
}

// The pointer refers into the stats argument and must not outlive it. A new score type has to be
// added here as well as in IsAchievementCompleted, since a null result makes its test fail.
const Statistics::EventEvaluation* AchievementManager::GetEvaluationForType(
    AchievementType type, const Statistics::Stats& stats) {
    switch (type) {
        case AchievementType::TRAVELLING_SCORE:
            return &stats.TravelEvaluation;
        case AchievementType::FOOD_DELIVERY_SCORE:
            return &stats.FoodOrderEvaluation;
        case AchievementType::COUNTING_MINIGAME_SCORE:
            return &stats.CountMoneyEvaluation;
        case AchievementType::PAYING_MINIGAME_SCORE:
            return &stats.PayMinigameEvaluation;
        case AchievementType::COUNT_CHANGE_MINIGAME_SCORE:
            // The count change minigame keeps its own evaluation; measuring the count amount
            // game here would make this the same achievement as COUNTING_MINIGAME_SCORE.
            return &stats.CountChangeEvaluation;
        default:
            return nullptr;
    }
}

bool AchievementManager::IsTotalScoreAchievementUnlocked(const Achievement& achievement,
                                                         const Statistics::Stats& stats) {
    const Statistics::EventEvaluation* evaluation =
        GetEvaluationForType(achievement.AchievementType, stats);
    return evaluation != nullptr && evaluation->TotalScore() >= achievement.Threshold;
}

bool AchievementManager::IsPerfectPaymentAchievemntUnlocked(const Achievement& achievement,
                                                            const Statistics::Stats& stats) {
    return stats.PerfectPayments >= achievement.Threshold;
}

bool AchievementManager::IsSpenderAchievementUnlocked(const Achievement& achievement,
                                                      const Statistics::Stats& stats) {
    // The threshold is a whole number but the spendings can have a fraction, so the comparison is
    // made in float: a threshold of 50 is reached at 50.0 and not yet at 49.99.
    return stats.TotalSpendingsInEuro >= static_cast<float>(achievement.Threshold);
}

bool AchievementManager::IsSavingsAchievementUnlocked(const Achievement& achievement,
                                                      const Statistics::Stats& stats) {
    return stats.TotalSavingsPerMonth >= achievement.Threshold;
}

bool AchievementManager::IsSumAchievementUnlocked(const Achievement& achievement,
                                                  const Statistics::Stats& stats) {
    // Summed wide: a long game's figures cannot wrap round to a small number.
    std::int64_t sum = 0;
    // Walks the table of member pointers instead of naming the evaluations, so an evaluation added
    // to kEvaluations counts here without a change. For TOTAL_SCORE, evaluations scoring 40, 35
    // and 30 with the rest at 0 give 105, which reaches a threshold of 100.
    for (const auto& member : Statistics::Detail::kEvaluations) {
        const Statistics::EventEvaluation& evaluation = stats.*member.field;
        sum += achievement.AchievementType == AchievementType::TOTAL_SCORE ? evaluation.TotalScore()
                                                                           : evaluation.Attempts();
    }
    return sum >= achievement.Threshold;
}

bool AchievementManager::IsAllMinigamesAchievementUnlocked(const Achievement& achievement,
                                                           const Statistics::Stats& stats) {
    // Counts the recorded actions whose Evaluation is at least score; an evaluation without
    // actions gives 0.
    const auto countAtLeast = [](const Statistics::EventEvaluation& evaluation, int score) {
        return std::count_if(evaluation.Actions().begin(), evaluation.Actions().end(),
                             [score](const auto& action) { return action.Evaluation >= score; });
    };
    const auto threshold = static_cast<std::ptrdiff_t>(achievement.Threshold);
    // The games are tested one by one and not added up: with a threshold of 5, counts of 7, 5 and
    // 4 fail because of the last. Paying uses a minimum of 2 where the counting games use 1, so a
    // payment judged 1 does not count. A threshold of 0 is met before anything was played.
    return countAtLeast(stats.CountMoneyEvaluation, 1) >= threshold &&
           countAtLeast(stats.CountChangeEvaluation, 1) >= threshold &&
           countAtLeast(stats.PayMinigameEvaluation, 2) >= threshold;
}

void AchievementManager::UnlockAchievement(const Achievement& achievement) {
    // The name is recorded before the popup is requested, so a check that runs after this point
    // already finds the achievement unlocked and does not announce it twice.
    Player::AchievementNames.push_back(achievement.Name);
    Player::History.NoteAchievement(achievement.Name);
    Engine::LogInfo("Achievement Unlocked: " + achievement.Name);
    ShowAchievementMessage(achievement);
}

void AchievementManager::ShowAchievementMessage(const Achievement& achievement) {
    // Everything the player reads goes through the dictionary, these texts too.
    Popup::PopupCreateInfo info;
    info.PopupType = Popup::PopupType::LARGE;
    info.BlockBackground = true;
    info.Title = LocalisationManager::T("Congratulations!");
    // The popup shows the picture and the translated description, not the achievement's name. Icon
    // is an art id and therefore bypasses the translation.
    info.Content = {Popup::PopupContent::MakeImage(achievement.Icon),
                    Popup::PopupContent::MakeText(LocalisationManager::T(achievement.Description))};
    info.LeftButtonCreateInfo.IsUsed = false;
    info.RightButtonCreateInfo.IsUsed = true;
    info.RightButtonCreateInfo.Text = LocalisationManager::T("Continue");
    // The info is moved into the popup manager, so it must be complete by now and must not be read
    // afterwards.
    Popup::PopupManager::ShowPopup(std::move(info));
}

}  // namespace Achievements
