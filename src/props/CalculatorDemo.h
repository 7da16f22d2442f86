#pragma once
// How a caller opens the calculator and takes its result: OnCalcButtonPressed switches the
// calculator on at 0, and OK writes the display's text into numberText and switches the
// calculator off again.
//
// Several callers may share one calculator (the desk and a payment screen): the one that
// opened it last is the one that receives the result.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine::UI {
class Text;
}
class Calculator;

class CalculatorDemo : public Engine::Cloneable<CalculatorDemo> {
public:
    // --- Set in the scene ---
    Engine::Ref<Calculator> calc;
    Engine::Ref<Engine::UI::Text> numberText;

    // Raised with the text after it has been written into numberText.
    Engine::Event<const std::string&> onResult;

    void OnCalcButtonPressed();

protected:
    void Start() override { Hook(); }

private:
    void Hook();
};
