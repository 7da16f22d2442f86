// The keyboard pointer navigation's use key on a piece: across to the other side when that
// side is on screen, nothing otherwise; and the piece as a navigation target.
#include <gtest/gtest.h>

#include "CashFixture.h"
#include "engine/core/Log.h"

namespace CashTest {
namespace {

// The direction of a move depends only on where the piece is when the key is used, so the same
// call first sends a note out and later brings it home. The salary holds exactly two notes of
// 2000, which is why two uses empty that stack.
TEST_F(CashTest, TheUseKeyMovesAWalletPieceToTheZoneCentreAndBack) {
    world.Show(Salary());
    MoneyPiece& first = *world.TopOfStack(2000);
    first.InteractWithPointerNavigation();
    // The stack must be asked again after the first move: its top is now the other note. Using the
    // key on the first note twice would just bring it back.
    MoneyPiece& second = *world.TopOfStack(2000);
    second.InteractWithPointerNavigation();

    EXPECT_EQ(world.zone().GetMoneyBreakdown(), Make({{2000, 2}}));
    EXPECT_EQ(world.wallet().CountOf(D(2000)), 0);
    const Vector3 centre = world.zone().DropZoneRect()->WorldCenter();
    // Both notes land on the same point, the middle of the drop zone, and hang under the canvas
    // object rather than under the zone.
    for (MoneyPiece* p : {&first, &second}) {
        EXPECT_EQ(p->gameObject().Parent(), &world.canvas->gameObject());
        const Vector3 at = RectTransform::Of(p->gameObject())->Position();
        EXPECT_NEAR(at.x, centre.x, 1e-3f);
        EXPECT_NEAR(at.y, centre.y, 1e-3f);
    }
    EXPECT_EQ(world.Picks(), 2);

    // One note goes home, so the zone drops from 4000 to 2000, and the pick count rises once more,
    // from 2 to 3.
    first.InteractWithPointerNavigation();
    EXPECT_TRUE(world.wallet().Contains(first));
    EXPECT_EQ(first.gameObject().Parent(), &world.wallet().SlotOf(D(2000))->gameObject());
    EXPECT_EQ(world.zone().GetTotalValueInCents(), 2000);
    EXPECT_EQ(world.Everything(), Salary());
    EXPECT_EQ(world.Picks(), 3);
    world.ExpectEveryPieceAccountedFor();
}

TEST_F(CashTest, TheUseKeyDoesNothingWhenTheOtherSideIsNotOnScreen) {
    world.Show(Salary());
    MoneyPiece& coin = *world.TopOfStack(100);
    coin.InteractWithPointerNavigation();
    // The cases below need a piece that really is in the zone, so a failed first move ends the
    // test here.
    ASSERT_TRUE(world.zone().Contains(coin));
    // Taken after the one move that succeeds; the comparison at the end then shows that none of
    // the three refused uses counted as a pick.
    const int picks = world.Picks();

    // Piece in the zone, the wallet's area hidden.
    world.wallet().gameObject().SetActive(false);
    coin.InteractWithPointerNavigation();
    EXPECT_TRUE(world.zone().Contains(coin));
    EXPECT_FALSE(world.wallet().Contains(coin));
    // Shown again so that the next refusal can only come from the canvas.
    world.wallet().gameObject().SetActive(true);

    // Piece in the wallet, the zone's canvas switched off.
    MoneyPiece& note = *world.TopOfStack(500);
    // Only the canvas component is switched off here and its object stays active, so looking at
    // active objects alone would not be enough to refuse the move.
    world.canvas->SetEnabled(false);
    note.InteractWithPointerNavigation();
    EXPECT_TRUE(world.wallet().Contains(note));
    world.canvas->SetEnabled(true);

    // Piece in the wallet, the zone hidden.
    world.zone().gameObject().SetActive(false);
    note.InteractWithPointerNavigation();
    EXPECT_TRUE(world.wallet().Contains(note));

    EXPECT_EQ(world.Picks(), picks);
    EXPECT_EQ(world.Everything(), Salary());
}

TEST_F(CashTest, APieceWithoutItsReferencesWarnsAndStaysPut) {
    RectTransform& rect = CreateUIObject("Stray", &world.canvas->gameObject());
    MoneyPiece& stray = rect.gameObject().AddComponent<MoneyPiece>();
    // The piece gets a denomination but no wallet, drop zone or canvas. Being a child of the
    // canvas does not make up for the missing references.
    stray.moneyDenomination = D(100);
    LogCapture log;
    stray.InteractWithPointerNavigation();
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "MoneyPiece is missing references for pointer navigation interaction."));
    EXPECT_EQ(rect.gameObject().Parent(), &world.canvas->gameObject());
    EXPECT_EQ(world.zone().GetTotalValueInCents(), 0);
    EXPECT_EQ(world.Picks(), 0);
}

TEST_F(CashTest, ShownPiecesAreNavigationTargetsAndIdleOnesAreNot) {
    world.Show(Make({{100, 1}}));
    MoneyPiece& shown = *world.Pieces().front();
    EXPECT_TRUE(shown.IsPointerNavigationTargetEligible());
    EXPECT_EQ(shown.PointerNavigationIdentity(), &shown);
    EXPECT_EQ(shown.PointerNavigationRectTransform(), RectTransform::Of(shown.gameObject()));
    // Only a 100 coin is shown, and the first template is of another denomination, so it is still
    // idle in the pool.
    MoneyPiece& idle = *world.manager().moneyTemplates[0];
    EXPECT_FALSE(idle.IsPointerNavigationTargetEligible());
    // This disables the component, not its object: eligibility needs both an active object and an
    // enabled piece.
    shown.SetEnabled(false);
    EXPECT_FALSE(shown.IsPointerNavigationTargetEligible());
}

}  // namespace
}  // namespace CashTest
