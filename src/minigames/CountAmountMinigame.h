#pragma once
// Counting an amount: a random sum from 10 € to 100 € in steps of five cents lies in the drop
// zone as a random mix of notes and coins, and the questionnaire asks which of four amounts
// it is. A correct answer is congratulated, scored, reported and saved; "Continue" asks the
// next one. Wrong answers cost nothing.
//
// States: idle -> starting (the screen opens) -> asking -> congratulating -> asking ... until
// the end button hides the overlay.
#include "minigames/Minigame.h"

class CountAmountMinigame : public Engine::Cloneable<CountAmountMinigame, Minigame> {
public:
    static constexpr float LOWER_RANDOM_NUMBER = 10.0f;
    static constexpr float UPPER_RANDOM_NUMBER = 100.0f;

    // The action of the control that opens the minigame; ignored while a start is under way.
    void StartGame();
    // Builds and shows a new question (also the congratulation's "Continue").
    void CreateQuestion();

    float AmountInEuro() const { return amountInEuro; }

private:
    Engine::Task<> StartAsync();
    void EndGame();
    void ShowPerfectMessage();
    void OnGameCompleted();

    float amountInEuro = 0.0f;
};
