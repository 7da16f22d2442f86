#pragma once
// Checks the achievements of the library against the player's statistics after every payment
// and minigame, unlocks those reached (once per player: the names go into
// Player::AchievementNames, which travels with the save) and announces each unlock in a large
// popup, queued behind the caller's own result popup.
//
// One manager for the whole run: the first one created registers itself and survives scene
// changes; a later one (a scene that carries its own) removes its object at once.
#include <memory>

#include "achievements/Achievement.h"
#include "engine/scene/Component.h"
#include "player/Stats.h"

namespace Achievements {

class AchievementManager : public Engine::Cloneable<AchievementManager> {
public:
    // The library asset, set in the scene; without one nothing is checked.
    std::shared_ptr<const Achievements::AchievementLibrary> AchievementLibrary;

    // The registered manager; when none is (or it was destroyed), the first one found in the
    // loaded scenes, which is then registered. Null when there is none.
    static AchievementManager* Instance();

    // Unlocks every achievement of the library that is reached and not yet unlocked, in
    // library order. Call it after the statistics were updated and the result popup requested.
    void CheckAchievements();

    // Whether the statistics reach the achievement's threshold. Besides the single figures
    // and evaluations: TOTAL_SCORE is the sum of every evaluation's total score, ATTEMPTS the
    // number of judged attempts of every kind, and ALL_MINIGAMES is reached when each of the
    // three minigames was answered correctly at least Threshold times (a counting question
    // answered right, a product paid exactly).
    static bool IsAchievementCompleted(const Achievement& achievement,
                                       const Statistics::Stats& stats);
    // The evaluation a score type measures; null for the other types.
    static const Statistics::EventEvaluation* GetEvaluationForType(AchievementType type,
                                                                   const Statistics::Stats& stats);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static bool IsTotalScoreAchievementUnlocked(const Achievement& achievement,
                                                const Statistics::Stats& stats);
    static bool IsPerfectPaymentAchievemntUnlocked(const Achievement& achievement,
                                                   const Statistics::Stats& stats);
    static bool IsSpenderAchievementUnlocked(const Achievement& achievement,
                                             const Statistics::Stats& stats);
    static bool IsSavingsAchievementUnlocked(const Achievement& achievement,
                                             const Statistics::Stats& stats);
    static bool IsSumAchievementUnlocked(const Achievement& achievement,
                                         const Statistics::Stats& stats);
    static bool IsAllMinigamesAchievementUnlocked(const Achievement& achievement,
                                                  const Statistics::Stats& stats);
    void UnlockAchievement(const Achievement& achievement);
    void ShowAchievementMessage(const Achievement& achievement);

    static inline Engine::Ref<AchievementManager> instance;
};

}  // namespace Achievements
