/*
 * Runs the life of a popup, from request through queue and animation to the next one in line. A
 * request either waits in the queue of its kind or fills the container and starts the opening
 * tween; a button press starts the closing tween, whose completion calls OnPopupClosed to show the
 * next record or mark the kind idle. The busy flag holds this together: it stays set from the
 * first popup until a close finds the queue empty. Delayed callbacks look the manager up again, as
 * it may have gone in the meantime.
 */
#include "popup/PopupManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"

namespace Popup {

using Engine::Ease;
using Engine::Ref;
namespace Tweens = Engine::UI::Tweens;

PopupManager* PopupManager::Instance() {
    return Engine::FindCachedObjectOfType(instance);
}

void PopupManager::Awake() {
    instance = this;
    // A popup requested while the scene was still being built (before this wakes) stays up.
    if (auto* c = largePopup.Get(); c != nullptr && !*largePopupBusy)
        c->gameObject().SetActive(false);
    if (auto* c = smallPopup.Get(); c != nullptr && !*smallPopupBusy)
        c->gameObject().SetActive(false);
    // Both kinds share the one backdrop, so it is hidden only when neither has a popup up.
    if (auto* f = fadeImage.Get(); f != nullptr && !*largePopupBusy && !*smallPopupBusy)
        f->gameObject().SetActive(false);
}

// Clears only its own registration: if another manager has registered itself before this one is
// destroyed, that one stays registered.
void PopupManager::OnDestroy() {
    if (instance.Get() == this)
        instance.Reset();
}

void PopupManager::ShowPopup(PopupCreateInfo popup) {
    PopupManager* manager = Instance();
    if (manager == nullptr) {
        Engine::LogError("PopupManager instance is missing.");
        return;
    }
    manager->QueuePopup(std::move(popup));
}

std::deque<PopupCreateInfo>& PopupManager::QueueOf(PopupType popupType) {
    return popupType == PopupType::LARGE ? *largePopupQueue : *smallPopupQueue;
}

// Returns a reference to the stored flag, so assigning to the result changes the manager's state.
bool& PopupManager::BusyOf(PopupType popupType) {
    return popupType == PopupType::LARGE ? *largePopupBusy : *smallPopupBusy;
}

bool PopupManager::IsBusy(PopupType popupType) const {
    return popupType == PopupType::LARGE ? *largePopupBusy : *smallPopupBusy;
}

std::size_t PopupManager::QueuedCount(PopupType popupType) const {
    return popupType == PopupType::LARGE ? largePopupQueue->size() : smallPopupQueue->size();
}

PopupContainer* PopupManager::GetContainer(PopupType popupType) const {
    return popupType == PopupType::LARGE ? largePopup.Get() : smallPopup.Get();
}

// For requests A, B and C of one kind, A sets the flag and is shown while B and C wait. When A has
// closed, B is taken from the queue with the flag still set, so a request D arriving then lines up
// behind C instead of replacing B.
void PopupManager::QueuePopup(PopupCreateInfo popupInfo) {
    bool& busy = BusyOf(popupInfo.PopupType);
    if (busy) {
        QueueOf(popupInfo.PopupType).push_back(std::move(popupInfo));
        return;
    }
    busy = true;
    ShowInfo(popupInfo);
}

void PopupManager::ShowInfo(const PopupCreateInfo& popupInfo) {
    PopupContainer* container = GetContainer(popupInfo.PopupType);
    if (container == nullptr) {
        Engine::LogError("PopupManager has no container for this popup.");
        return;
    }
    // Filled before it is activated, so that the old content does not show and the layout rebuild
    // started by OnEnable finds the new items.
    container->SetupPopup(popupInfo);
    ShowContainer(*container, popupInfo.PopupType);
    if (popupInfo.BlockBackground)
        FadeBackground();
}

void PopupManager::ShowContainer(PopupContainer& popupContainer, PopupType popupType) {
    switch (popupType) {
        case PopupType::SMALL:
            ShowRightContainer(popupContainer);
            break;
        case PopupType::LARGE:
            MaximizeContainer(popupContainer);
            break;
    }
}

void PopupManager::MaximizeContainer(PopupContainer& popupContainer) {
    Engine::SceneObject& obj = popupContainer.gameObject();
    // Scaled to zero before activation; otherwise the panel could flash at full size before the
    // tween takes over.
    obj.transform().localScale = Engine::Vector3::Zero();
    obj.SetActive(true);
    Tweens::LocalScale(obj, Engine::Vector3::One(), ANIMATION_DURATION, Ease::InExpo);
}

// Sets no starting place: the slide begins at the x where the builder or HideRightContainer put
// the panel, SIDE_MOVEMENT, and ends at 0.
void PopupManager::ShowRightContainer(PopupContainer& popupContainer) {
    Engine::SceneObject& obj = popupContainer.gameObject();
    obj.SetActive(true);
    if (auto* rt = Engine::UI::RectTransform::Of(obj))
        Tweens::AnchoredPositionX(*rt, 0.0f, ANIMATION_DURATION, Ease::OutCubic);
}

void PopupManager::FadeBackground() {
    Engine::UI::Image* image = fadeImage.Get();
    if (image == nullptr)
        return;
    // A fade-out still running (the popup before this one closing) must not hide the backdrop
    // of this popup when it ends.
    Tweens::KillTweensOf(*image);
    image->gameObject().SetActive(true);
    image->color.a = 0.0f;
    Tweens::Alpha(*image, ALPHA_FADE, ANIMATION_DURATION);
}

void PopupManager::FadeOutBackground() {
    Engine::UI::Image* image = fadeImage.Get();
    if (image == nullptr)
        return;
    // Stops a fade-in still running, so that two tweens do not pull the alpha in opposite
    // directions.
    Tweens::KillTweensOf(*image);
    Ref<Engine::UI::Image> ref(image);
    Tweens::Alpha(*image, 0.0f, ANIMATION_DURATION).OnComplete([ref] {
        if (auto* img = ref.Get())
            img->gameObject().SetActive(false);
    });
}

void PopupManager::CloseContainer(PopupContainer& popupContainer,
                                  const PopupCreateInfo& popupCreateInfo) {
    PopupManager* manager = Instance();
    if (manager == nullptr) {
        Engine::LogError("PopupManager instance is missing.");
        return;
    }
    switch (popupCreateInfo.PopupType) {
        case PopupType::SMALL:
            manager->HideRightContainer(popupContainer, PopupType::SMALL);
            break;
        case PopupType::LARGE:
            manager->MinimizeContainer(popupContainer, PopupType::LARGE);
            break;
    }
    // Goes by the record that opened the popup, so closing one that did not ask for dimming leaves
    // the backdrop alone.
    if (popupCreateInfo.BlockBackground)
        manager->FadeOutBackground();
}

void PopupManager::MinimizeContainer(PopupContainer& popupContainer, PopupType popupType) {
    Ref<Engine::SceneObject> obj(popupContainer.gameObject());
    Tweens::LocalScale(*obj, Engine::Vector3::Zero(), ANIMATION_DURATION, Ease::OutCubic)
        .OnComplete([obj, popupType] {
            if (auto* o = obj.Get())
                o->SetActive(false);
            // Must come after the deactivation: it may show the next popup in this same container
            // at once, and hiding the object afterwards would take that popup away. It also runs
            // when the container is gone, so the queue still moves on.
            OnPopupClosed(popupType);
        });
}

void PopupManager::HideRightContainer(PopupContainer& popupContainer, PopupType popupType) {
    Ref<Engine::SceneObject> obj(popupContainer.gameObject());
    auto* rt = Engine::UI::RectTransform::Of(*obj);
    // Without a rectangle there is nothing to slide, so the close completes at once and the queue
    // still advances.
    if (rt == nullptr) {
        obj->SetActive(false);
        OnPopupClosed(popupType);
        return;
    }
    Tweens::AnchoredPositionX(*rt, SIDE_MOVEMENT, ANIMATION_DURATION, Ease::OutCubic)
        .OnComplete([obj, popupType] {
            if (auto* o = obj.Get())
                o->SetActive(false);
            OnPopupClosed(popupType);
        });
}

void PopupManager::OnPopupClosed(PopupType popupType) {
    PopupManager* manager = Instance();
    if (manager == nullptr)
        return;
    auto& queue = manager->QueueOf(popupType);
    if (queue.empty()) {
        manager->BusyOf(popupType) = false;
        return;
    }
    // Moved out before pop_front destroys the element, because ShowInfo works on a reference to
    // it.
    PopupCreateInfo next = std::move(queue.front());
    queue.pop_front();
    manager->ShowInfo(next);
}

void PopupManager::ClosePopups() {
    PopupManager* manager = Instance();
    if (manager == nullptr)
        return;
    // Closing animations under way must not bring the next popup back afterwards.
    for (PopupContainer* c : {manager->largePopup.Get(), manager->smallPopup.Get()}) {
        if (c == nullptr)
            continue;
        Tweens::KillTweensOf(c->gameObject());
        c->gameObject().SetActive(false);
    }
    // The killed tweens no longer reach OnPopupClosed, so queues and flags are reset by hand here;
    // a flag left set would make later popups of that kind wait for a close that does not come.
    manager->largePopupQueue->clear();
    manager->smallPopupQueue->clear();
    *manager->largePopupBusy = false;
    *manager->smallPopupBusy = false;
    manager->FadeOutBackground();
}

// Leaves the busy flag alone: the popup on screen still holds it, and its close finds the empty
// queue and clears it.
void PopupManager::ClearLargePopupQueue() {
    if (PopupManager* manager = Instance())
        manager->largePopupQueue->clear();
}

void PopupManager::ClearSmallPopupQueue() {
    if (PopupManager* manager = Instance())
        manager->smallPopupQueue->clear();
}

void PopupManager::ClearAllQueues() {
    ClearLargePopupQueue();
    ClearSmallPopupQueue();
}

}  // namespace Popup
