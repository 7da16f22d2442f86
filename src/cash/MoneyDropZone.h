#pragma once
// The area where money is laid down: the player pays by moving pieces into it, and the
// counting minigames lay their amounts out in it. It keeps the pieces that lie in it and
// their total in cents (what a payment is judged by), tints its background while a dragged
// piece hovers over it, and tells listeners when a piece comes or goes.
#include <functional>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "money/MoneyBreakdown.h"

namespace Money {

class MoneyPiece;

class MoneyDropZone final : public Engine::Cloneable<MoneyDropZone> {
public:
    // Scene data.
    Engine::Ref<Engine::UI::RectTransform> dropZoneRect;
    Engine::Ref<Engine::UI::Image> dropZoneBackground;  // may be unset: no highlight then
    Engine::Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Engine::Color highlightColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    // Called after a piece was recorded (the total already includes it) / forgotten.
    std::function<void(MoneyPiece&)> OnMoneyAddedAction;
    std::function<void(MoneyPiece&)> OnMoneyRemovedAction;

    MoneyDropZone() = default;
    // A copy has the scene data and callbacks, and starts empty.
    MoneyDropZone(const MoneyDropZone& other);

    // The registered zone; if none is, the first one among the loaded scene objects, which is
    // then registered. Null when there is none.
    static Engine::Ref<MoneyDropZone> Instance();

    Engine::UI::RectTransform* DropZoneRect() const { return dropZoneRect.Get(); }

    // Records the piece (once; a piece already recorded changes nothing). Its place is kept.
    void AddMoney(MoneyPiece& money);
    // Lays the pieces out: each is recorded, put at its own random point of the zone and
    // activated.
    void AddMoney(std::span<MoneyPiece* const> moneyList);
    // Forgets the piece if it is recorded.
    void RemoveMoney(MoneyPiece& money);
    void HighlightZone(bool highlight);
    // Forgets every piece and sets the total to 0, without callbacks; the pieces stay as they
    // are (the pool hides them).
    void ResetDropzone();

    int GetTotalValueInCents() const { return totalValueInCents; }
    float GetTotalValueInEuros() const { return static_cast<float>(totalValueInCents) / 100.0f; }
    MoneyBreakdown GetMoneyBreakdown() const;

    bool Contains(const MoneyPiece& money) const;
    const std::vector<Engine::Ref<MoneyPiece>>& MoneyInZone() const { return moneyInZone; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // A point of the zone's rectangle in world space, inset by a fifth of the far edge's
    // coordinate on each axis.
    Engine::Vector3 GetRandomPosition() const;

    // A set: each piece at most once. Kept in arrival order so that reports are stable.
    std::vector<Engine::Ref<MoneyPiece>> moneyInZone;
    int totalValueInCents = 0;
};

}  // namespace Money
