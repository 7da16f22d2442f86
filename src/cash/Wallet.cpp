/*
 * Places pieces in their denomination's slot and keeps the books on them. Initilize builds the
 * slot list from two parallel scene lists; until it has run there are no slots and AddMoney
 * throws. AddMoney and RemoveMoney change a slot's count and the list of held pieces together.
 * GetBreakdown reads the counts while Contains reads the list, so a change to one record needs the
 * matching change to the other.
 */
#include "cash/Wallet.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "cash/MoneyPiece.h"
#include "cash/Placement.h"
#include "engine/scene/Find.h"
#include "engine/ui/Canvas.h"

namespace Money {

namespace {
Engine::Ref<Wallet>& Registered() {
    static Engine::Ref<Wallet> instance;
    return instance;
}
}  // namespace

Wallet::Wallet(const Wallet& other)
    : Engine::Cloneable<Wallet>(other),
      moneyDenominationTransforms(other.moneyDenominationTransforms),
      moneyPositions(other.moneyPositions),
      walletDropZone(other.walletDropZone) {}

Engine::Ref<Wallet> Wallet::Instance() {
    return Engine::FindCachedObjectOfType(Registered());
}

void Wallet::Awake() {
    Initilize();
}

void Wallet::OnDestroy() {
    // A wallet that woke later may have registered itself over this one, and its registration must
    // outlast this one's end.
    if (Registered().Get() == this)
        Registered().Reset();
}

void Wallet::Initilize() {
    // Registration comes before the checks below, so a wallet whose set-up throws is still the
    // registered one, with the slots built up to that point.
    Registered() = this;
    // Slots placed by layout groups must be where they will be before pieces go into them.
    Engine::UI::Canvas::ForceUpdateCanvases();
    slots.clear();
    moneyInWallet.clear();
    for (size_t i = 0; i < moneyDenominationTransforms.size(); ++i) {
        const MoneyPiece* reference = moneyDenominationTransforms[i].Get();
        if (reference == nullptr)
            throw std::invalid_argument("Wallet: reference piece " + std::to_string(i) +
                                        " is missing.");
        if (i >= moneyPositions.size())
            throw std::out_of_range("Wallet: no slot for reference piece " + std::to_string(i) +
                                    ".");
        const MoneyDenomination& denomination = reference->MoneyDenomination();
        if (FindSlot(denomination) != nullptr)
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        denomination.Name());
        // The slot reference may be null here; this shows only later, when HasSlot answers false
        // and AddMoney throws.
        slots.push_back(Slot{denomination, moneyPositions[i], 0});
    }
}

void Wallet::AddMoney(MoneyPiece& moneyPiece) {
    Slot* slot = FindSlot(moneyPiece.MoneyDenomination());
    if (slot == nullptr || !slot->position)
        throw std::out_of_range("The wallet has no slot for " +
                                moneyPiece.MoneyDenomination().Name() + ".");
    Engine::SceneObject& object = moneyPiece.gameObject();
    // The move keeps the world pose, so the local position is set after it, when it counts from
    // the slot's origin.
    Placement::MoveUnder(object, slot->position->gameObject());
    // The first piece sits at the slot's origin, each further one a step higher, up to the
    // highest step; later ones lie on top of the one there.
    const int step = std::min(slot->count, maxStackSteps);
    // A count of 0 gives y = 0, a count of 3 gives 15, and 12 or more gives 60.
    Placement::SetLocalPosition(object, {0.0f, static_cast<float>(step) * offsetStep, 0.0f});
    object.SetActive(true);
    moneyInWallet.emplace_back(&moneyPiece);
    ++slot->count;
}

void Wallet::RemoveMoney(MoneyPiece& moneyPiece) {
    auto it =
        std::find_if(moneyInWallet.begin(), moneyInWallet.end(),
                     [&](const Engine::Ref<MoneyPiece>& p) { return p.Get() == &moneyPiece; });
    // Returning before the count is touched keeps a piece that is not held from lowering it. After
    // a removal the other pieces keep their heights.
    if (it == moneyInWallet.end())
        return;
    if (Slot* slot = FindSlot(moneyPiece.MoneyDenomination()))
        --slot->count;
    moneyInWallet.erase(it);
}

// Null entries are skipped. If a piece has no slot, AddMoney throws and the pieces before it stay
// added.
void Wallet::ShowMoney(std::span<MoneyPiece* const> moneyPieces) {
    for (MoneyPiece* piece : moneyPieces)
        if (piece != nullptr)
            AddMoney(*piece);
}

void Wallet::ResetWallet() {
    for (Slot& slot : slots) slot.count = 0;
    moneyInWallet.clear();
}

MoneyBreakdown Wallet::GetBreakdown() const {
    MoneyBreakdown breakdown;
    for (const Slot& slot : slots) breakdown.AddDenomination(slot.denomination, slot.count);
    return breakdown;
}

bool Wallet::Contains(const MoneyPiece& moneyPiece) const {
    return std::any_of(moneyInWallet.begin(), moneyInWallet.end(),
                       [&](const Engine::Ref<MoneyPiece>& p) { return p.Get() == &moneyPiece; });
}

int Wallet::CountOf(const MoneyDenomination& denomination) const {
    const Slot* slot = FindSlot(denomination);
    return slot ? slot->count : 0;
}

bool Wallet::HasSlot(const MoneyDenomination& denomination) const {
    const Slot* slot = FindSlot(denomination);
    return slot != nullptr && slot->position;
}

Engine::UI::RectTransform* Wallet::SlotOf(const MoneyDenomination& denomination) const {
    const Slot* slot = FindSlot(denomination);
    return slot ? slot->position.Get() : nullptr;
}

std::vector<MoneyDenomination> Wallet::Denominations() const {
    std::vector<MoneyDenomination> out;
    out.reserve(slots.size());
    for (const Slot& slot : slots) out.push_back(slot.denomination);
    return out;
}

Wallet::Slot* Wallet::FindSlot(const MoneyDenomination& denomination) {
    for (Slot& slot : slots)
        if (slot.denomination == denomination)
            return &slot;
    return nullptr;
}

const Wallet::Slot* Wallet::FindSlot(const MoneyDenomination& denomination) const {
    // The search only reads, and its result is const again on return, so both overloads share one
    // walk.
    return const_cast<Wallet*>(this)->FindSlot(denomination);
}

}  // namespace Money
