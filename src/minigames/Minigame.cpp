/*
 * Holds the steps the minigames share around their own rounds: opening the screen, showing the
 * overlay, arming the end button and recording a result. The overlay's active state doubles as the
 * running state, so ShowOverlay is what makes IsRunning change.
 */
#include "minigames/Minigame.h"

#include <exception>
#include <string>
#include <utility>

#include "achievements/AchievementManager.h"
#include "engine/core/Log.h"
#include "player/Player.h"
#include "rest/AnalyticsManager.h"
#include "save/SaveManager.h"
#include "screen_flow/PanelManager.h"

namespace Minigames {

void RecordAttempt(PaymentEvents::Type type, std::int32_t evaluation, float amountInEuro) {
    // Added first, so that the achievement check and the save both run with this attempt counted.
    Player::Stats->AddEvaluation(type, evaluation);
    if (auto* achievements = Achievements::AchievementManager::Instance())
        achievements->CheckAchievements();
    Analytics::AnalyticsManager::SendAnalytics(type, evaluation, amountInEuro);
    SaveManager::SaveGame();
}

Valdrin::Audio::AudioTag SoundFor(std::int32_t evaluation) {
    using Valdrin::Audio::AudioTag;
    return evaluation >= 2   ? AudioTag::PERFECT
           : evaluation == 1 ? AudioTag::CORRECT
                             : AudioTag::FAILED;
}

}  // namespace Minigames

// Without an overlay the minigame never counts as running.
bool Minigame::IsRunning() const {
    const auto* overlay = minigameCanvas.Get();
    return overlay != nullptr && overlay->ActiveSelf();
}

Engine::Task<> Minigame::OpenScreen(Valdrin::General::PanelTag panelTag) {
    auto* panels = Valdrin::General::PanelManager::Instance();
    if (panels == nullptr) {
        Engine::LogWarning("No panel manager: the minigame is shown where it is.");
        co_return;
    }
    // Caught here so that the StartAsync waiting on this call continues to its last line, where
    // isStarting is cleared.
    try {
        co_await panels->OpenPanelAsync(panelTag);
    } catch (const std::exception& error) {
        Engine::LogError(std::string("The minigame screen did not come in: ") + error.what());
    }
}

void Minigame::ShowOverlay(bool shown) {
    if (auto* overlay = minigameCanvas.Get())
        overlay->SetActive(shown);
}

void Minigame::ArmEndButton(std::function<void()> action) {
    if (auto* button = endGameButton.Get()) {
        // Replaces earlier actions; otherwise arming again would end the minigame several times
        // per click.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(action));
    }
}
