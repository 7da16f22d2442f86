// The language choice of the settings panel: a grid of buttons, each language in its own name
// and never translated, with a mark on the one in use.
#include <fmt/format.h>

#include "localisation/LanguageButton.h"
#include "localisation/LanguageChoice.h"
#include "localisation/Languages.h"
#include "scenes/MainMenuSettings.h"
#include "scenes/SceneKit.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;
using namespace Launch::Kit;
using Corvex::Localisation::GAME_LANGUAGES;

namespace {

constexpr int COLUMNS = 5;
constexpr float BUTTON_HEIGHT = 76.0f;
constexpr float ROW_GAP = 14.0f;
constexpr float COLUMN_GAP = 24.0f;
constexpr float MARK_HEIGHT = 8.0f;

}  // namespace

void AddLanguageChoice(SettingsPanel& panel) {
    constexpr int rows = (static_cast<int>(GAME_LANGUAGES.size()) + COLUMNS - 1) / COLUMNS;
    const float height = rows * BUTTON_HEIGHT + (rows - 1) * ROW_GAP;
    RectTransform& area = panel.AddSection("LanguageChoice", "Language", height);
    const float width =
        (SettingsPanel::CONTENT_WIDTH - (COLUMNS - 1) * COLUMN_GAP) / static_cast<float>(COLUMNS);

    auto& choice = area.gameObject().AddComponent<Corvex::Localisation::LanguageChoice>();
    ButtonLook look;
    look.face = Palette::Secondary;
    look.lip = Palette::SecondaryLip;
    look.fontSize = 30;
    GameAssets* assets = panel.assets;
    for (size_t i = 0; i < GAME_LANGUAGES.size(); ++i) {
        const auto& language = GAME_LANGUAGES[i];
        ButtonParts parts = AddButton(
            area.gameObject(), fmt::format("Language_{0}", language.code),
            std::string(language.nativeName),
            [assets] {
                if (assets != nullptr)
                    assets->Play("sfx_click");
            },
            look);
        const int row = static_cast<int>(i) / COLUMNS;
        const int column = static_cast<int>(i) % COLUMNS;
        Place(parts.rect, column * (width + COLUMN_GAP), row * (BUTTON_HEIGHT + ROW_GAP), width,
              BUTTON_HEIGHT);
        // The chosen language stays as it looks: its mark says it is the one in use.
        parts.button.colors.disabledColor = Color(1.0f, 1.0f, 1.0f, 1.0f);

        Image& mark = AddImage(parts.button.gameObject(), "Mark", "");
        RectTransform& markRect = mark.rectTransform();
        markRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        markRect.SetPivot({0.5f, 1.0f});
        markRect.SetSizeDelta({0.0f, MARK_HEIGHT});
        markRect.SetAnchoredPosition({0.0f, 0.0f});
        mark.raycastTarget = false;

        // The face object carries the button; the language component goes beside it, set up
        // before it wakes.
        SceneObject& face = parts.button.gameObject();
        const bool wasActive = face.ActiveSelf();
        face.SetActive(false);
        auto& languageButton = face.AddComponent<LocalisationButton>();
        languageButton.m_Selected = &mark;
        languageButton.m_Locale = std::string(language.code);
        languageButton.m_LocalisationButton = &parts.button;
        face.SetActive(wasActive);
        choice.buttons.emplace_back(&languageButton);
    }
}

}  // namespace Launch
