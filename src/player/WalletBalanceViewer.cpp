/*
 * Shows the player's cash total in a text label: Awake() subscribes to changes, Start() shows the
 * amount already there, and OnDestroy() unsubscribes.
 */
#include "player/WalletBalanceViewer.h"

#include "engine/core/Culture.h"
#include "player/Player.h"

// The subscription is not copied; each viewer makes its own in Awake().
WalletBalanceViewer::WalletBalanceViewer(const WalletBalanceViewer& other)
    : Engine::Cloneable<WalletBalanceViewer>(other), text(other.text) {}

void WalletBalanceViewer::Awake() {
    token_ = Player::OnBreakdownChange.Subscribe(
        [this](std::shared_ptr<Money::MoneyBreakdown> breakdown) {
            ShowMoneyBreakdown(breakdown);
        });
}

void WalletBalanceViewer::Start() {
    ShowMoneyBreakdown(Player::GetMoneyBreakdown());
}

void WalletBalanceViewer::OnDestroy() {
    // The handler captures this, so it must not outlive the viewer.
    Player::OnBreakdownChange.Unsubscribe(token_);
}

void WalletBalanceViewer::ShowMoneyBreakdown(
    const std::shared_ptr<Money::MoneyBreakdown>& moneyBreakdown) {
    Engine::UI::Text* label = text.Get();
    // Without a breakdown the label keeps its last text.
    if (label == nullptr || moneyBreakdown == nullptr)
        return;
    label->text =
        Engine::Culture::Current().FormatGeneral(moneyBreakdown->TotalValueInEuros()) + "€";
}
