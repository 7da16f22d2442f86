#pragma once
// The panel that shows one popup at a time: a title, a vertical list of pictures and texts,
// and up to two buttons. The scene holds one for large and one for small popups; the popup
// manager fills them with SetupPopup and animates them in and out.
//
// Body items are pooled: the n-th TEXT item of a popup always uses the n-th text object made
// so far (the n-th IMAGE item likewise), objects are made from the templates under
// contentParent only when a popup needs more than any popup before, and they are never
// destroyed, only hidden. Pooled objects keep the place where they were made.
#include <functional>
#include <vector>

#include "app/Transient.h"
#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "popup/PopupCreateInfo.h"

namespace Popup {

class PopupContainer : public Engine::Cloneable<PopupContainer> {
public:
    // The label a popup without buttons gets on its right button; not translated.
    static constexpr const char* CLOSE_TEXT = "Close";

    // --- Set in the scene ---
    // The vertical list that holds the body items.
    Engine::Ref<Engine::SceneObject> contentParent;
    // Template of a text item: its root carries the text label.
    Engine::Ref<Engine::SceneObject> textTemplate;
    // Template of an image item: the second image in hierarchy order shows the picture (the
    // first is usually its frame).
    Engine::Ref<Engine::SceneObject> imageTemplate;
    Engine::Ref<Engine::UI::Text> titleText;
    Engine::Ref<Engine::UI::Text> leftButtonText;
    Engine::Ref<Engine::UI::Text> rightButtonText;
    Engine::Ref<Engine::UI::Button> leftButton;
    Engine::Ref<Engine::UI::Button> rightButton;

    // Runs each time the container is deactivated; optional.
    std::function<void()> OnDisablePopup;

    // Fills the container for `info` (title, items, buttons) without showing it.
    void SetupPopup(PopupCreateInfo info);

    // The record of the popup set up last.
    const PopupCreateInfo& popupCreateInfo() const { return *createInfo; }
    // The pools, in creation order.
    const std::vector<Engine::Ref<Engine::SceneObject>>& activeTexts() const { return *texts; }
    const std::vector<Engine::Ref<Engine::SceneObject>>& activeImages() const { return *images; }

    // Waits one frame, then recomputes the layout below `root` at once, so that the list and
    // the panel take the size of new items before they are drawn. Errors are dropped.
    static Engine::Task<> ForceRebuildLayoutImmediateNextFrame(
        Engine::Ref<Engine::SceneObject> root);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void FitItemHeight(Engine::SceneObject& item, const Engine::UI::Text& label);
    Engine::SceneObject* PooledItem(std::vector<Engine::Ref<Engine::SceneObject>>& pool,
                                    std::size_t index,
                                    const Engine::Ref<Engine::SceneObject>& tmpl);
    void SetupButton(const Engine::Ref<Engine::UI::Button>& button,
                     const Engine::Ref<Engine::UI::Text>& label,
                     const PopupButtonCreateInfo& buttonInfo, const PopupCreateInfo& info);
    void AddCloseHandler(Engine::UI::Button& button, const PopupCreateInfo& info);

    Corvex::Utils::Transient<PopupCreateInfo> createInfo;
    Corvex::Utils::Transient<std::vector<Engine::Ref<Engine::SceneObject>>> texts;
    Corvex::Utils::Transient<std::vector<Engine::Ref<Engine::SceneObject>>> images;
    // Set by the first button press of a popup, cleared by the next SetupPopup: a second press
    // while the popup is closing would run its action again and close it twice (which would
    // make the manager skip the next queued popup).
    Corvex::Utils::Transient<bool> closing{false};
};

}  // namespace Popup
