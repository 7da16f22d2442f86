/*
 * Takes a payment through its phases: StartEvent claims the manager, RunEvent presents the event
 * and opens the pay button, TryPaying judges each press, and Close settles the cash and saves. The
 * cost is fixed once in cents and used for the comparison, the booking and the analytics. While
 * the payment runs, the pieces in wallet and drop zone are the working state; the player's stored
 * cash is replaced only in Close. The phase guards each entry point, so the order in which it is
 * set matters.
 */
#include "payment_flow/PaymentEventManager.h"

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "achievements/AchievementManager.h"
#include "cash/MoneyDropZone.h"
#include "cash/MoneyPieceManager.h"
#include "cash/Wallet.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Find.h"
#include "money/MoneyManager.h"
#include "payment_flow/PaymentExplanation.h"
#include "player/Player.h"
#include "popup/PopupManager.h"
#include "rest/AnalyticsManager.h"
#include "save/SaveManager.h"
#include "screen_flow/AudioManager.h"
#include "screen_flow/TransitionManager.h"

namespace PaymentEvents {

using Valdrin::Audio::AudioManager;
using Valdrin::Audio::AudioTag;
using Valdrin::General::PanelTag;

namespace {

// A player without a stored breakdown counts as having no cash.
Money::MoneyBreakdown PlayerCash() {
    const auto cash = Player::GetMoneyBreakdown();
    return cash ? *cash : Money::MoneyBreakdown(0);
}

}  // namespace

PaymentEventManager::PaymentEventManager(const PaymentEventManager& other)
    : Cloneable(other),
      moneyDropZone(other.moneyDropZone),
      billContainer(other.billContainer),
      optionalEventContainer(other.optionalEventContainer),
      payButton(other.payButton) {}

PaymentEventManager* PaymentEventManager::Instance() {
    return Engine::FindCachedObjectOfType(instance);
}

// Open and Settled are left alone: the presenting sequence has done its work by then, and the pay
// button or the popup's "Continue" can still finish the payment.
void PaymentEventManager::OnDisable() {
    // Deactivation stops the presenting sequence; no payment is under way after it.
    if (phase == Phase::Presenting)
        phase = Phase::Idle;
}

void PaymentEventManager::OnDestroy() {
    if (instance.Get() == this)
        instance.Reset();
}

Engine::TaskHandle PaymentEventManager::StartEvent(PaymentEvent paymentEvent) {
    if (phase != Phase::Idle) {
        Engine::LogWarning("A payment is already under way. Ignoring new payment request.");
        return {};
    }
    // Claimed before the task starts, so that a second request is refused from the first moment of
    // the sequence.
    phase = Phase::Presenting;
    closesUnpaid = false;
    Engine::TaskHandle handle = StartTask(RunEvent(std::move(paymentEvent)));
    // Refused (inactive manager): nothing runs, so nothing is under way either.
    if (handle.IsDone() && phase == Phase::Presenting)
        phase = Phase::Idle;
    return handle;
}

Engine::Task<> PaymentEventManager::RunEvent(PaymentEvent paymentEvent) {
    SetPayButtonShown(false);

    isOptional = IsOptionalEvent(paymentEvent);
    currentContainer = GetContainer(paymentEvent);

    std::int32_t cost = paymentEvent.AverageCostInCents;
    if (paymentEvent.IsCostRandomized)
        cost = RandomCostRange(cost);
    // Drawn once per payment. Drawing again later would judge the player against another price
    // than the one on the screen.
    costInCents = cost;

    if (auto* container = currentContainer.Get())
        container->ShowEvent(paymentEvent, static_cast<float>(cost) / 100.0f);

    if (auto* button = payButton.Get()) {
        // The button is shared by all payments. Without this, listeners of earlier payments would
        // stay on it and one press would be judged several times.
        button->onClick.RemoveAllListeners();
        Engine::Ref<PaymentEventManager> self(this);
        button->onClick.AddListener([self] {
            if (auto* manager = self.Get())
                manager->TryPaying();
        });
    }

    eventType = paymentEvent.Type;

    // A screen that fails to come in (a camera place missing from the scene) must not leave
    // the manager busy for good: the payment goes on where the camera is.
    try {
        co_await ShowPanel(paymentEvent.panelTag);
    } catch (const std::exception& error) {
        Engine::LogError(std::string("The payment screen did not come in: ") + error.what());
    }

    if (auto* pieces = Money::MoneyPieceManager::Instance().Get()) {
        pieces->ShowMoney(
            Valdrin::General::ShowMoneyInfo(Valdrin::General::Position::WALLET, PlayerCash()));
    }

    // The delay starts only after the screen change has ended or failed, so the travel time does
    // not shorten the player's look at the event.
    co_await Engine::WaitForRealMilliseconds(PAY_BUTTON_DELAY_MS);

    // Open must be set before the balance check, which may move straight on to Settled. The other
    // way round, Open would overwrite Settled and the "Continue" of the insufficient funds popup
    // would close nothing.
    phase = Phase::Open;
    SetPayButtonShown(true);
    CheckPlayerBalance();
}

Engine::Task<> PaymentEventManager::ShowPanel(PanelTag panelTag) {
    auto* transitions = Valdrin::General::TransitionManager::Instance();
    if (transitions == nullptr) {
        Engine::LogWarning("No transition manager: the payment screen is shown where it is.");
        co_return;
    }
    co_await transitions->Transition(panelTag, true);
}

void PaymentEventManager::CheckPlayerBalance() {
    // Cash equal to the cost is enough, as it can still be paid exactly.
    if (PlayerCash().TotalValueInCents() < costInCents)
        ShowInsufficientFundsMessage();
}

std::int32_t PaymentEventManager::RandomCostRange(std::int32_t cost) {
    const float c = static_cast<float>(cost);
    const float spread = c * RANDOM_COST_RANGE;
    const float r = Engine::Random::Range(-spread, spread);
    // With a cost of 5000 the spread is 1500. A draw of -123.4 gives 4876.6, rounded to 4877; the
    // integer division by 5 gives 975, and times 5 the cost is 4875.
    const float v = c + r;
    const auto rounded = static_cast<std::int32_t>(std::nearbyint(static_cast<double>(v)));
    return rounded / 5 * 5;
}

void PaymentEventManager::TryPaying() {
    // Only an open payment is judged: a press behind a result popup must not book the same
    // payment twice.
    if (phase != Phase::Open)
        return;
    auto* zone = DropZone();
    // Without a drop zone nothing counts as paid, so a press is underpaid for any cost above 0.
    const std::int32_t paid = zone != nullptr ? zone->GetTotalValueInCents() : 0;
    if (paid > costInCents) {
        // Left Open first, so that a further press returns at the top. With a cost of 1235 and
        // 1500 laid down, the change is 265 cents, shown as 2.65.
        phase = Phase::Settled;
        const float change = static_cast<float>(paid - costInCents) / 100.0f;
        ShowOverpaidMessage(change, paid);
        GiveChange(paid - costInCents);
        // Booked before OnEventEnd, so that its achievement check runs with this payment already
        // counted.
        RecordPayment();
        OnEventEnd(1);
    } else if (paid == costInCents) {
        phase = Phase::Settled;
        ShowPerfectPaymentMessage();
        RecordPayment();
        OnEventEnd(2);
    } else {
        // The money stays in the zone and the button stays up for the next try.
        ShowUnderpaidMessage(paid);
        // The phase stays Open, and each failed try adds its own evaluation of 0.
        OnEventEnd(0);
    }
}

void PaymentEventManager::GiveChange(std::int32_t changeInCents) {
    // Counted in cents, not from the euros shown: the change is worth exactly what was paid
    // too much, down to the last cent.
    auto* money = Money::MoneyManager::Instance();
    std::shared_ptr<Money::MoneyBreakdown> change =
        money != nullptr ? money->GenerateExactBreakdown(changeInCents) : nullptr;
    if (!change) {
        Engine::LogError("No money manager to give the change with.");
        change = std::make_shared<Money::MoneyBreakdown>(0);
    }
    auto* wallet = Money::Wallet::Instance().Get();
    // Read before anything is cleared: ShowMoney empties the wallet first.
    const Money::MoneyBreakdown kept =
        wallet != nullptr ? wallet->GetBreakdown() : Money::MoneyBreakdown(0);
    if (auto* pieces = Money::MoneyPieceManager::Instance().Get()) {
        // Change and remaining cash are laid out together, since showing the change alone would
        // lose what was still in the wallet: 500 kept and 265 change give 2265 less the 1500 paid
        // from 2000, that is 765.
        pieces->ShowMoney(
            Valdrin::General::ShowMoneyInfo(Valdrin::General::Position::WALLET, *change + kept));
    }
}

void PaymentEventManager::RecordPayment() {
    // The price is booked, not the sum laid down; the change is no spending.
    Player::AddSpenting(costInCents, isOptional);
}

// The score is 2 for exact, 1 for overpaid and 0 for underpaid, which plays no sound here. The
// perfect count is raised before the achievements are checked, so that this payment can complete
// one.
void PaymentEventManager::OnEventEnd(std::int32_t score) {
    Player::Stats->AddEvaluation(eventType, score);
    if (score == 2) {
        AudioManager::PlayAudio(AudioTag::PERFECT);
        Player::Stats->PerfectPayments += 1;
    } else if (score == 1) {
        AudioManager::PlayAudio(AudioTag::CORRECT);
    }
    if (auto* achievements = Achievements::AchievementManager::Instance())
        achievements->CheckAchievements();
    Analytics::AnalyticsManager::SendAnalytics(eventType, score, costInCents);
}

void PaymentEventManager::ShowPerfectPaymentMessage() {
    Popup::PopupCreateInfo info = Popup::PopupManager::GetPerfectPaymentInfo();
    info.RightButtonCreateInfo.OnClickAction = CloseAction();
    Popup::PopupManager::ShowPopup(info);
}

void PaymentEventManager::ShowOverpaidMessage(float changeAmount, std::int32_t paidCents) {
    Popup::PopupCreateInfo info = Popup::PopupManager::GetOverpaidInfo(changeAmount);
    // What was paid, against the price, and the change, all to the cent.
    info.Content.push_back(
        Popup::PopupContent::MakeText(OverpaidExplanation(paidCents, costInCents)));
    info.RightButtonCreateInfo.OnClickAction = CloseAction();
    Popup::PopupManager::ShowPopup(info);
}

// Close is not attached to this popup's button, because the payment goes on after it.
void PaymentEventManager::ShowUnderpaidMessage(std::int32_t paidCents) {
    Popup::PopupCreateInfo info = Popup::PopupManager::GetUnderpaidInfo();
    info.Content.push_back(
        Popup::PopupContent::MakeText(UnderpaidExplanation(paidCents, costInCents)));
    Popup::PopupManager::ShowPopup(info);
}

// Settled makes presses of the pay button, which is already up, do nothing. No score, booking or
// analytics follow, as no attempt was judged.
void PaymentEventManager::ShowInsufficientFundsMessage() {
    phase = Phase::Settled;
    closesUnpaid = true;
    Popup::PopupCreateInfo info = Popup::PopupManager::GetInsufficientFundsInfo();
    info.RightButtonCreateInfo.OnClickAction = CloseAction();
    Popup::PopupManager::ShowPopup(info);
    AudioManager::PlayAudio(AudioTag::FAILED);
}

void PaymentEventManager::Close() {
    if (phase != Phase::Settled)
        return;
    const bool unpaid = closesUnpaid;
    // Listeners run while the phase is still Settled, so a payment requested from one of them is
    // ignored. The player's cash has not been replaced yet either.
    OnGameEnd.Invoke();

    auto* wallet = Money::Wallet::Instance().Get();
    auto* zone = DropZone();
    Money::MoneyBreakdown cash =
        wallet != nullptr ? wallet->GetBreakdown() : Money::MoneyBreakdown(0);
    // What lies in the zone is spent only when it paid for something. Nothing was paid: what
    // the player laid there (also while the button was still hidden) is still theirs.
    if (unpaid && zone != nullptr)
        cash = cash + zone->GetMoneyBreakdown();
    // Wallet and zone must be read before HideAllMoney below. Paid: a wallet of 765 becomes the
    // cash and the zone is left out. Unpaid: 300 in the wallet and 200 in the zone give 500.
    Player::ChangeMoneyBreakdown(std::make_shared<Money::MoneyBreakdown>(std::move(cash)));

    SetPayButtonShown(false);
    if (auto* pieces = Money::MoneyPieceManager::Instance().Get())
        pieces->HideAllMoney();
    // Saved after the cash is replaced, or the save would hold the amount from before the payment.
    SaveManager::SaveGame();
    closesUnpaid = false;
    // Released last, so that no new payment can begin while this one is being cleared away.
    phase = Phase::Idle;
}

void PaymentEventManager::SettleBeforeLeaving() {
    if (phase == Phase::Settled)
        Close();
}

std::function<void()> PaymentEventManager::CloseAction() {
    Engine::Ref<PaymentEventManager> self(this);
    return [self] {
        if (auto* manager = self.Get())
            manager->Close();
    };
}

void PaymentEventManager::SetPayButtonShown(bool shown) {
    if (auto* button = payButton.Get())
        button->gameObject().SetActive(shown);
}

EventContainer* PaymentEventManager::GetContainer(const PaymentEvent& paymentEvent) const {
    // Dinner, food order, shopping and travel use the optional container; the bills, the minigame
    // kinds and NO_EVENT use the bill container.
    return IsOptionalEvent(paymentEvent) ? optionalEventContainer.Get() : billContainer.Get();
}

bool PaymentEventManager::IsOptionalEvent(const PaymentEvent& paymentEvent) {
    // The kind decides, not the record's IsEventOptional flag.
    return IsOptionalKind(paymentEvent.Type);
}

Money::MoneyDropZone* PaymentEventManager::DropZone() const {
    // The zone set in the scene wins; the shared one stands in when that reference is empty. The
    // result can still be null, so callers check it.
    if (auto* zone = moneyDropZone.Get())
        return zone;
    return Money::MoneyDropZone::Instance().Get();
}

}  // namespace PaymentEvents
