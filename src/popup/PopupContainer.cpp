/*
 * Fills one reusable panel from a popup record and wires its buttons. SetupPopup gives the body
 * items pooled objects, hides the leftovers and then attaches button handlers that carry their own
 * copies of what they need. A press runs the popup's action first and then hands the container to
 * PopupManager::CloseContainer; the shared closing flag lets one press through until the next
 * SetupPopup. Filling comes before activation, because OnEnable schedules the layout rebuild that
 * sizes the new items.
 */
#include "popup/PopupContainer.h"

#include <algorithm>
#include <exception>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "popup/PopupManager.h"

namespace Popup {

using Engine::Ref;
using Engine::SceneObject;

void PopupContainer::SetupPopup(PopupCreateInfo info) {
    *createInfo = info;
    *closing = false;
    if (titleText)
        titleText->text = info.Title;

    std::size_t textIndex = 0;
    std::size_t imageIndex = 0;
    for (const PopupContent& item : info.Content) {
        switch (item.ContentType) {
            case PopupContentType::IMAGE: {
                SceneObject* obj = PooledItem(*images, imageIndex, imageTemplate);
                if (obj != nullptr) {
                    auto widgets = obj->GetComponentsInChildren<Engine::UI::Image>(true);
                    if (widgets.size() >= 2) {
                        widgets[1]->sprite = item.Image;
                        widgets[1]->preserveAspect = true;
                        widgets[1]->color = item.Color;
                    }
                }
                // Advances even when no object came back, so the index stays in step with the slot
                // PooledItem has just filled or found.
                ++imageIndex;
                break;
            }
            case PopupContentType::TEXT: {
                SceneObject* obj = PooledItem(*texts, textIndex, textTemplate);
                if (obj != nullptr) {
                    if (auto* label = obj->GetComponent<Engine::UI::Text>()) {
                        label->text = item.Text;
                        // Must follow the new text: a reused label would otherwise be measured
                        // with the words of an earlier popup.
                        FitItemHeight(*obj, *label);
                    }
                }
                ++textIndex;
                break;
            }
            default:
                break;
        }
    }
    // Hides what a longer popup left behind: after three texts, a popup with one text keeps slot 0
    // and hides slots 1 and 2.
    for (std::size_t i = textIndex; i < texts->size(); ++i) {
        if (auto* obj = (*texts)[i].Get())
            obj->SetActive(false);
    }
    for (std::size_t i = imageIndex; i < images->size(); ++i) {
        if (auto* obj = (*images)[i].Get())
            obj->SetActive(false);
    }

    SetupButton(leftButton, leftButtonText, info.LeftButtonCreateInfo, info);
    SetupButton(rightButton, rightButtonText, info.RightButtonCreateInfo, info);

    // Every popup can be closed: without buttons the right one comes back as a plain close.
    if (!info.LeftButtonCreateInfo.IsUsed && !info.RightButtonCreateInfo.IsUsed && rightButton) {
        rightButton->gameObject().SetActive(true);
        if (rightButtonText)
            rightButtonText->text = CLOSE_TEXT;
        // SetupButton returns early for an unused button, so handlers of an earlier popup may
        // still be attached; without this the plain close would also run that popup's action.
        rightButton->onClick.RemoveAllListeners();
        AddCloseHandler(*rightButton, info);
    }
}

void PopupContainer::FitItemHeight(SceneObject& item, const Engine::UI::Text& label) {
    // A text of several lines (the month summary) takes the room it needs in the list, so
    // that it neither runs into the title above nor into the next item; a short one keeps the
    // item's own height (its minimum).
    auto* element = item.GetComponent<Engine::UI::LayoutElement>();
    const auto* rect = Engine::UI::RectTransform::Of(item);
    if (element == nullptr || rect == nullptr)
        return;
    // The height depends on the wrapping width. With a minHeight of 80, a text needing 120 gets
    // 120 and one needing 40 stays at 80.
    const float needed = label.PreferredSize(rect->GetRect().width).y;
    element->preferredHeight = std::max(element->minHeight, needed);
}

// Callers count index up from 0, so it is at most pool.size() and an appended entry lands on
// exactly that slot. The result is null when the slot's object is gone or there is no template;
// the caller then skips the item.
SceneObject* PopupContainer::PooledItem(std::vector<Ref<SceneObject>>& pool, std::size_t index,
                                        const Ref<SceneObject>& tmpl) {
    if (index < pool.size()) {
        SceneObject* obj = pool[index].Get();
        if (obj != nullptr)
            obj->SetActive(true);
        return obj;
    }
    if (!tmpl) {
        pool.emplace_back();  // keeps the n-th item on the n-th slot
        return nullptr;
    }
    SceneObject* parent = contentParent.Get();
    SceneObject& copy = Engine::Instantiate(*tmpl, parent != nullptr ? parent : &gameObject());
    copy.SetAsLastSibling();
    copy.SetActive(true);
    pool.emplace_back(copy);
    return &copy;
}

void PopupContainer::SetupButton(const Ref<Engine::UI::Button>& button,
                                 const Ref<Engine::UI::Text>& label,
                                 const PopupButtonCreateInfo& buttonInfo,
                                 const PopupCreateInfo& info) {
    if (!button)
        return;
    button->gameObject().SetActive(buttonInfo.IsUsed);
    if (!buttonInfo.IsUsed)
        return;
    if (label)
        label->text = buttonInfo.Text;
    button->onClick.RemoveAllListeners();
    Ref<PopupContainer> self(this);
    auto action = buttonInfo.OnClickAction;
    button->onClick.AddListener([self, action] {
        if (!self || *self->closing)
            return;
        if (action)
            action();
    });
    // Added after the action: this handler sets closing, and the action's handler returns once
    // closing is set, so in the reverse order the action would not run.
    AddCloseHandler(*button, info);
}

void PopupContainer::AddCloseHandler(Engine::UI::Button& button, const PopupCreateInfo& info) {
    Ref<PopupContainer> self(this);
    // Captures the record by value, since the caller's copy is gone by the time the button is
    // pressed.
    button.onClick.AddListener([self, info] {
        if (!self || *self->closing)
            return;
        *self->closing = true;
        PopupManager::CloseContainer(*self, info);
    });
}

// The Ref is taken by value so that it lives in the coroutine across the wait; it is looked up
// again afterwards because the object may have been destroyed in that frame.
Engine::Task<> PopupContainer::ForceRebuildLayoutImmediateNextFrame(Ref<SceneObject> root) {
    co_await Engine::NextFrame();
    SceneObject* obj = root.Get();
    if (obj == nullptr)
        co_return;
    try {
        if (auto* rt = Engine::UI::RectTransform::Of(*obj))
            Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
    } catch (const std::exception&) {
        // A layout that cannot be rebuilt keeps its old sizes; the popup still shows.
    }
}

void PopupContainer::OnEnable() {
    StartTask(ForceRebuildLayoutImmediateNextFrame(Ref<SceneObject>(gameObject())));
}

void PopupContainer::OnDisable() {
    if (OnDisablePopup)
        OnDisablePopup();
}

}  // namespace Popup
