#include "signin/LoginScreen.h"

#include <string>
#include <utility>

#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localisation/LocalisedText.h"

namespace SignIn {

namespace {
using Engine::SceneObject;
using Engine::UI::CreateStretchedUIObject;
using Engine::UI::RectTransform;

constexpr Engine::Color PANEL{0.06f, 0.15f, 0.24f, 0.92f};
constexpr Engine::Color FACE{0.18f, 0.63f, 0.43f, 1.0f};
constexpr Engine::Color TEXT{0.96f, 0.97f, 0.98f, 1.0f};

Engine::UI::Text& Label(SceneObject& parent, std::string name, std::string key, int fontSize) {
    auto& rect = CreateStretchedUIObject(std::move(name), parent);
    auto& label = rect.gameObject().AddComponent<Engine::UI::Text>();
    label.text = std::move(key);
    label.fontSize = fontSize;
    label.color = TEXT;
    label.alignment = Engine::UI::TextAnchor::MiddleCenter;
    label.raycastTarget = false;
    // The English text is the key; the label shows its translation and follows changes.
    rect.gameObject().AddComponent<LocalisationSimpleTextUI>();
    return label;
}

Engine::UI::Button& MakeButton(SceneObject& panel, std::string name, std::string key, float y0,
                               float y1) {
    auto& rect = CreateStretchedUIObject(std::move(name), panel, {0.3f, y0}, {0.7f, y1});
    auto& face = rect.gameObject().AddComponent<Engine::UI::Image>();
    face.color = FACE;
    auto& button = rect.gameObject().AddComponent<Engine::UI::Button>();
    button.targetGraphic = &face;
    Label(rect.gameObject(), "Label", std::move(key), 44);
    return button;
}
}  // namespace

LoginScreen BuildLoginScreen(SceneObject& parent, SceneObject* mainMenuPanel) {
    LoginScreen screen;
    auto& panel = CreateStretchedUIObject("OfflineStartPanel", parent, {0.3f, 0.2f}, {0.7f, 0.8f});
    auto& backdrop = panel.gameObject().AddComponent<Engine::UI::Image>();
    backdrop.color = PANEL;
    auto& title = CreateStretchedUIObject("Title", panel.gameObject(), {0.0f, 0.7f}, {1.0f, 0.95f});
    auto& titleLabel = title.gameObject().AddComponent<Engine::UI::Text>();
    titleLabel.text = "eurobudget";
    titleLabel.fontSize = 64;
    titleLabel.color = TEXT;
    titleLabel.alignment = Engine::UI::TextAnchor::MiddleCenter;
    titleLabel.raycastTarget = false;

    screen.offlineStartPanel = &panel.gameObject();
    screen.continueButton =
        &MakeButton(panel.gameObject(), "ContinueButton", "Continue", 0.4f, 0.58f);
    screen.newGameButton =
        &MakeButton(panel.gameObject(), "NewGameButton", "New Game", 0.12f, 0.3f);

    auto& manager = Engine::CreateObject("LoginManager", &parent).AddComponent<LoginManager>();
    manager.offlineStartPanel = screen.offlineStartPanel;
    manager.continueButton = screen.continueButton;
    manager.newGameButton = screen.newGameButton;
    manager.mainMenuPanel = mainMenuPanel;
    screen.manager = &manager;
    return screen;
}

}  // namespace SignIn
