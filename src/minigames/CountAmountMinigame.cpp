/*
 * Runs a quiz in rounds: StartGame opens the screen, CreateQuestion draws an amount with its
 * answers, and the questionnaire's correct-answer event leads to ShowPerfectMessage, whose popup
 * button calls CreateQuestion again. The rounds share amountInEuro, stored when a question is made
 * and read when the solved question is recorded. isStarting stays set until StartAsync has
 * finished.
 */
#include "minigames/CountAmountMinigame.h"

#include <algorithm>
#include <vector>

#include "cash/MoneyPieceManager.h"
#include "localisation/LocalisationManager.h"
#include "minigames/MinigameDraws.h"
#include "minigames/QuestionnaireManager.h"
#include "money/MoneyManager.h"
#include "popup/PopupManager.h"

using Corvex::Localisation::LocalisationManager;
using Valdrin::General::PanelTag;

void CountAmountMinigame::StartGame() {
    if (isStarting)
        return;
    // Set before the task starts, because StartAsync clears it at its end.
    isStarting = true;
    StartTask(StartAsync());
    ShowOverlay(true);
    ArmEndButton(Bound(&CountAmountMinigame::EndGame));
}

Engine::Task<> CountAmountMinigame::StartAsync() {
    co_await OpenScreen(PanelTag::COUNT_MINIGAME);
    CreateQuestion();
    if (auto* questionnaire = QuestionnaireManager::Instance()) {
        // Clearing first keeps a restart from adding a second listener, which would score one
        // answer twice.
        questionnaire->OnCorrectAsnwerSelected.RemoveAllListeners();
        questionnaire->OnCorrectAsnwerSelected.AddListener(
            Bound(&CountAmountMinigame::ShowPerfectMessage));
    }
    isStarting = false;
}

void CountAmountMinigame::CreateQuestion() {
    const float amount = Minigames::GetRandomFloat(LOWER_RANDOM_NUMBER, UPPER_RANDOM_NUMBER);
    amountInEuro = amount;
    std::vector<float> answers{amount};
    while (answers.size() < 4) {
        const float candidate = Minigames::GetRandomFloat(LOWER_RANDOM_NUMBER, UPPER_RANDOM_NUMBER);
        // Exact comparison works because both sides come from the same five-cent rounding, so
        // equal amounts are equal floats. The range holds 1801 steps, leaving plenty for four
        // different answers.
        if (std::find(answers.begin(), answers.end(), candidate) == answers.end())
            answers.push_back(candidate);
    }
    Minigames::ShuffleByRandomKeys(answers);

    Valdrin::General::CreateQuestionInfo info;
    info.questionText = LocalisationManager::T("What is the amount shown on screen?");
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (answers[i] == amount)
            info.correctAnswerIndex = static_cast<std::int32_t>(i);
        info.answers.push_back(Minigames::FormatAmount(answers[i]));
    }
    if (auto* questionnaire = QuestionnaireManager::Instance())
        questionnaire->CreateQuestion(info);

    auto* money = Money::MoneyManager::Instance();
    auto pieces = Money::MoneyPieceManager::Instance();
    if (money != nullptr && pieces) {
        if (auto breakdown = money->GenerateRandomBreakdown(amount, false))
            pieces->ShowMoney({Valdrin::General::Position::DROPZONE, *breakdown});
    }
    OnNewQuestion.Invoke();
}

void CountAmountMinigame::ShowPerfectMessage() {
    Popup::PopupCreateInfo info = Popup::PopupManager::GetCongratulationsInfo();
    info.RightButtonCreateInfo.OnClickAction = Bound(&CountAmountMinigame::CreateQuestion);
    Popup::PopupManager::ShowPopup(std::move(info));
    // Recorded at once, while amountInEuro still holds the solved question; the popup's button
    // overwrites it.
    OnGameCompleted();
}

void CountAmountMinigame::OnGameCompleted() {
    // Played directly, since SoundFor(1) would give the CORRECT sound.
    Valdrin::Audio::AudioManager::PlayAudio(Valdrin::Audio::AudioTag::PERFECT);
    Minigames::RecordAttempt(PaymentEvents::Type::COUNT_MONEY_MINIGAME, 1, amountInEuro);
}

void CountAmountMinigame::EndGame() {
    ShowOverlay(false);
    OnEnded.Invoke();
}
