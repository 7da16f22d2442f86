/*
 * Asks for the change due on a purchase, round after round. StartQuestion picks a product and one
 * of its payments, SetQuestion stores and shows both, and CreateChangeQuestion works out the
 * change and invents the wrong answers. A correct answer reaches ShowPerfectMessage through the
 * questionnaire's event, and the popup's button returns to StartQuestion. currentProduct,
 * currentPayment and correctChangeInEuro carry a round from its setup to its scoring.
 */
#include "minigames/CountChangeMinigame.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cash/MoneyPieceManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "localisation/LocalisationManager.h"
#include "minigames/QuestionnaireManager.h"
#include "popup/PopupManager.h"

using Corvex::Localisation::LocalisationManager;
using Minigames::RoundToNearestFiveCents;
using Valdrin::General::PanelTag;
using Valdrin::General::Product;

void CountChangeMinigame::StartGame() {
    if (isStarting)
        return;
    isStarting = true;
    StartTask(StartAsync());
    ShowOverlay(true);
    ArmEndButton(Bound(&CountChangeMinigame::EndGame));
}

Engine::Task<> CountChangeMinigame::StartAsync() {
    co_await OpenScreen(PanelTag::COUNT_CHANGE_MINIGAME);
    if (auto* questionnaire = QuestionnaireManager::Instance()) {
        questionnaire->OnCorrectAsnwerSelected.RemoveAllListeners();
        questionnaire->OnCorrectAsnwerSelected.AddListener(
            Bound(&CountChangeMinigame::ShowPerfectMessage));
    }
    // Asked after the listener is in place, so a correct answer to the first question is already
    // heard.
    StartQuestion();
    isStarting = false;
}

// ProductCycle gives -1 for an empty list, which becomes a default product here; StartQuestion
// turns an empty list away before it gets this far.
Product CountChangeMinigame::GetRandomProduct() {
    const int i = cycle.Next(static_cast<int>(productList.Products.size()));
    return i < 0 ? Product{} : productList.Products[static_cast<std::size_t>(i)];
}

Money::MoneyBreakdown CountChangeMinigame::GetRandomMoneyBreakDown(const Product& product) {
    const auto& payments = product.ChangeMinigameMoneyBreakdown;
    if (payments.empty())
        return Money::MoneyBreakdown(0);
    return payments[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(payments.size())))];
}

void CountChangeMinigame::ShowProduct(const Product& product) {
    if (auto* title = productTitleText.Get())
        title->text = LocalisationManager::T(product.Title);
    if (auto* image = productImage.Get())
        image->sprite = product.Image;
    if (auto* cost = costText.Get())
        cost->text = Minigames::FormatEuros(product.Cost);
}

void CountChangeMinigame::StartQuestion() {
    // An ordinary return, so StartAsync still goes on to clear isStarting and a later start is
    // possible.
    if (productList.Products.empty()) {
        Engine::LogError("The change minigame has no products.");
        return;
    }
    Product product = GetRandomProduct();
    Money::MoneyBreakdown payment = GetRandomMoneyBreakDown(product);
    SetQuestion(product, payment);
}

void CountChangeMinigame::SetQuestion(const Product& product,
                                      const Money::MoneyBreakdown& payment) {
    // The product and the payment are both stored before CreateChangeQuestion, which takes no
    // arguments and reads them from the fields.
    currentProduct = product;
    ShowProduct(currentProduct);
    currentPayment = payment;
    if (auto pieces = Money::MoneyPieceManager::Instance())
        pieces->ShowMoney({Valdrin::General::Position::DROPZONE, currentPayment});
    CreateChangeQuestion();
    OnNewQuestion.Invoke();
}

void CountChangeMinigame::CreateChangeQuestion() {
    // A price of 17.35 paid with 20.00 gives 2.65. Rounding removes the float error of the
    // subtraction.
    const float correct =
        RoundToNearestFiveCents(currentPayment.TotalValueInEuros() - currentProduct.Cost);
    correctChangeInEuro = correct;
    std::vector<float> answers{correct};
    // Amounts less than a cent apart count as the same. Real neighbours differ by five cents, so
    // the tolerance never merges two different answers.
    const auto isNew = [&answers](float w) {
        return std::none_of(answers.begin(), answers.end(),
                            [w](float a) { return std::fabs(a - w) < 0.01f; });
    };
    // Each pass offers a larger amount, a smaller one and one independent of the change. For a
    // change of 2.65 the larger lies between 3.15 and 7.65, and the smaller can reach 0.00, which
    // the check for positive amounts rejects. Passes repeat until four answers are found.
    while (answers.size() < 4) {
        const float above = RoundToNearestFiveCents(
            correct + RoundToNearestFiveCents(Engine::Random::Range(0.5f, 5.0f)));
        const float below =
            RoundToNearestFiveCents(correct - RoundToNearestFiveCents(Engine::Random::Range(
                                                  0.5f, std::min(correct, 3.0f))));
        const float free = RoundToNearestFiveCents(Engine::Random::Range(0.1f, 10.0f));
        for (float w : {above, below, free}) {
            // A second pass may need only one more answer, so the limit is checked before each
            // candidate and not just once per pass.
            if (answers.size() >= 4)
                break;
            if (w <= 0.0f || !isNew(w))
                continue;
            answers.push_back(w);
        }
    }
    Minigames::ShuffleByRandomKeys(answers);

    Valdrin::General::CreateQuestionInfo info;
    info.questionText = LocalisationManager::T("What is the correct change for this purchase?");
    // Minus one means not found yet, as zero is a valid position. The search runs after the
    // shuffle because only then is the display order known.
    info.correctAnswerIndex = -1;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (info.correctAnswerIndex < 0 && std::fabs(answers[i] - correct) < 0.01f)
            info.correctAnswerIndex = static_cast<std::int32_t>(i);
        info.answers.push_back(Minigames::FormatEuros(answers[i]));
    }
    if (auto* questionnaire = QuestionnaireManager::Instance())
        questionnaire->CreateQuestion(info);
}

void CountChangeMinigame::ShowPerfectMessage() {
    Popup::PopupCreateInfo info = Popup::PopupManager::GetCongratulationsInfo();
    info.RightButtonCreateInfo.OnClickAction = Bound(&CountChangeMinigame::StartQuestion);
    Popup::PopupManager::ShowPopup(std::move(info));
    OnGameEnd();
}

// Scored with 1, like a counted amount, although the sound is the perfect one.
void CountChangeMinigame::OnGameEnd() {
    Valdrin::Audio::AudioManager::PlayAudio(Valdrin::Audio::AudioTag::PERFECT);
    Minigames::RecordAttempt(PaymentEvents::Type::COUNT_CHANGE_MINIGAME, 1, correctChangeInEuro);
}

void CountChangeMinigame::EndGame() {
    ShowOverlay(false);
    OnEnded.Invoke();
}
