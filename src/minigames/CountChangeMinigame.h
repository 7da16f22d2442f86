#pragma once
// Working out change: a product is shown with its price, the customer's payment lies in the
// drop zone, and the questionnaire asks which of four amounts (each with the euro sign) is
// the change. Products come in cycles without repetition; the payments are fixed per product
// in the product list. Scoring, congratulation and saving as in counting an amount.
#include <cstdint>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameDraws.h"
#include "minigames/Product.h"
#include "money/MoneyBreakdown.h"

class CountChangeMinigame : public Engine::Cloneable<CountChangeMinigame, Minigame> {
public:
    // --- Set in the scene ---
    Engine::Ref<Engine::UI::Image> productImage;
    Engine::Ref<Engine::UI::Text> costText;
    Engine::Ref<Engine::UI::Text> productTitleText;
    Valdrin::General::ProductList productList;

    void StartGame();
    // Draws a product and a payment and asks (also the congratulation's "Continue").
    void StartQuestion();

    const Valdrin::General::Product& CurrentProduct() const { return currentProduct; }
    const Money::MoneyBreakdown& CurrentPayment() const { return currentPayment; }
    float CorrectChangeInEuro() const { return correctChangeInEuro; }
    const std::vector<std::int32_t>& UsedProductIndexes() const { return cycle.UsedIndexes(); }

    // The question for a product paid with `payment` (answers drawn from the shared random
    // source); the correct change is stored for scoring.
    void CreateChangeQuestion();
    void SetQuestion(const Valdrin::General::Product& product,
                     const Money::MoneyBreakdown& payment);

private:
    Engine::Task<> StartAsync();
    void EndGame();
    Valdrin::General::Product GetRandomProduct();
    Money::MoneyBreakdown GetRandomMoneyBreakDown(const Valdrin::General::Product& product);
    void ShowProduct(const Valdrin::General::Product& product);
    void ShowPerfectMessage();
    void OnGameEnd();

    Minigames::ProductCycle cycle;
    Valdrin::General::Product currentProduct;
    Money::MoneyBreakdown currentPayment{0};
    float correctChangeInEuro = 0.0f;
};
