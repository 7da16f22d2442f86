#pragma once
// The pocket calculator's window and the ways to open it.
//
// The window floats over the game on an overlay canvas of its own (above the places and the
// popups), closed until something opens it: a title bar to drag it by (anywhere, even
// past the screen's edge) with a close button, the display with its memory indicator, and
// the full key set (props/CalculatorKeys.h), each key also pressed from the keyboard.
//
// An opener (a button somewhere in the game) opens it at 0; its OK writes the display's text
// onto the opener's note and closes the window.
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

class Calculator;
class CalculatorDemo;
class Minigame;

namespace Launch {

struct CalculatorWindow {
    Engine::SceneObject* window = nullptr;
    Calculator* calculator = nullptr;
};

// Above the popups (500): a learner checks an amount while a popup asks about it; below the
// progress view and the pause menu.
inline constexpr int CALCULATOR_SORTING_ORDER = 600;

// The window on a new overlay canvas of `scene`, closed.
CalculatorWindow BuildCalculatorWindow(Engine::Scene& scene);

// Makes `button` open the calculator; OK writes the result into `note` and shows the note's
// object (`noteObject`, when given; it is hidden again by whoever ends its use).
CalculatorDemo& AddCalculatorOpener(Engine::SceneObject& button, const CalculatorWindow& window,
                                    Engine::UI::Text& note,
                                    Engine::SceneObject* noteObject = nullptr);

// The window, and a small calculator in the top band of the screen (left of the minigames'
// end button) that opens it, with its note beside it: for scenes that have no desk. The note
// belongs to the question it was worked out for: it is wiped when one of `minigames` sets a
// new question or ends.
CalculatorWindow BuildCalculatorCorner(Engine::Scene& scene,
                                       const std::vector<Minigame*>& minigames);

}  // namespace Launch
