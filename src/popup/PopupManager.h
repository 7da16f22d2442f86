#pragma once
// The one way the game puts messages in front of the player. It owns the large and the small
// popup container, shows popups of one kind strictly one after another (a first-in-first-out
// queue and a busy flag per kind), animates the containers in and out, dims the scene behind
// popups that ask for it, and builds the records of the standard messages.
//
// Large and small popups are independent: one of each may be up at the same time. The next
// popup of a kind is shown only once the previous one has finished its closing animation.
#include <deque>
#include <string>

#include "app/Transient.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "popup/PopupContainer.h"
#include "popup/PopupCreateInfo.h"

namespace Popup {

class PopupManager : public Engine::Cloneable<PopupManager> {
public:
    // Opacity of the backdrop behind a blocking popup.
    static constexpr float ALPHA_FADE = 0.6f;
    // Seconds of every popup and backdrop animation.
    static constexpr float ANIMATION_DURATION = 1.0f;
    // Anchored x of the small container while it is hidden; 0 is its shown place.
    static constexpr float SIDE_MOVEMENT = 600.0f;

    // --- Set in the scene ---
    Engine::Ref<PopupContainer> largePopup;
    Engine::Ref<PopupContainer> smallPopup;
    // A full-screen image behind the containers: the dimming backdrop.
    Engine::Ref<Engine::UI::Image> fadeImage;
    // Picture of the congratulation messages.
    std::string congratulationsSprite = "congratulation";

    // The registered manager; when none is (or it was destroyed), the first one found in the
    // loaded scenes, which is then registered. Null when the scenes hold none.
    static PopupManager* Instance();

    // Shows a copy of the popup, or queues it behind the popup of its kind that is up. Without
    // a manager the popup is dropped with the error "PopupManager instance is missing.".
    static void ShowPopup(PopupCreateInfo popup);
    // Called by the container's buttons: animates that container out; then the next queued
    // popup of the kind follows.
    static void CloseContainer(PopupContainer& popupContainer,
                               const PopupCreateInfo& popupCreateInfo);
    // Takes every popup off the screen at once and forgets the queued ones; the backdrop fades
    // out. The kinds are idle afterwards, so later popups of this scene still show.
    static void ClosePopups();
    // Forget queued popups; the one on screen stays until it is closed.
    static void ClearLargePopupQueue();
    static void ClearSmallPopupQueue();
    static void ClearAllQueues();

    // --- Standard messages: large, blocking, a right "Continue" button without action ---
    static PopupCreateInfo GetCongratulationsInfo();
    static PopupCreateInfo GetPerfectPaymentInfo();
    static PopupCreateInfo GetOverpaidInfo(float changeAmount);
    static PopupCreateInfo GetUnderpaidInfo();
    static PopupCreateInfo GetMonthEconomicsInfo();
    static PopupCreateInfo GetMonthStartInfo();
    static PopupCreateInfo GetInsufficientFundsInfo();
    // Small and not blocking, one line: the game goes on, only its last state is not kept.
    static PopupCreateInfo GetSaveFailedInfo();

    // For tests and diagnostics.
    bool IsBusy(PopupType popupType) const;
    std::size_t QueuedCount(PopupType popupType) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void QueuePopup(PopupCreateInfo popupInfo);
    void ShowInfo(const PopupCreateInfo& popupInfo);
    PopupContainer* GetContainer(PopupType popupType) const;
    void FadeBackground();
    void FadeOutBackground();
    void ShowContainer(PopupContainer& popupContainer, PopupType popupType);
    void MaximizeContainer(PopupContainer& popupContainer);
    void MinimizeContainer(PopupContainer& popupContainer, PopupType popupType);
    void ShowRightContainer(PopupContainer& popupContainer);
    void HideRightContainer(PopupContainer& popupContainer, PopupType popupType);
    static void OnPopupClosed(PopupType popupType);

    std::deque<PopupCreateInfo>& QueueOf(PopupType popupType);
    bool& BusyOf(PopupType popupType);

    static inline Engine::Ref<PopupManager> instance;

    Corvex::Utils::Transient<std::deque<PopupCreateInfo>> largePopupQueue;
    Corvex::Utils::Transient<std::deque<PopupCreateInfo>> smallPopupQueue;
    Corvex::Utils::Transient<bool> largePopupBusy{false};
    Corvex::Utils::Transient<bool> smallPopupBusy{false};
};

}  // namespace Popup
