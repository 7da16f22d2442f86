/*
 * Keeps the record of the pieces lying in the zone together with a running total in cents, and
 * changes the two side by side. A single piece is recorded where it lies; a list goes through the
 * same step piece by piece, and each piece then gets a random point and is activated. Callbacks
 * run after list and total have changed, so a listener reads the new state. A zone registers
 * itself on waking, which is how the pool reaches it.
 */
#include "cash/MoneyDropZone.h"

#include <algorithm>

#include "cash/MoneyPiece.h"
#include "cash/Placement.h"
#include "engine/core/Random.h"
#include "engine/scene/Find.h"

namespace Money {

namespace {
Engine::Ref<MoneyDropZone>& Registered() {
    static Engine::Ref<MoneyDropZone> instance;
    return instance;
}
}  // namespace

MoneyDropZone::MoneyDropZone(const MoneyDropZone& other)
    : Engine::Cloneable<MoneyDropZone>(other),
      dropZoneRect(other.dropZoneRect),
      dropZoneBackground(other.dropZoneBackground),
      normalColor(other.normalColor),
      highlightColor(other.highlightColor),
      OnMoneyAddedAction(other.OnMoneyAddedAction),
      OnMoneyRemovedAction(other.OnMoneyRemovedAction) {}

Engine::Ref<MoneyDropZone> MoneyDropZone::Instance() {
    return Engine::FindCachedObjectOfType(Registered());
}

void MoneyDropZone::Awake() {
    Registered() = this;
}

void MoneyDropZone::OnDestroy() {
    // A zone that woke later has taken over the registration, and destroying the older one must
    // not clear it.
    if (Registered().Get() == this)
        Registered().Reset();
}

void MoneyDropZone::AddMoney(MoneyPiece& money) {
    // Without this a second call would count the piece twice: a 200 cent coin takes the total from
    // 0 to 200, and adding it again leaves 200.
    if (Contains(money))
        return;
    moneyInZone.emplace_back(&money);
    totalValueInCents += money.MoneyDenomination().ValueInCents();
    if (OnMoneyAddedAction)
        OnMoneyAddedAction(money);
}

void MoneyDropZone::AddMoney(std::span<MoneyPiece* const> moneyList) {
    for (MoneyPiece* piece : moneyList) {
        if (piece == nullptr)
            continue;
        // Recording comes first, so a listener is called before the piece is moved and activated.
        // A piece already recorded is not counted again but still gets a new point.
        AddMoney(*piece);
        Placement::SetWorldPosition(piece->gameObject(), GetRandomPosition());
        piece->gameObject().SetActive(true);
    }
}

void MoneyDropZone::RemoveMoney(MoneyPiece& money) {
    auto it = std::find_if(moneyInZone.begin(), moneyInZone.end(),
                           [&](const Engine::Ref<MoneyPiece>& p) { return p.Get() == &money; });
    // A drag calls this at pick-up for pieces from the wallet too; without the return their value
    // would be taken off a total that never included it.
    if (it == moneyInZone.end())
        return;
    moneyInZone.erase(it);
    totalValueInCents -= money.MoneyDenomination().ValueInCents();
    if (OnMoneyRemovedAction)
        OnMoneyRemovedAction(money);
}

void MoneyDropZone::HighlightZone(bool highlight) {
    if (Engine::UI::Image* background = dropZoneBackground.Get())
        background->color = highlight ? highlightColor : normalColor;
}

void MoneyDropZone::ResetDropzone() {
    moneyInZone.clear();
    totalValueInCents = 0;
}

MoneyBreakdown MoneyDropZone::GetMoneyBreakdown() const {
    // Count per denomination first: one AddDenomination per denomination found.
    std::vector<DenominationCount> counts;
    // Pieces of 200, 50 and 200 cents give the counts 200 x 2 and 50 x 1, in order of first
    // arrival. Destroyed pieces are skipped.
    for (const Engine::Ref<MoneyPiece>& ref : moneyInZone) {
        const MoneyPiece* piece = ref.Get();
        if (piece == nullptr)
            continue;
        auto it = std::find_if(counts.begin(), counts.end(), [&](const DenominationCount& c) {
            return c.denomination == piece->MoneyDenomination();
        });
        if (it == counts.end())
            counts.emplace_back(piece->MoneyDenomination(), 1);
        else
            ++it->count;
    }
    MoneyBreakdown breakdown;
    for (const DenominationCount& c : counts) breakdown.AddDenomination(c.denomination, c.count);
    return breakdown;
}

bool MoneyDropZone::Contains(const MoneyPiece& money) const {
    return std::any_of(moneyInZone.begin(), moneyInZone.end(),
                       [&](const Engine::Ref<MoneyPiece>& p) { return p.Get() == &money; });
}

Engine::Vector3 MoneyDropZone::GetRandomPosition() const {
    const Engine::UI::RectTransform* zone = dropZoneRect.Get();
    if (zone == nullptr)
        return transform().GetPosition();
    // With a centred pivot and a size of 768 x 384, x runs from -384 + 76.8 = -307.2 to 307.2 and
    // y from -192 + 38.4 = -153.6 to 153.6.
    const Engine::Rect rect = zone->GetRect();
    const float xMin = rect.XMin(), xMax = rect.XMax();
    const float yMin = rect.YMin(), yMax = rect.YMax();
    // The inset is a fifth of the far edge's coordinate: the middle 80 % of a centred zone,
    // the middle 60 % of one pivoted at its lower left.
    const float x = Engine::Random::Range(xMin + 0.2f * xMax, xMax - 0.2f * xMax);
    const float y = Engine::Random::Range(yMin + 0.2f * yMax, yMax - 0.2f * yMax);
    return zone->transform().TransformPoint({x, y, 0.0f});
}

}  // namespace Money
