#pragma once
// The on-screen wallet: one fixed slot per denomination, the pieces of a denomination stacked
// in its slot. It keeps which pieces it holds and how many of each denomination, and reports
// its content as a breakdown; after a payment that breakdown becomes the player's cash, so
// its records must match exactly the pieces that lie in it.
//
// The wallet only records and places pieces; the pool (MoneyPieceManager) owns them, and the
// pieces move themselves in and out while they are dragged.
#include <span>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "money/MoneyBreakdown.h"
#include "money/MoneyDenomination.h"

namespace Money {

class MoneyPiece;

class Wallet final : public Engine::Cloneable<Wallet> {
public:
    // Vertical distance between stacked pieces, in the slot's local units.
    static constexpr float offsetStep = 5.0f;
    // A stack rises for this many pieces and no further: the savings of many months (dozens
    // of notes of one value) would otherwise climb out of the wallet, over other slots and
    // the drop zone, where the top piece can no longer be picked up and dropped.
    static constexpr int maxStackSteps = 12;

    // Scene data. One reference piece per denomination (read only for its denomination) and,
    // parallel to it, the slot of that denomination.
    std::vector<Engine::Ref<MoneyPiece>> moneyDenominationTransforms;
    std::vector<Engine::Ref<Engine::UI::RectTransform>> moneyPositions;
    // The wallet's area: pieces dropped onto it go into the wallet.
    Engine::Ref<Engine::UI::RectTransform> walletDropZone;

    Wallet() = default;
    // A copy has the copied scene data and empty records (it builds its own when it wakes).
    Wallet(const Wallet& other);

    // The registered wallet; if none is, the first one among the loaded scene objects, which
    // is then registered. Null when there is none.
    static Engine::Ref<Wallet> Instance();

    // Maps each reference piece's denomination to its slot with a count of 0. Runs when the
    // component wakes. A denomination given twice stops it with std::invalid_argument; the
    // entries before it stay.
    void Initilize();

    // Moves the piece into its denomination's slot on top of the pieces already there,
    // activates it and counts it. No check is made whether it is held already: callers take
    // a piece out before they add it again. A denomination without a slot raises
    // std::out_of_range before anything changes.
    void AddMoney(MoneyPiece& moneyPiece);
    // Forgets the piece if it is held; it is neither moved nor hidden.
    void RemoveMoney(MoneyPiece& moneyPiece);
    // AddMoney for each piece, in order.
    void ShowMoney(std::span<MoneyPiece* const> moneyPieces);
    // Every known denomination back to 0 and no pieces held; the pieces are left as they are.
    void ResetWallet();
    // A new breakdown of what the wallet holds.
    MoneyBreakdown GetBreakdown() const;

    Engine::UI::RectTransform* RectTransform() const { return walletDropZone.Get(); }

    // --- Reading the records ---
    bool Contains(const MoneyPiece& moneyPiece) const;
    // Pieces held, in order of arrival.
    const std::vector<Engine::Ref<MoneyPiece>>& MoneyInWallet() const { return moneyInWallet; }
    // Pieces held of that denomination (0 also for an unknown one).
    int CountOf(const MoneyDenomination& denomination) const;
    bool HasSlot(const MoneyDenomination& denomination) const;
    Engine::UI::RectTransform* SlotOf(const MoneyDenomination& denomination) const;
    // The known denominations, in the order of the reference pieces.
    std::vector<MoneyDenomination> Denominations() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The two maps keyed by denomination, kept as one list in key order: with at most 15
    // denominations a walk is faster than hashing a name.
    struct Slot {
        MoneyDenomination denomination;
        Engine::Ref<Engine::UI::RectTransform> position;
        int count = 0;
    };
    Slot* FindSlot(const MoneyDenomination& denomination);
    const Slot* FindSlot(const MoneyDenomination& denomination) const;

    std::vector<Slot> slots;
    std::vector<Engine::Ref<MoneyPiece>> moneyInWallet;
};

}  // namespace Money
