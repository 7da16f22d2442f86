#pragma once
// One euro note or coin on the screen: a small user-interface element carrying one
// denomination. The player drags it between the wallet and the drop zone, or moves it between
// the two with the keyboard pointer navigation's use key.
//
// Where a piece is recorded is where its value counts: the wallet's content becomes the
// player's cash after a payment, the zone's total is what was paid. So a piece is recorded by
// exactly one of the two at all times, except while it is in the player's hand:
//  - a drag takes it out of both records when it begins and puts it into exactly one when it
//    ends: the zone when it lies on the zone, else the wallet when it lies on the wallet's
//    area (on both at once: the zone when the pointer is on it, else the wallet); an area
//    that is not on screen (hidden, or its canvas off) takes nothing;
//    dropped anywhere else it goes back where it came from (its wallet slot, or its old place
//    in the zone);
//  - a drag cut short because the piece is hidden or disabled sends it back the same way,
//    unless the pool is taking it back (the pool empties both records itself);
//  - drag events of a second pointer, or events that arrive after the drag was cut short,
//    are ignored.
// The pick-up and the put-down each play the PICK sound, and so does a move by key.
#include <array>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "money/MoneyDenomination.h"
#include "pointer_navigation/PointerNavigationTarget.h"

namespace Money {

class Wallet;
class MoneyDropZone;

class MoneyPiece final : public Engine::Cloneable<MoneyPiece>,
                         public Engine::UI::IBeginDragHandler,
                         public Engine::UI::IDragHandler,
                         public Engine::UI::IEndDragHandler,
                         public Valdrin::PointerNavigation::IPointerNavigationTarget,
                         public Valdrin::PointerNavigation::IPointerNavigationInteractable {
public:
    static constexpr int RectCornerCount = 4;

    // Scene data: the denomination of this (template) piece.
    ::Money::MoneyDenomination moneyDenomination;

    MoneyPiece() = default;
    // A copy carries the denomination and references, never a drag in progress.
    MoneyPiece(const MoneyPiece& other);

    const ::Money::MoneyDenomination& MoneyDenomination() const { return moneyDenomination; }

    // Stores the canvas it is dragged on, the zone and the wallet (and their areas), and
    // makes the piece a child of `parent`, keeping its world placement.
    void Initialize(Engine::UI::Canvas* canvas, Engine::SceneObject* parent, Wallet* wallet,
                    MoneyDropZone* moneyDropZone);

    // --- Pointer events ---
    void OnBeginDrag(Engine::UI::PointerEventData& eventData) override;
    void OnDrag(Engine::UI::PointerEventData& eventData) override;
    void OnEndDrag(Engine::UI::PointerEventData& eventData) override;

    // The overlap test of two elements' world rectangles (corners 0 and 2, depth ignored);
    // touching edges overlap. Allocates nothing.
    bool AreRectsOverlapping(const Engine::UI::RectTransform& rect1,
                             const Engine::UI::RectTransform& rect2);

    // --- Pointer navigation ---
    Engine::UI::RectTransform* PointerNavigationRectTransform() const override {
        return rectTransform.Get();
    }
    Engine::Object* PointerNavigationIdentity() override { return this; }
    bool IsPointerNavigationTargetEligible() const override;
    // A piece in the zone goes to its wallet slot when the wallet is on screen; a piece in the
    // wallet goes to the zone's centre when the zone is on screen; otherwise nothing happens.
    void InteractWithPointerNavigation() override;

    // --- State ---
    bool IsDragging() const { return dragging; }
    bool IsHighlighted() const { return isHighlighted; }
    Engine::UI::Canvas* GetCanvas() const { return canvas.Get(); }
    Wallet* GetWallet() const;
    MoneyDropZone* GetDropZone() const;

    // For the pool: forgets a drag in progress without sending the piece anywhere, because
    // the pool is about to take it back.
    void AbandonDrag();

protected:
    void Awake() override;
    // A shown piece is one of the navigation's custom targets.
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class Origin { None, Wallet, DropZone };

    void MoveToWallet();
    void MoveToDropZoneCenter();
    void DropZoneCheckOnDrag();
    static bool IsRectActiveOnScreen(const Engine::UI::RectTransform* targetRectTransform);
    bool HasPointerNavigationMoveReferences() const;
    bool Overlaps(const Engine::UI::RectTransform* area);
    // Overlaps an area that is on screen.
    bool LiesOn(const Engine::UI::RectTransform* area);
    void ClearHighlight();
    // Puts the piece back where the drag took it from.
    void ReturnToOrigin();

    Engine::Ref<Engine::UI::RectTransform> rectTransform;
    Engine::Ref<Engine::UI::RectTransform> zoneRectTransform;
    Engine::Ref<Engine::UI::RectTransform> walletRectTransform;
    Engine::Ref<Engine::UI::Canvas> canvas;
    std::array<Engine::Vector3, RectCornerCount> firstRectCorners{};
    std::array<Engine::Vector3, RectCornerCount> secondRectCorners{};
    Engine::Ref<MoneyDropZone> dropZone;
    Engine::Ref<Wallet> wallet;
    bool isHighlighted = false;

    // The drag in progress.
    bool dragging = false;
    int dragPointerId = 0;
    Origin origin = Origin::None;
    Engine::Vector3 pickupPosition;
};

}  // namespace Money
