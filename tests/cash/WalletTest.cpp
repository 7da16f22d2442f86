// The wallet's records and placement: stacking in slots, removal, reset, reports, and what a
// broken scene set-up does.
#include <gtest/gtest.h>

#include <stdexcept>

#include "CashFixture.h"
#include "engine/core/Log.h"

namespace CashTest {
namespace {

using Money::Wallet;

// The height is local, that is, relative to the slot the piece hangs under, so it does not depend
// on where the slot is on screen.
float LocalHeight(const MoneyPiece& piece) {
    return piece.transform().localPosition.y;
}

TEST_F(CashTest, CoinsStackFiveUnitsApartAndAreReported) {
    world.Show(Make({{100, 3}}));
    std::vector<MoneyPiece*> coins = world.Pieces();
    ASSERT_EQ(coins.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(coins[i]->gameObject().Parent(), &world.wallet().SlotOf(D(100))->gameObject());
        EXPECT_FLOAT_EQ(LocalHeight(*coins[i]), 5.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(coins[i]->transform().localPosition.x, 0.0f);
    }
    // The report lists only what the wallet holds: denominations with a count of zero do not
    // appear as entries.
    EXPECT_EQ(MoneyTest::Entries(world.wallet().GetBreakdown()),
              (std::vector<std::pair<int, int>>{{100, 3}}));
    EXPECT_EQ(world.wallet().CountOf(D(100)), 3);
}

// The four coins start at heights 0, 5, 10 and 15. Taking out the fourth and then the second
// leaves coins at 0 and 10, because a removal does not close the gap.
TEST_F(CashTest, APieceAddedAfterTheMiddleOneLeftGoesOnTopOfTheThird) {
    world.Show(Make({{100, 4}}));
    std::vector<MoneyPiece*> coins = world.Pieces();
    Wallet& wallet = world.wallet();
    wallet.RemoveMoney(*coins[3]);  // three in the wallet, the fourth in hand
    wallet.RemoveMoney(*coins[1]);  // the middle one leaves; the others keep their places
    EXPECT_FLOAT_EQ(LocalHeight(*coins[2]), 10.0f);
    wallet.AddMoney(*coins[3]);
    // Two coins are held when this one is added, and the expected height is 2 times 5 = 10. That
    // equals the height of coins[2], not 15, one step above it.
    EXPECT_FLOAT_EQ(LocalHeight(*coins[3]), 10.0f);
    EXPECT_EQ(wallet.CountOf(D(100)), 3);
    EXPECT_EQ(wallet.GetBreakdown().TotalValueInCents(), 300);
}

TEST_F(CashTest, EmptyWalletReportsAnEmptyBreakdown) {
    MoneyBreakdown empty = world.wallet().GetBreakdown();
    EXPECT_TRUE(empty.Breakdown().empty());
    EXPECT_EQ(empty.TotalValueInCents(), 0);
}

// Removal has to be safe to repeat: of two notes one is left after the first call, and the second
// call must not lower the count to 0 or touch the piece's place or active state.
TEST_F(CashTest, RemovingAPieceTheWalletDoesNotHoldChangesNothing) {
    world.Show(Make({{500, 2}}));
    Wallet& wallet = world.wallet();
    MoneyPiece& note = *world.Pieces().front();
    wallet.RemoveMoney(note);
    const Vector3 before = note.transform().GetPosition();
    wallet.RemoveMoney(note);  // no longer held: nothing happens
    EXPECT_EQ(wallet.CountOf(D(500)), 1);
    EXPECT_EQ(wallet.MoneyInWallet().size(), 1u);
    EXPECT_EQ(note.transform().GetPosition(), before);
    EXPECT_TRUE(note.gameObject().ActiveSelf());
}

// A reset drops the pieces and sets the counts to zero but keeps the denominations themselves, so
// the wallet can be filled again without a new set-up.
TEST_F(CashTest, ResetKeepsEveryDenominationKnownAtZero) {
    world.Show(Salary());
    world.wallet().ResetWallet();
    ASSERT_EQ(world.wallet().Denominations().size(), 15u);
    for (const MoneyDenomination& d : world.wallet().Denominations())
        EXPECT_EQ(world.wallet().CountOf(d), 0) << d.Name();
    EXPECT_TRUE(world.wallet().MoneyInWallet().empty());
    EXPECT_EQ(world.wallet().GetBreakdown().TotalValueInCents(), 0);
    // The pieces themselves are the pool's to hide.
    EXPECT_TRUE(world.Pieces().front()->gameObject().ActiveSelf());
}

TEST_F(CashTest, WalletIsTheRegisteredInstanceAndItsAreaIsTheDropArea) {
    EXPECT_EQ(Wallet::Instance().Get(), &world.wallet());
    EXPECT_EQ(world.wallet().RectTransform(), RectTransform::Of(world.wallet().gameObject()));
    // This has to come last, because world.wallet() refers to the destroyed object from here on.
    Destroy(world.wallet().gameObject());
    EXPECT_EQ(Wallet::Instance().Get(), nullptr);  // a destroyed wallet counts as absent
}

// A wallet of its own, set up from some of the standard area's template pieces.
class WalletSetUpTest : public CashTest {
protected:
    // Builds a wallet without initialising it, so that each test can call Initilize itself and
    // catch what it throws. References and slots are given separately because some tests need
    // their numbers to differ. The pieces still belong to the pool's manager and the wallet only
    // refers to them.
    Wallet& MakeWallet(std::initializer_list<int> references, int slots) {
        RectTransform& rect = CreateUIObject("Other wallet", &world.canvas->gameObject());
        // The object is made inactive before the component is added, since the lists that set-up
        // reads are filled only further down.
        rect.gameObject().SetActive(false);
        Wallet& wallet = rect.gameObject().AddComponent<Wallet>();
        wallet.walletDropZone = &rect;
        for (int cents : references)
            wallet.moneyDenominationTransforms.emplace_back(Template(cents));
        for (int i = 0; i < slots; ++i) {
            RectTransform& slot = CreateUIObject("Slot", &rect.gameObject());
            wallet.moneyPositions.emplace_back(&slot);
        }
        return wallet;
    }
    // Looks through the pool's own templates by value and gives null when there is none, so
    // callers should pass only values the standard area has.
    MoneyPiece* Template(int cents) {
        for (const auto& ref : world.manager().moneyTemplates)
            if (ref->MoneyDenomination().ValueInCents() == cents)
                return ref.Get();
        return nullptr;
    }
};

// Set-up takes the references in order: 100 and 200 are recorded, the second 100 throws, and 500
// is not reached. Four slots for four references rule out a slot shortage as the cause.
TEST_F(WalletSetUpTest, ADuplicateDenominationStopsSetUpKeepingTheEntriesBefore) {
    Wallet& wallet = MakeWallet({100, 200, 100, 500}, 4);
    EXPECT_THROW(wallet.Initilize(), std::invalid_argument);
    std::vector<MoneyDenomination> known = wallet.Denominations();
    ASSERT_EQ(known.size(), 2u);
    EXPECT_EQ(known[0], D(100));
    EXPECT_EQ(known[1], D(200));
}

// A reference takes the slot at its own index, so the third one finds none and throws
// out_of_range, unlike the invalid_argument of a duplicate. The first two stay recorded.
TEST_F(WalletSetUpTest, FewerSlotsThanReferencesIsASetUpError) {
    Wallet& wallet = MakeWallet({100, 200, 500}, 2);
    EXPECT_THROW(wallet.Initilize(), std::out_of_range);
    EXPECT_EQ(wallet.Denominations().size(), 2u);
}

TEST_F(WalletSetUpTest, APieceWithoutASlotIsRefusedBeforeAnythingChanges) {
    world.Show(Make({{500, 1}}));
    // This wallet knows only 100 and 200, so it has no place for the 500 note that the standard
    // wallet is showing.
    Wallet& wallet = MakeWallet({100, 200}, 2);
    wallet.Initilize();
    MoneyPiece& note = *world.Pieces().front();
    SceneObject* parent = note.gameObject().Parent();
    // The lookup has to fail before the piece is moved or recorded. Otherwise the note would have
    // left its old slot without any wallet counting it.
    EXPECT_THROW(wallet.AddMoney(note), std::out_of_range);
    EXPECT_EQ(note.gameObject().Parent(), parent);
    EXPECT_TRUE(wallet.MoneyInWallet().empty());
    EXPECT_EQ(wallet.GetBreakdown().TotalValueInCents(), 0);
}

}  // namespace
}  // namespace CashTest
