#pragma once
// The builders of the practice room's screens, shared by PracticeRoomScene.cpp: the lobby
// with its three choices, each minigame's overlay (heading, one line of help, the end
// button), the questionnaire, the product cards and the pay button. Laid out in reference
// units from the top left of the room's canvas, around the cash area in its middle.
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "minigames/PayForProductMinigame.h"
#include "minigames/QuestionnaireManager.h"
#include "scenes/GameAssets.h"

namespace Launch::Practice {

struct Overlay {
    Engine::SceneObject* root = nullptr;
    Engine::UI::Button* endButton = nullptr;
};
// The objects "<name>Overlay" and "<name>EndButton"; `heading` and `help` are dictionary keys.
Overlay BuildOverlay(Engine::SceneObject& parent, const std::string& name,
                     const std::string& heading, const std::string& help);

QuestionnaireManager& BuildQuestionnaire(Engine::SceneObject& parent);

struct ProductCard {
    Engine::SceneObject* root = nullptr;
    Engine::UI::Image* picture = nullptr;
    Engine::UI::Text* task = nullptr;
    Engine::UI::Text* name = nullptr;
    Engine::UI::Text* price = nullptr;
};
ProductCard BuildProductCard(Engine::SceneObject& parent, const std::string& name,
                             const std::string& task);

Engine::UI::Button& BuildPayButton(Engine::SceneObject& parent);

struct Lobby {
    Engine::SceneObject* root = nullptr;
    Engine::UI::Button* countAmount = nullptr;
    Engine::UI::Button* countChange = nullptr;
    Engine::UI::Button* pay = nullptr;
    Engine::UI::Button* leave = nullptr;
};
Lobby BuildLobby(Engine::SceneObject& parent);

// Logs each new question's answers and each price dealt to pay, for tools that play the room
// with a real mouse (PracticeRoomReport.cpp).
class PracticeReporter final : public Engine::Cloneable<PracticeReporter> {
public:
    Engine::Ref<QuestionnaireManager> questionnaire;
    Engine::Ref<PayForProductMinigame> pay;

protected:
    void LateUpdate() override;

private:
    std::string answers_;
    int cost_ = -1;
};

}  // namespace Launch::Practice
