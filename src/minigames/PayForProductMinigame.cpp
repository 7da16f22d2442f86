/*
 * Lets the player pay for a product with dealt money and judges each press of the pay button.
 * StartPaymentMinigame sets up a round: price, wallet, empty drop zone and end button. TryPay
 * compares the drop zone with costInCents, shows the matching popup and passes a score of 0, 1 or
 * 2 to OnGameEnd. After a perfect or overpaid attempt the popup's button calls
 * StartPaymentMinigame again, and settled blocks further presses until that round is ready.
 */
#include "minigames/PayForProductMinigame.h"

#include <cmath>
#include <utility>

#include "achievements/AchievementManager.h"
#include "cash/MoneyPieceManager.h"
#include "engine/core/Culture.h"
#include "engine/core/Log.h"
#include "localisation/LocalisationManager.h"
#include "money/MoneyManager.h"
#include "player/Player.h"
#include "popup/PopupManager.h"
#include "rest/AnalyticsManager.h"
#include "save/SaveManager.h"

using Corvex::Localisation::LocalisationManager;
using Valdrin::General::PanelTag;
using Valdrin::General::Product;

void PayForProductMinigame::StartGame() {
    if (isStarting)
        return;
    isStarting = true;
    Initialize();
    StartTask(StartAsync());
    ShowOverlay(true);
}

// Undone by EndGame, which hides the pay button and removes its action, so this has to run at
// every start.
void PayForProductMinigame::Initialize() {
    if (auto* button = tryPayingButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(Bound(&PayForProductMinigame::TryPay));
        button->gameObject().SetActive(true);
    }
}

Engine::Task<> PayForProductMinigame::StartAsync() {
    co_await OpenScreen(PanelTag::PAY_MINIGAME);
    StartPaymentMinigame();
    isStarting = false;
}

Product PayForProductMinigame::GetRandomProduct() {
    const int i = cycle.Next(static_cast<int>(productList.Products.size()));
    return i < 0 ? Product{} : productList.Products[static_cast<std::size_t>(i)];
}

void PayForProductMinigame::StartPaymentMinigame() {
    if (productList.Products.empty()) {
        Engine::LogError("The pay minigame has no products.");
        return;
    }
    const Product product = GetRandomProduct();
    costAmount = product.Cost;
    // Rounded, not cut off: 1.05 times 100 is slightly below 105 in single precision and would
    // otherwise become 104, making an exact payment count as overpaid.
    costInCents = static_cast<std::int32_t>(std::nearbyint(product.Cost * 100.0f));
    ShowProduct(product);
    GiveWalletMoney();
    if (auto* zone = moneyDropZone.Get())
        zone->ResetDropzone();
    // Armed again with every product; ArmEndButton replaces the old action, so repeats do not pile
    // up.
    ArmEndButton(Bound(&PayForProductMinigame::EndGame));
    if (auto* title = titleText.Get())
        title->text = LocalisationManager::T("Pay for this item");
    // Reopened only after the new price, wallet and drop zone are set, so a press cannot judge the
    // old payment against the new price.
    settled = false;
    OnNewQuestion.Invoke();
}

void PayForProductMinigame::ShowProduct(const Product& product) {
    if (auto* title = productTitleText.Get())
        title->text = LocalisationManager::T(product.Title);
    if (auto* image = productImage.Get()) {
        image->sprite = product.Image;
        image->preserveAspect = true;
    }
    if (auto* cost = costText.Get())
        cost->text = Engine::Culture::Current().FormatGeneral(product.Cost) + "€";
}

void PayForProductMinigame::GiveWalletMoney() {
    auto* money = Money::MoneyManager::Instance();
    auto pieces = Money::MoneyPieceManager::Instance();
    if (money == nullptr || !pieces) {
        Engine::LogError("The pay minigame has no money to deal.");
        return;
    }
    // The exact mix guarantees that a perfect payment is possible; the raised one adds further
    // pieces to choose from. The wallet is dealt only when both exist.
    const auto exact = money->GenerateRandomBreakdown(costAmount, false);
    const auto raised = money->GenerateRandomBreakdown(costAmount, true);
    if (!exact || !raised)
        return;
    pieces->ShowMoney({Valdrin::General::Position::WALLET, *exact + *raised});
}

void PayForProductMinigame::TryPay() {
    if (settled)
        return;
    const auto* zone = moneyDropZone.Get();
    // A missing drop zone counts as nothing paid. Whole cents make the test for an exact payment
    // reliable.
    const int paid = zone != nullptr ? zone->GetTotalValueInCents() : 0;
    if (paid > costInCents) {
        // Set before the popup and the scoring, so this payment is judged once. The underpaid
        // branch leaves it unset, and every further try is scored.
        settled = true;
        ShowOverpaidMessage(paid);
        OnGameEnd(1);
    } else if (paid == costInCents) {
        settled = true;
        ShowPerfectPaymentMessage();
        OnGameEnd(2);
    } else {
        ShowUnderpaidMessage();
        OnGameEnd(0);
    }
}

void PayForProductMinigame::ShowOverpaidMessage(int dropZoneMoney) {
    // Subtracted in cents and converted last: 400 paid for 340 leaves 60, shown as 0.60.
    const float change = static_cast<float>(dropZoneMoney - costInCents) / 100.0f;
    Popup::PopupCreateInfo info = Popup::PopupManager::GetOverpaidInfo(change);
    info.RightButtonCreateInfo.OnClickAction = Bound(&PayForProductMinigame::StartPaymentMinigame);
    Popup::PopupManager::ShowPopup(std::move(info));
}

void PayForProductMinigame::ShowPerfectPaymentMessage() {
    Popup::PopupCreateInfo info = Popup::PopupManager::GetPerfectPaymentInfo();
    info.RightButtonCreateInfo.OnClickAction = Bound(&PayForProductMinigame::StartPaymentMinigame);
    Popup::PopupManager::ShowPopup(std::move(info));
}

// No button action is set here, unlike in the other two messages, so price and drop zone stay as
// they are for the next try.
void PayForProductMinigame::ShowUnderpaidMessage() {
    Popup::PopupManager::ShowPopup(Popup::PopupManager::GetUnderpaidInfo());
}

// Follows the order of RecordAttempt, but also runs for failed attempts and raises the perfect
// payment count before saving, so that the save includes it.
void PayForProductMinigame::OnGameEnd(int score) {
    // The sound tells the judgement, as a payment's does.
    Valdrin::Audio::AudioManager::PlayAudio(Minigames::SoundFor(score));
    Player::Stats->AddEvaluation(PaymentEvents::Type::PAY_MINIGAME, score);
    if (auto* achievements = Achievements::AchievementManager::Instance())
        achievements->CheckAchievements();
    // Counted after the check: a perfect payment counts for achievements from the next one.
    if (score == 2)
        Player::Stats->PerfectPayments += 1;
    Analytics::AnalyticsManager::SendAnalytics(PaymentEvents::Type::PAY_MINIGAME, score,
                                               costInCents);
    // Saved, as the counting minigames do: quitting after practising keeps the results.
    SaveManager::SaveGame();
}

// The product cycle is left alone, so the next start continues with products not yet used.
void PayForProductMinigame::EndGame() {
    if (auto* button = tryPayingButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->gameObject().SetActive(false);
    }
    ShowOverlay(false);
    OnEnded.Invoke();
}
