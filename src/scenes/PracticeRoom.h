#pragma once
// The practice room: the three money minigames side by side as three choices (picture, name,
// one line of what it trains), each opening its own screen over a shared cash area, and a way
// back to where the player came from. It is a scene of its own, reached from the main menu
// and from the game room's desk; the month of a game in progress stays as it was (the game
// scene takes it up again from the current save, which practising never moves on).
//
// Object names: "PracticeLobby", "CountAmountChoice", "CountChangeChoice", "PayChoice",
// "LeavePracticeButton"; the minigames' overlays "CountAmountOverlay", "CountChangeOverlay",
// "PayOverlay" with their end buttons "CountAmountEndButton", "CountChangeEndButton",
// "PayEndButton"; the questionnaire "Questionnaire" with "AnswerButton0" to "AnswerButton3";
// "PayProductButton".
#include <optional>
#include <string>

#include "app/AppSettings.h"
#include "engine/scene/Scene.h"
#include "scenes/GameAssets.h"

class CountAmountMinigame;
class CountChangeMinigame;
class PayForProductMinigame;
class QuestionnaireManager;

namespace Launch {

inline constexpr const char* PRACTICE_SCENE = "PracticeRoom";

namespace Practice {

// Goes to the practice room; its way back leads to `returnScene`.
void Open(const std::string& returnScene);
// The scene the practice room leads back to (the main menu unless Open said otherwise).
const std::string& ReturnScene();
// True once after the practice room led back to the main menu: the menu then opens
// directly, without the start screen the player has already passed.
bool TakeMenuReturn();

}  // namespace Practice

void BuildPracticeRoomScene(Engine::Scene& scene, GameAssets& assets,
                            const std::optional<Corvex::Settings::AppSettings>& settings);

}  // namespace Launch
