// The pool: laying breakdowns out as pieces, hiding them, reusing idle pieces oldest first,
// and what a set-up without a template does.
#include <gtest/gtest.h>

#include <stdexcept>

#include "CashFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "money/EuroDenominations.h"

namespace CashTest {
namespace {

using Money::MoneyPieceManager;

// A template is itself the first piece of its denomination's pool, so three coins need only two
// copies: 3 pieces in total and 0 idle.
TEST_F(CashTest, ThreeCoinsOnAFreshPoolUseTheTemplateAndTwoCopies) {
    MoneyPiece* templatePiece = world.manager().moneyTemplates[8].Get();
    // Guards the index used above: if the template order changes, the test stops here instead of
    // checking the wrong coin.
    ASSERT_EQ(templatePiece->MoneyDenomination(), D(100));
    EXPECT_FALSE(templatePiece->gameObject().ActiveSelf());  // idle until needed
    world.Show(Make({{100, 3}}));
    std::vector<MoneyPiece*> coins = world.Pieces();
    ASSERT_EQ(world.manager().ActiveMoneyObjects().size(), 3u);
    EXPECT_EQ(coins[0], templatePiece);
    EXPECT_NE(coins[1], coins[2]);
    EXPECT_EQ(world.manager().PieceCount(D(100)), 3);
    EXPECT_EQ(world.manager().IdleCount(D(100)), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(coins[i]->gameObject().Parent(), &world.wallet().SlotOf(D(100))->gameObject());
        // Each coin sits 5 units above the one before it, measured within the slot: 0, 5 and 10.
        EXPECT_FLOAT_EQ(coins[i]->transform().localPosition.y, 5.0f * static_cast<float>(i));
        EXPECT_TRUE(coins[i]->gameObject().ActiveInHierarchy());
        // Copies are wired like the template.
        EXPECT_EQ(coins[i]->GetWallet(), &world.wallet());
        EXPECT_EQ(coins[i]->GetDropZone(), &world.zone());
        EXPECT_EQ(coins[i]->GetCanvas(), world.canvas);
    }
}

// Reuse follows age: of three idle coins the first two come back in their old order and the third
// stays idle. Taking the newest first would give first[2] as the first coin.
TEST_F(CashTest, ShowingAgainReusesTheOldestIdlePiecesWithoutCopies) {
    world.Show(Make({{100, 3}}));
    std::vector<MoneyPiece*> first = world.Pieces();
    world.manager().HideAllMoney();
    for (MoneyPiece* p : first) {
        EXPECT_FALSE(p->gameObject().ActiveSelf());
        EXPECT_EQ(p->gameObject().Parent(), world.area.moneyParent);
    }
    EXPECT_EQ(world.manager().IdleCount(D(100)), 3);
    // Counted when all three coins exist and are idle, so an unchanged count after the next
    // showing proves that no copy was made.
    const int objects = World::ObjectCount();

    world.Show(Make({{100, 2}}));
    std::vector<MoneyPiece*> second = world.Pieces();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0], first[0]);
    EXPECT_EQ(second[1], first[1]);
    EXPECT_EQ(World::ObjectCount(), objects);
    EXPECT_EQ(world.manager().PieceCount(D(100)), 3);
    EXPECT_EQ(world.manager().IdleCount(D(100)), 1);
}

TEST_F(CashTest, LayingOutASalaryPutsEachCountInItsSlot) {
    const MoneyBreakdown salary = Salary();
    ASSERT_EQ(salary.TotalValueInCents(), 80000);
    world.Show(salary);
    // Goes through all the denominations, so those with a count of zero must have an empty slot
    // too.
    for (const MoneyDenomination& d : Money::EuroDenominations::All()) {
        SCOPED_TRACE(d.Name());
        EXPECT_EQ(world.wallet().CountOf(d), salary.GetCount(d));
        RectTransform* slot = world.wallet().SlotOf(d);
        int children = 0;
        // Only children active in the hierarchy are counted, since an inactive object under the
        // slot is not a piece on show.
        for (const auto& child : slot->gameObject().Children())
            if (child->ActiveInHierarchy())
                ++children;
        EXPECT_EQ(children, salary.GetCount(d));
    }
    EXPECT_EQ(world.wallet().GetBreakdown(), salary);
    EXPECT_EQ(world.zone().GetTotalValueInCents(), 0);
    // A third count of the same pieces: the pool's active list must agree with the wallet's
    // records and with the children of the slots.
    EXPECT_EQ(static_cast<int>(world.manager().ActiveMoneyObjects().size()), salary.TotalItems());
    world.ExpectEveryPieceAccountedFor();
}

