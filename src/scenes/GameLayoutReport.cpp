/*
 * Once a frame LateUpdate asks Covered whether the player can press anything, then passes the
 * watched elements, the large popup's buttons and the top piece of each wallet slot to Track.
 * Track remembers the last place and the last logged line per key, and logs when an element has
 * held still for a frame and something about it is new. An element still waiting sets unsettled_,
 * which holds back the closing "laid out" line. Camera, payment and drop zone lines bypass Track
 * and are logged when their state changes, even under a cover.
 */
#include "scenes/GameLayoutReport.h"

#include <fmt/format.h>

#include <cmath>

#include "app/SceneManager.h"
#include "art/SpriteLibrary.h"
#include "cash/MoneyDropZone.h"
#include "cash/MoneyPiece.h"
#include "cash/Wallet.h"
#include "engine/core/Log.h"
#include "engine/scene/Device.h"
#include "engine/scene/Find.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "payment_flow/PaymentEventManager.h"
#include "popup/PopupManager.h"
#include "screen_flow/CameraMovementManager.h"
#include "screen_flow/ScreenFadeManager.h"

namespace Launch {

using namespace Engine;
using namespace Engine::UI;

namespace {

// Gives the element's rectangle in screen pixels, with y still counted from the bottom; At turns
// it over. Without a RectTransform there is no place, and callers treat that as not shown. The
// projection goes through the event camera of the canvas the object belongs to, or none if it has
// no canvas.
std::optional<Rect> PlaceOf(const SceneObject& object) {
    const RectTransform* rect = RectTransform::Of(object);
    if (rect == nullptr)
        return std::nullopt;
    const Canvas* canvas = FindCanvas(object);
    return RectTransformUtility::ScreenRect(*rect, canvas ? canvas->EventCamera() : nullptr);
}

bool Same(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f &&
           std::abs(a.width - b.width) < 0.5f && std::abs(a.height - b.height) < 0.5f;
}

// Logs the centre, not a corner, so a tool can click the point as given. The y is turned to count
// from the top: in a window 1080 high, a centre at y 300 is written as 780.
std::string At(const Rect& r) {
    const Vector2 c = r.Center();
    return fmt::format("at {0},{1} size {2}x{3}", int(std::lround(c.x)),
                       int(std::lround(float(Screen::Height()) - c.y)), int(std::lround(r.width)),
                       int(std::lround(r.height)));
}

}  // namespace

// Asks the two fade systems and the camera in turn; one that is not present does not count as a
// cover. A fade with alpha 0 still covers while it blocks raycasts, since presses would not get
// through.
bool GameLayoutReporter::Covered() {
    if (auto* fade = Valdrin::General::ScreenFadeManager::Instance()) {
        const CanvasGroup* cover = fade->fadeCanvas.Get();
        if (cover != nullptr && (cover->alpha > 0.0f || cover->blocksRaycasts))
            return true;
    }
    if (auto* scenes = Corvex::Framework::SceneManager::Instance()) {
        if (scenes->IsLoading())
            return true;
        if (const auto* overlay = scenes->fadeCanvasGroupUI.Get())
            if (overlay->IsFading() || overlay->visible)
                return true;
    }
    if (auto* camera = FindFirstObjectOfType<Valdrin::General::CameraMovementManager>())
        if (camera->IsMoving())
            return true;
    return false;
}

void GameLayoutReporter::Track(const std::string& key, bool active, const Rect& rect,
                               const std::string& line) {
    // The entry is made on first sight with hadLast false, so an element takes at least two frames
    // to be reported. Say a button appears at x 200: frame one stores the place and asks for
    // another frame, frame two finds it unchanged and logs it, and from frame three on nothing is
    // due.
    Seen& s = seen_[key];
    // Only what can be aimed at: on the screen, and not a speck (a popup just beginning to
    // grow, or shrinking away).
    const Vector2 c = rect.Center();
    if (rect.width < 4.0f || rect.height < 4.0f || c.x < 0.0f || c.y < 0.0f ||
        c.x > float(Screen::Width()) || c.y > float(Screen::Height()))
        active = false;
    if (!active) {
        // Clearing both flags makes a returning element start over: it must hold still again, and
        // it is logged even if it comes back to the very place reported before.
        s.shown = false;
        s.hadLast = false;
        return;
    }
    // The comparison has to come before s.last is overwritten, or each place would match itself
    // and a sliding panel would be logged while moving.
    const bool stable = s.hadLast && Same(s.last, rect);
    s.last = rect;
    s.hadLast = true;
    const bool due = !s.shown || !Same(s.reported, rect) || s.line != line;
    if (stable && due) {
        s.reported = rect;
        s.line = line;
        s.shown = true;
        LogInfo(line + " " + At(rect));
    } else if (due) {
        // Reported once it has kept its place for a frame: that frame must come, even on a
        // still screen that would otherwise sleep until input.
        unsettled_ = true;
        Engine::World::RequestNextFrame();
    }
}

void GameLayoutReporter::LateUpdate() {
    // Nothing can be pressed while a cover is up or the camera travels: what is reported then
    // is reported again once it can.
    const bool ready = !Covered();
    // Track sets this again for any element still waiting, so it must be cleared before the first
    // Track call of the frame.
    unsettled_ = false;
    for (const auto& ref : watched) {
        const SceneObject* object = ref.Get();
        if (object == nullptr)
            continue;
        const auto rect = PlaceOf(*object);
        // The object's name is the key as well as the logged text, so watched objects need
        // different names or they would share one entry. While something covers the screen all
        // elements count as inactive, which is what makes them be reported anew afterwards.
        Track(object->Name(), ready && object->ActiveInHierarchy() && rect.has_value(),
              rect.value_or(Rect{}), "Shown " + object->Name());
    }

    if (auto* popups = Popup::PopupManager::Instance(); popups != nullptr && popups->largePopup) {
        const auto& popup = *popups->largePopup;
        const std::string title = popup.titleText ? popup.titleText->text : std::string();
        // The key holds just the side and the title goes into the line, so a popup with another
        // title is reported even when its buttons stand where the last one's stood.
        for (const auto& [side, button] :
             {std::pair{"Left", popup.leftButton}, std::pair{"Right", popup.rightButton}}) {
            const SceneObject* object = button ? &button->gameObject() : nullptr;
            const auto rect = object ? PlaceOf(*object) : std::nullopt;
            Track(std::string("popup ") + side,
                  ready && object && object->ActiveInHierarchy() && rect, rect.value_or(Rect{}),
                  fmt::format("Popup {0} {1}", title, side));
        }
    }

    // The camera passing a place on its way to another (the laptop, between the calendar and
    // the door): reported once per pass.
    if (auto* moves = FindFirstObjectOfType<Valdrin::General::CameraMovementManager>()) {
        const auto* camera = moves->mainCamera.Get();
        const auto laptop = moves->GetCameraPosition(Valdrin::General::CameraPositionTag::LAPTOP);
        if (camera != nullptr && laptop && laptop->Transform) {
            const float dx = camera->transform().GetPosition().x -
                             laptop->Transform->transform().GetPosition().x;
            // Only the distance along x counts, within 0.4 world units either way. The flag stays
            // set while the camera is inside that strip, so slow travel over several frames still
            // logs one line.
            const bool before = moves->IsMoving() && std::abs(dx) < 0.4f;
            if (before && !passingLaptop_)
                LogInfo("Camera passes the laptop");
            passingLaptop_ = before;
        }
        if (moves->IsMoving() != travelling_) {
            travelling_ = moves->IsMoving();
            LogInfo(fmt::format("Camera travel {0} in frame {1}", travelling_ ? "begins" : "ends",
                                Engine::Time::FrameCount()));
        }
    }

    auto* payments = PaymentEvents::PaymentEventManager::Instance();
    if (payments != nullptr) {
        const bool open =
            payments->CurrentPhase() == PaymentEvents::PaymentEventManager::Phase::Open;
        // Any phase other than Open gives an empty state. Closing is therefore noted without a
        // line, and a later payment of the same cost is logged again.
        const std::string state = open ? fmt::format("open cost {0}", payments->CostInCents()) : "";
        if (state != paymentState_) {
            paymentState_ = state;
            if (open)
                LogInfo("Payment " + state);
        }
    }
    if (auto zone = Money::MoneyDropZone::Instance()) {
        if (zone->GetTotalValueInCents() != zoneTotal_) {
            zoneTotal_ = zone->GetTotalValueInCents();
            LogInfo(fmt::format("Zone total {0}", zoneTotal_));
        }
    }
    if (auto wallet = Money::Wallet::Instance()) {
        // The top piece of each slot: the one that arrived last.
        std::map<std::string, const Money::MoneyPiece*> tops;
        // Each denomination gets an entry first, even with no piece, so that the loop below also
        // visits empty slots and can report them as such. Held pieces then overwrite the entry,
        // the last one in the list winning.
        for (const auto& denomination : wallet->Denominations())
            tops[Art::SpriteLibrary::MoneyId(denomination.ValueInCents())] = nullptr;
        for (const auto& held : wallet->MoneyInWallet())
            if (held)
                tops[Art::SpriteLibrary::MoneyId(held->MoneyDenomination().ValueInCents())] =
                    held.Get();
        for (const auto& [id, piece] : tops) {
            const bool shown = piece != nullptr && piece->gameObject().ActiveInHierarchy();
            const auto rect = shown ? PlaceOf(piece->gameObject()) : std::nullopt;
            const std::string key = "wallet " + id;
            // This must run before Track, which clears the shown flag for an empty slot. The flag
            // also limits the line to slots that were logged as filled before.
            if (!shown && seen_[key].shown)
                LogInfo("Wallet " + id + " empty");
            // The count is part of the line, so a piece taken from a stack is reported even
            // when the next one lies where it lay.
            const int count = shown ? wallet->CountOf(piece->MoneyDenomination()) : 0;
            Track(key, ready && shown && rect, rect.value_or(Rect{}),
                  fmt::format("Wallet {0} count {1}", id, count));
        }
    }

    // Everything there is to aim at has been reported for this window size.
    if (ready && !unsettled_ &&
        (Screen::Width() != laidOutWidth_ || Screen::Height() != laidOutHeight_)) {
        // The stored size starts at 0 by 0, so the first settled frame logs a line, and later ones
        // follow only after the window size changes.
        laidOutWidth_ = Screen::Width();
        laidOutHeight_ = Screen::Height();
        LogInfo(fmt::format("Game laid out for {0}x{1}", laidOutWidth_, laidOutHeight_));
    }
}

}  // namespace Launch
