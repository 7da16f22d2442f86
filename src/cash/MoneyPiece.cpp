#include "cash/MoneyPiece.h"

#include <algorithm>

#include "cash/MoneyDropZone.h"
#include "cash/Placement.h"
#include "cash/Wallet.h"
#include "engine/core/Log.h"
#include "screen_flow/AudioManager.h"

namespace Money {

using Engine::UI::RectTransform;

namespace {
void PlayPick() {
    Valdrin::Audio::AudioManager::PlayAudio(Valdrin::Audio::AudioTag::PICK);
}
}  // namespace

MoneyPiece::MoneyPiece(const MoneyPiece& other)
    : Engine::Cloneable<MoneyPiece>(other),
      Engine::UI::IBeginDragHandler(other),
      Engine::UI::IDragHandler(other),
      Engine::UI::IEndDragHandler(other),
      Valdrin::PointerNavigation::IPointerNavigationTarget(other),
      Valdrin::PointerNavigation::IPointerNavigationInteractable(other),
      moneyDenomination(other.moneyDenomination),
      rectTransform(other.rectTransform),
      zoneRectTransform(other.zoneRectTransform),
      walletRectTransform(other.walletRectTransform),
      canvas(other.canvas),
      dropZone(other.dropZone),
      wallet(other.wallet) {}

void MoneyPiece::Awake() {
    rectTransform = RectTransform::Of(gameObject());
}

Wallet* MoneyPiece::GetWallet() const {
    return wallet.Get();
}

MoneyDropZone* MoneyPiece::GetDropZone() const {
    return dropZone.Get();
}

void MoneyPiece::Initialize(Engine::UI::Canvas* canvas_, Engine::SceneObject* parent,
                            Wallet* wallet_, MoneyDropZone* moneyDropZone) {
    canvas = canvas_;
    if (parent != nullptr)
        Placement::MoveUnder(gameObject(), *parent);
    dropZone = moneyDropZone;
    wallet = wallet_;
    zoneRectTransform = moneyDropZone ? moneyDropZone->DropZoneRect() : nullptr;
    walletRectTransform = wallet_ ? wallet_->RectTransform() : nullptr;
    // A copy made while inactive has not woken yet; it needs its element before that.
    if (!rectTransform)
        rectTransform = RectTransform::Of(gameObject());
    dragging = false;
    isHighlighted = false;
    origin = Origin::None;
}

// --- Dragging ------------------------------------------------------------------------------

void MoneyPiece::OnBeginDrag(Engine::UI::PointerEventData& eventData) {
    // One hand at a time: a second pointer on a piece already held does nothing.
    if (dragging || !rectTransform)
        return;
    dragging = true;
    dragPointerId = eventData.pointerId;
    MoneyDropZone* zone = dropZone.Get();
    Wallet* home = wallet.Get();
    origin = home && home->Contains(*this)   ? Origin::Wallet
             : zone && zone->Contains(*this) ? Origin::DropZone
                                             : Origin::None;
    pickupPosition = rectTransform->Position();

    // Lifted to the top of the canvas, drawn above everything else on it.
    if (Engine::UI::Canvas* c = canvas.Get()) {
        Placement::MoveUnder(gameObject(), c->gameObject());
        gameObject().SetAsLastSibling();
    }
    isHighlighted = false;
    // In the hand it counts for neither side.
    if (zone)
        zone->RemoveMoney(*this);
    if (home)
        home->RemoveMoney(*this);
    PlayPick();
}

void MoneyPiece::OnDrag(Engine::UI::PointerEventData& eventData) {
    if (!dragging || eventData.pointerId != dragPointerId || !rectTransform)
        return;
    const Engine::UI::Canvas* c = canvas.Get();
    const float scale = c ? c->ScaleFactor() : 1.0f;
    rectTransform->SetAnchoredPosition(rectTransform->AnchoredPosition() + eventData.delta / scale);
    DropZoneCheckOnDrag();
}

void MoneyPiece::OnEndDrag(Engine::UI::PointerEventData& eventData) {
    if (!dragging || eventData.pointerId != dragPointerId)
        return;
    dragging = false;
    ClearHighlight();

    MoneyDropZone* zone = dropZone.Get();
    Wallet* home = wallet.Get();
    bool onZone = zone && LiesOn(zoneRectTransform.Get());
    bool onWallet = home && home->HasSlot(moneyDenomination) && LiesOn(walletRectTransform.Get());
    if (onZone && onWallet) {
        // Lying on both, it goes where the player let go of it.
        const Engine::UI::Canvas* zoneCanvas = Engine::UI::FindCanvas(zone->gameObject());
        onZone = Engine::UI::RectTransformUtility::RectangleContainsScreenPoint(
            *zoneRectTransform, eventData.position,
            zoneCanvas ? zoneCanvas->EventCamera() : nullptr);
        onWallet = !onZone;
    }
    if (onZone)
        zone->AddMoney(*this);  // stays where it was dropped
    else if (onWallet)
        home->AddMoney(*this);  // into its slot
    else
        ReturnToOrigin();
    PlayPick();
}

void MoneyPiece::DropZoneCheckOnDrag() {
    MoneyDropZone* zone = dropZone.Get();
    if (zone == nullptr)
        return;
    const bool highlight = LiesOn(zoneRectTransform.Get());
    zone->HighlightZone(highlight);
    isHighlighted = highlight;
}

void MoneyPiece::ClearHighlight() {
    if (isHighlighted) {
        if (MoneyDropZone* zone = dropZone.Get())
            zone->HighlightZone(false);
    }
    isHighlighted = false;
}

void MoneyPiece::ReturnToOrigin() {
    MoneyDropZone* zone = dropZone.Get();
    Wallet* home = wallet.Get();
    if (origin == Origin::DropZone && zone) {
        Placement::SetWorldPosition(gameObject(), pickupPosition);
        zone->AddMoney(*this);
    } else if (home && home->HasSlot(moneyDenomination)) {
        home->AddMoney(*this);
    } else if (zone) {
        // No wallet to go home to: the zone keeps it where it was picked up.
        Placement::SetWorldPosition(gameObject(), pickupPosition);
        zone->AddMoney(*this);
    }
    origin = Origin::None;
}

void MoneyPiece::AbandonDrag() {
    if (!dragging)
        return;
    dragging = false;
    ClearHighlight();
    origin = Origin::None;
}

void MoneyPiece::OnEnable() {
    Valdrin::PointerNavigation::PointerNavigationTargets::Register(*this);
}

void MoneyPiece::OnDisable() {
    Valdrin::PointerNavigation::PointerNavigationTargets::Unregister(*this);
    // A drag cut short (the piece or its canvas hidden, the piece disabled): the event system
    // will not finish it, so the piece goes back now instead of being left in the hand.
    if (!dragging)
        return;
    dragging = false;
    ClearHighlight();
    if (!IsDestroyed())
        ReturnToOrigin();
}

bool MoneyPiece::Overlaps(const RectTransform* area) {
    return area != nullptr && rectTransform && AreRectsOverlapping(*rectTransform, *area);
}

bool MoneyPiece::LiesOn(const RectTransform* area) {
    // A hidden area takes nothing: money dropped there would be counted but not seen.
    return IsRectActiveOnScreen(area) && Overlaps(area);
}

bool MoneyPiece::AreRectsOverlapping(const RectTransform& rect1, const RectTransform& rect2) {
    rect1.GetWorldCorners(firstRectCorners);
    rect2.GetWorldCorners(secondRectCorners);
    // Corner 0 is the bottom left, corner 2 the top right.
    const Engine::Vector3& a0 = firstRectCorners[0];
    const Engine::Vector3& a2 = firstRectCorners[2];
    const Engine::Vector3& b0 = secondRectCorners[0];
    const Engine::Vector3& b2 = secondRectCorners[2];
    const float aMinX = std::min(a0.x, a2.x), aMaxX = std::max(a0.x, a2.x);
    const float aMinY = std::min(a0.y, a2.y), aMaxY = std::max(a0.y, a2.y);
    const float bMinX = std::min(b0.x, b2.x), bMaxX = std::max(b0.x, b2.x);
    const float bMinY = std::min(b0.y, b2.y), bMaxY = std::max(b0.y, b2.y);
    return !(aMaxX < bMinX || bMaxX < aMinX || aMaxY < bMinY || bMaxY < aMinY);
}

// --- Keyboard ------------------------------------------------------------------------------

bool MoneyPiece::IsPointerNavigationTargetEligible() const {
    return IsActiveAndEnabled() && rectTransform;
}

bool MoneyPiece::HasPointerNavigationMoveReferences() const {
    return rectTransform && zoneRectTransform && walletRectTransform && dropZone && wallet &&
           canvas;
}

void MoneyPiece::InteractWithPointerNavigation() {
    if (!HasPointerNavigationMoveReferences()) {
        Engine::LogWarning("MoneyPiece is missing references for pointer navigation interaction.");
        return;
    }
    // A piece in the hand is the pointer's, not the keyboard's.
    if (dragging)
        return;
    // Which side the piece is on is read from the records, so a piece that also happens to
    // overlap the other area can never be counted on both sides.
    if (dropZone->Contains(*this) && IsRectActiveOnScreen(walletRectTransform.Get()) &&
        wallet->HasSlot(moneyDenomination)) {
        MoveToWallet();
    } else if (wallet->Contains(*this) && IsRectActiveOnScreen(zoneRectTransform.Get())) {
        MoveToDropZoneCenter();
    }
}

void MoneyPiece::MoveToWallet() {
    dropZone->RemoveMoney(*this);
    wallet->RemoveMoney(*this);
    wallet->AddMoney(*this);
    PlayPick();
}

void MoneyPiece::MoveToDropZoneCenter() {
    wallet->RemoveMoney(*this);
    Placement::MoveUnder(gameObject(), canvas->gameObject());
    gameObject().SetAsLastSibling();
    const Engine::Rect rect = zoneRectTransform->GetRect();
    const Engine::Vector3 centre{rect.XMin() + rect.width * 0.5f, rect.YMin() + rect.height * 0.5f,
                                 0.0f};
    Placement::SetWorldPosition(gameObject(),
                                zoneRectTransform->transform().TransformPoint(centre));
    gameObject().SetActive(true);
    dropZone->AddMoney(*this);
    PlayPick();
}

bool MoneyPiece::IsRectActiveOnScreen(const RectTransform* targetRectTransform) {
    if (targetRectTransform == nullptr || targetRectTransform->IsDestroyed())
        return false;
    const Engine::SceneObject& object = targetRectTransform->gameObject();
    if (!object.ActiveInHierarchy())
        return false;
    for (const Engine::SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (const Engine::UI::Canvas* c = o->GetComponent<Engine::UI::Canvas>())
            return c->IsActiveAndEnabled() && c->gameObject().ActiveInHierarchy();
    }
    return false;
}

}  // namespace Money