TEST_F(CashTest, ClearingAndLayingOutAgainMakesNoNewPieces) {
    world.Show(Salary());
    // The first showing has already grown the pool to the size of a salary, so from here on each
    // round must manage with the objects that exist.
    const int objects = World::ObjectCount();
    for (int round = 0; round < 3; ++round) {
        world.manager().HideAllMoney();
        EXPECT_TRUE(world.wallet().MoneyInWallet().empty());
        EXPECT_EQ(world.zone().GetTotalValueInCents(), 0);
        EXPECT_TRUE(world.manager().ActiveMoneyObjects().empty());
        // Rounds 0 and 2 lay the money out in the drop zone and round 1 in the wallet, so hiding
        // has to clear both sides before the next round.
        world.Show(Salary(), round % 2 ? Position::WALLET : Position::DROPZONE);
        EXPECT_EQ(World::ObjectCount(), objects);
        world.ExpectEveryPieceAccountedFor();
    }
    EXPECT_EQ(world.Everything(), Salary());
}

TEST_F(CashTest, AShowingReplacesWhateverWasShownBefore) {
    world.Show(Salary());
    // There is no hiding in between: the showing itself has to clear the salary from the wallet,
    // even though the new money goes to the other side.
    world.Show(Make({{2000, 1}, {5, 3}}), Position::DROPZONE);
    EXPECT_EQ(world.wallet().GetBreakdown().TotalValueInCents(), 0);
    // One note of 2000 and three coins of 5 make 2015.
    EXPECT_EQ(world.zone().GetTotalValueInCents(), 2015);
    int active = 0;
    // Pieces that are not idle are in use. The sum must be 1 + 3 = 4, so whatever the salary used
    // and the new showing does not need has gone back to the pool.
    for (const MoneyDenomination& d : Money::EuroDenominations::All())
        active += world.manager().PieceCount(d) - world.manager().IdleCount(d);
    EXPECT_EQ(active, 4);
}

TEST_F(CashTest, AnEntryWithoutATemplateIsSkippedWithAWarning) {
    MoneyBreakdown odd = Make({{100, 1}});
    // No template is worth 300, so these two pieces cannot be made. The showing must neither throw
    // nor drop the valid coin in the same breakdown.
    odd.AddDenomination(MoneyDenomination(300, "€3 Bill", false), 2);
    LogCapture log;
    world.Show(odd);
    EXPECT_EQ(world.wallet().GetBreakdown(), Make({{100, 1}}));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "No prefab found for denomination: €3 Bill"));
}

TEST_F(CashTest, TheShowingKeepsItsOwnCopyOfTheBreakdown) {
    auto shared = std::make_shared<MoneyBreakdown>(Make({{500, 1}}));
    ShowMoneyInfo info(Position::WALLET, std::shared_ptr<const MoneyBreakdown>(shared));
    // The caller's breakdown grows to five notes after the info was built. The wallet must still
    // get one; an info that merely shared the pointer would lay out five.
    shared->AddDenomination(D(500), 4);
    world.manager().ShowMoney(info);
    EXPECT_EQ(world.wallet().CountOf(D(500)), 1);
    // A null breakdown is refused when the info is built, so it does not get as far as the pool.
    EXPECT_THROW(ShowMoneyInfo(Position::WALLET, std::shared_ptr<const MoneyBreakdown>()),
                 Money::ArgumentNullError);
}

TEST_F(CashTest, TwoTemplatesOfOneDenominationStopSetUp) {
    MoneyPieceManager& manager = world.manager();
    // The repeated template goes at the end of the list, so the real ones, among them the 100 coin
    // at index 8, are set up before the duplicate makes set-up throw.
    manager.moneyTemplates.push_back(manager.moneyTemplates[3]);
    EXPECT_THROW(manager.Initialize(), std::invalid_argument);
    EXPECT_TRUE(manager.HasTemplate(D(100)));  // the templates before it stay set up
}

TEST_F(CashTest, PoolIsTheRegisteredInstance) {
    EXPECT_EQ(MoneyPieceManager::Instance().Get(), &world.manager());
}

}  // namespace
}  // namespace CashTest
