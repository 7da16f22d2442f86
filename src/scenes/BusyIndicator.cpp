/*
 * Builds a turning spinner image under a given parent and places one for each of the two sign-in
 * waits, skipping a wait whose screen parts are absent.
 */
#include "scenes/BusyIndicator.h"

#include "engine/ui/RectTransform.h"
#include "props/SmallBehaviours.h"
#include "scenes/SceneKit.h"

namespace Launch {

Engine::UI::Image& AddBusyIndicator(Engine::SceneObject& parent, Engine::Vector2 anchor,
                                    Engine::Vector2 offset, float side) {
    Engine::UI::Image& spinner = Kit::AddImage(parent, "BusySpinner", "busy_spinner");
    Engine::UI::RectTransform& rect = spinner.rectTransform();
    // With both anchors on one point the size delta is the spinner's full size, whatever the
    // parent's size.
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({side, side});
    rect.SetAnchoredPosition(offset);
    // Clicks pass through the spinner to whatever lies beneath it.
    spinner.raycastTarget = false;
    spinner.gameObject().AddComponent<RotatingImage>();
    return spinner;
}

void AddSignInBusyIndicators(const SignIn::LoginScreen& screen) {
    if (screen.manager != nullptr)
        if (Engine::SceneObject* cover = screen.manager->loginCover.Get())
            AddBusyIndicator(*cover, {0.5f, 0.3f}, {0.0f, 0.0f}, 88.0f);
    if (screen.chooser != nullptr && screen.chooserPanel != nullptr) {
        // Beside the button that fetches the account, where the player's eyes are.
        Engine::UI::Image& spinner =
            AddBusyIndicator(*screen.chooserPanel, {0.9f, 0.265f}, {0.0f, 0.0f}, 64.0f);
        // The chooser panel stays visible outside the wait, so this spinner starts hidden and its
        // object is handed to the chooser. The cover's spinner simply shows with the cover.
        spinner.gameObject().SetActive(false);
        screen.chooser->busyIndicator = &spinner.gameObject();
    }
}

}  // namespace Launch
