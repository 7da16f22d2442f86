#pragma once
// The desk calculator stays in reach while a game popup dims the room (which is most of the
// time at the calendar: the month's message, each day's event). Lit copies of the calculator
// and of its note lie over the dim, exactly where the two stand in the room, and the copy of
// the calculator opens the calculator window (which floats above the popups) as the desk
// calculator does. The popup still holds back the rest of the room, and the pause menu and
// the progress view cover the copies as they cover the popups.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/CalculatorWindow.h"

namespace Launch::Desk {

// Keeps copies of room elements over their places on the screen while `shownWhile` is
// active; each copy's label (when it has one) says what its original's says.
class ScreenCopies : public Engine::Cloneable<ScreenCopies> {
public:
    struct Copy {
        Engine::Ref<Engine::UI::RectTransform> original;
        Engine::Ref<Engine::UI::RectTransform> copy;
        Engine::Ref<Engine::UI::Text> originalText;
        Engine::Ref<Engine::UI::Text> copyText;
    };
    std::vector<Copy> copies;
    Engine::Ref<Engine::SceneObject> shownWhile;

protected:
    // After the frame's moves (a camera travel), so the copies stand where the originals are
    // drawn in the same frame.
    void LateUpdate() override;
};

struct DeskCalculatorParts {
    Engine::SceneObject* calculator = nullptr;  // the prop that opens the window
    Engine::SceneObject* note = nullptr;
    Engine::UI::Text* noteText = nullptr;
};

// The copies on a canvas of their own just above the popup layer, shown while the popups'
// backdrop (`backdrop`) is up. Returns the calculator's copy (null when a part is missing).
Engine::SceneObject* KeepDeskCalculatorInReach(Engine::Scene& scene,
                                               const DeskCalculatorParts& parts,
                                               const CalculatorWindow& window,
                                               Engine::SceneObject& backdrop);

}  // namespace Launch::Desk
