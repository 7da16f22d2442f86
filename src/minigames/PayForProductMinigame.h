#pragma once
// Paying a price: a product is shown with its price, the wallet holds enough notes and coins
// for it (two random mixes: one worth the price, one worth the price raised to its threshold),
// and the player drags money into the drop zone and presses pay. Exact is perfect, more is
// overpaid (no change is laid out), less is underpaid and the same product stays for another
// try. Every press is one judged attempt, scored, reported and saved. The player's own cash
// is never touched: the wallet holds the minigame's money.
#include <cstdint>

#include "cash/MoneyDropZone.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameDraws.h"
#include "minigames/Product.h"

class PayForProductMinigame : public Engine::Cloneable<PayForProductMinigame, Minigame> {
public:
    // --- Set in the scene ---
    Valdrin::General::ProductList productList;
    Engine::Ref<Engine::UI::Image> productImage;
    Engine::Ref<Engine::UI::Text> titleText;
    Engine::Ref<Engine::UI::Text> costText;
    Engine::Ref<Engine::UI::Text> productTitleText;
    Engine::Ref<Money::MoneyDropZone> moneyDropZone;
    Engine::Ref<Engine::UI::Button> tryPayingButton;

    void StartGame();
    void EndGame();

    float CostAmount() const { return costAmount; }
    std::int32_t CostInCents() const { return costInCents; }
    const std::vector<std::int32_t>& UsedProductIndexes() const { return cycle.UsedIndexes(); }

private:
    void Initialize();
    Engine::Task<> StartAsync();
    Valdrin::General::Product GetRandomProduct();
    void ShowProduct(const Valdrin::General::Product& product);
    void GiveWalletMoney();
    void StartPaymentMinigame();
    void TryPay();
    void ShowPerfectPaymentMessage();
    void ShowOverpaidMessage(int dropZoneMoney);
    void ShowUnderpaidMessage();
    void OnGameEnd(int score);

    Minigames::ProductCycle cycle;
    float costAmount = 0.0f;
    std::int32_t costInCents = 0;
    // Set once a payment is judged perfect or overpaid: the pay button does nothing more
    // until "Continue" deals the next product (a second press would score the same payment
    // again behind the popup).
    bool settled = false;
};
