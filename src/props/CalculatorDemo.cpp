/*
 * Links a caller to a calculator through the calculator's single OKcallback, which Hook overwrites
 * at Start and again at each opening.
 */
#include "props/CalculatorDemo.h"

#include "engine/ui/Text.h"
#include "props/Calculator.h"

void CalculatorDemo::Hook() {
    Calculator* c = calc.Get();
    if (c == nullptr)
        return;
    // The callback may outlive this object, so it holds a Ref that is checked instead of a bare
    // this.
    Engine::Ref<CalculatorDemo> self(this);
    c->OKcallback = [self](const std::string& text) {
        CalculatorDemo* demo = self.Get();
        if (demo == nullptr)
            return;
        if (Engine::UI::Text* out = demo->numberText.Get())
            out->text = text;
        // Closed before onResult is raised, so a listener that opens the calculator again does not
        // find it switched off afterwards.
        if (Calculator* shown = demo->calc.Get())
            shown->gameObject().SetActive(false);
        demo->onResult.Invoke(text);
    };
}

void CalculatorDemo::OnCalcButtonPressed() {
    Calculator* c = calc.Get();
    if (c == nullptr)
        return;
    Hook();
    c->gameObject().SetActive(true);
    c->reset(0.0);
}
