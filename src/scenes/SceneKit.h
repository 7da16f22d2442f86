#pragma once
// Small builders shared by the scenes: canvases scaled to the window, elements placed in the
// reference resolution's units from the top left, pictures, labels and buttons in the game's
// look (flat faces with a darker lip).
#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Launch::Kit {

// Scenes are laid out for this screen size and scaled to the window, keeping proportions
// between matching the width and the height.
inline constexpr Engine::Vector2 REFERENCE_RESOLUTION{1920.0f, 1080.0f};

namespace Palette {
inline constexpr Engine::Color Ink = Engine::Color::FromBytes(18, 28, 45);
inline constexpr Engine::Color Night = Engine::Color::FromBytes(16, 38, 62);
inline constexpr Engine::Color Panel = Engine::Color::FromBytes(10, 22, 40, 200);
inline constexpr Engine::Color Text = Engine::Color::FromBytes(245, 247, 250);
inline constexpr Engine::Color Muted = Engine::Color::FromBytes(176, 192, 212);
inline constexpr Engine::Color Gold = Engine::Color::FromBytes(242, 190, 48);
inline constexpr Engine::Color Button = Engine::Color::FromBytes(46, 160, 110);
inline constexpr Engine::Color ButtonLip = Engine::Color::FromBytes(24, 104, 70);
inline constexpr Engine::Color Secondary = Engine::Color::FromBytes(64, 96, 140);
inline constexpr Engine::Color SecondaryLip = Engine::Color::FromBytes(38, 60, 92);
}  // namespace Palette

// A root object with a screen-space overlay canvas scaled from the reference resolution.
Engine::UI::Canvas& MakeCanvas(Engine::Scene& scene, std::string name, int sortingOrder = 0);
// The same under a parent (an object that will survive scene changes, for instance).
Engine::UI::Canvas& MakeCanvasUnder(Engine::SceneObject& parent, std::string name,
                                    int sortingOrder);
// An event system for the scene when none is running yet (the start scene keeps one for the
// whole run; a scene opened directly needs its own).
void EnsureEventSystem(Engine::Scene& scene);

// Fills the parent's rectangle.
Engine::UI::RectTransform& Stretch(Engine::UI::RectTransform& rect);
// Places the rectangle by its top-left corner, `x` right and `y` down from the parent's top
// left, in reference units.
Engine::UI::RectTransform& Place(Engine::UI::RectTransform& rect, float x, float y, float width,
                                 float height);

Engine::UI::RectTransform& AddElement(Engine::SceneObject& parent, std::string name);
Engine::UI::Image& AddImage(Engine::SceneObject& parent, std::string name, std::string sprite,
                            Engine::Color color = Engine::Color::White());
Engine::UI::Text& AddText(Engine::SceneObject& parent, std::string name, std::string text,
                          int fontSize, Engine::Color color = Palette::Text,
                          Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter,
                          bool bold = false);

struct ButtonLook {
    Engine::Color face = Palette::Button;
    Engine::Color lip = Palette::ButtonLip;
    int fontSize = 40;
};
struct ButtonParts {
    Engine::UI::RectTransform& rect;  // place this one
    Engine::UI::Button& button;       // on the face
    Engine::UI::Text& label;
};
// A button with a label: a face on a darker lip. Clicks call `onClick`.
ButtonParts AddButton(Engine::SceneObject& parent, std::string name, std::string label,
                      std::function<void()> onClick, ButtonLook look = {});

// A large pay button as one object, lip included (so that showing and hiding the button's
// own object shows and hides all of it), with the label "Pay" through the dictionary.
Engine::UI::Button& AddPayButton(Engine::SceneObject& parent, std::string name, float x, float y);

// Asks for another scene: through the scene manager's fade when one runs, else directly.
void ChangeScene(const std::string& sceneName);

}  // namespace Launch::Kit
