#pragma once
// The on-screen label that always shows the player's cash in euros: it shows the cash on its
// first frame and follows every replacement of it (Player::ChangeMoneyBreakdown,
// Player::ResetSession) until it is destroyed. A loaded save is shown from the next
// replacement on, as loading does not announce itself.
#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "money/MoneyBreakdown.h"

class WalletBalanceViewer : public Engine::Cloneable<WalletBalanceViewer> {
public:
    WalletBalanceViewer() = default;
    WalletBalanceViewer(const WalletBalanceViewer& other);

    // The breakdown's total in the culture's general number format, then "€": 800€, 12.5€.
    // A missing breakdown leaves the label as it is.
    void ShowMoneyBreakdown(const std::shared_ptr<Money::MoneyBreakdown>& moneyBreakdown);

    // The label that shows the balance (set in the scene).
    Engine::Ref<Engine::UI::Text> text;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Event<std::shared_ptr<Money::MoneyBreakdown>>::Token token_ = 0;
};
