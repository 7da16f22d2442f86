#pragma once
// The pocket calculator on the desk: the arithmetic, the display and the memory, pressed
// through its buttons or from the keyboard.
//
// It works in double precision and shows at most eight digits: below 1 as "0.#######",
// up to 99999999 (and infinity) in the general form with eight significant digits ("G8"),
// above that "NaN" as the sign of an overflow. Numbers are written and read with the current
// culture, and the point key types the culture's decimal separator, so what the display
// shows is what it is read as (0,5 in German is a half).
//
// Keyboard: in every frame with a key down, the characters typed in that frame press the
// buttons that answer them, in typing order; then every direct child of buttonHolder whose
// ButtonSetup key went down is clicked, as if tapped (each button at most once a frame, so a
// key that also types its character counts once). Nothing is pressed while a text input has
// the keyboard focus: the keys then belong to that field. A calculator switched off (closed)
// hears nothing and keeps its state.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace Engine::UI {
class Text;
}

class Calculator : public Engine::Cloneable<Calculator> {
public:
    enum class OPERATION : std::int32_t { NONE = 0, PLUS = 1, TIMES = 2, MINUS = 3, DIVIDE = 4, EQUALS = 5 };
    using VoidToString = std::function<void(const std::string&)>;

    // --- Set in the scene ---
    Engine::Ref<Engine::UI::Text> outputText;
    Engine::Ref<Engine::UI::Text> memoryText;
    Engine::Ref<Engine::SceneObject> buttonHolder;
    // Receives the display text when OK is pressed.
    VoidToString OKcallback;

    // --- Buttons ---
    void NumberPressed(int N);
    void DotPressed();
    void CPressed();
    void CEPressed();
    void MPlusPressed();
    void MMinusPressed();
    void MRPressed();
    void MCPressed();
    void PercentPressed();
    void PlusPressed() { OperatorPressed(OPERATION::PLUS); }
    void MinusPressed() { OperatorPressed(OPERATION::MINUS); }
    void TimesPressed() { OperatorPressed(OPERATION::TIMES); }
    void DividePressed() { OperatorPressed(OPERATION::DIVIDE); }
    void OperatorPressed(OPERATION o);
    void EqualsPressed();
    void SqrtPressed();
    void PMPressed();
    void OKButtonPressed();
    // Clears all and shows `f` as a fresh number (a caller opening the calculator on an
    // amount).
    void reset(double f);

    // What the display and the memory indicator show (also without widgets).
    const std::string& DisplayText() const { return display_; }
    const std::string& MemoryIndicator() const { return memoryIndicator_; }

    // The display form of a number in the current culture.
    static std::string Format(double value);
    // A display text read in the current culture ("NaN" and "Infinity" included); 0 for a
    // text that is no number.
    static double Parse(const std::string& text);

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateTotal();
    void ShowNumber() { Show(number); }
    void Show(double value);
    void SetDisplay(std::string text);
    void PressKeys();

    double total = 0.0;
    double number = 0.0;
    OPERATION operation = OPERATION::NONE;
    bool newNumber = true;
    double memory = 0.0;
    bool lastEquals = false;
    bool isReset = false;
    std::string display_ = "0";
    std::string memoryIndicator_;
};
