#pragma once
// The controls of the sign-in panels, in one look: translated labels, buttons, a one-line text
// entry, a check box with its label and a dropdown. Positions are anchors within the parent
// (0..1 from the lower left), so the panels scale with the window.
#include <string>

#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace SignIn::Widgets {

struct Area {
    Engine::Vector2 min;
    Engine::Vector2 max;
};

inline constexpr Engine::Color PANEL{0.06f, 0.15f, 0.24f, 0.94f};
inline constexpr Engine::Color FACE{0.18f, 0.63f, 0.43f, 1.0f};
inline constexpr Engine::Color TEXT{0.96f, 0.97f, 0.98f, 1.0f};
inline constexpr Engine::Color MUTED{0.69f, 0.75f, 0.83f, 1.0f};
inline constexpr Engine::Color WARNING{1.0f, 0.72f, 0.45f, 1.0f};
inline constexpr Engine::Color FIELD{0.97f, 0.98f, 1.0f, 1.0f};
inline constexpr Engine::Color INK{0.07f, 0.11f, 0.18f, 1.0f};

// A panel with its backdrop over `area` of the parent.
Engine::SceneObject& Panel(Engine::SceneObject& parent, std::string name, Area area);
// A label; `translate`: the text is a dictionary key and follows the language.
Engine::UI::Text& Label(Engine::SceneObject& parent, std::string name, std::string text,
                        int fontSize, Area area, bool translate = true,
                        Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter,
                        Engine::Color color = TEXT);
// The game's title picture, in the script of the language in use, kept in proportion.
Engine::UI::Image& TitlePicture(Engine::SceneObject& parent, Area area);
Engine::UI::Button& Button(Engine::SceneObject& parent, std::string name, std::string key,
                           Area area, int fontSize = 40);
Engine::UI::InputField& TextEntry(Engine::SceneObject& parent, std::string name,
                                  std::string placeholderKey, Area area,
                                  Engine::UI::ContentType type);
Engine::UI::Toggle& CheckBox(Engine::SceneObject& parent, std::string name, std::string key,
                             Area area);
Engine::UI::Dropdown& Choice(Engine::SceneObject& parent, std::string name, Area area);

}  // namespace SignIn::Widgets
