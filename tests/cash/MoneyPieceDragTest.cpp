// Dragging pieces with injected pointer events: into the zone, back to the wallet, out to
// nowhere, at a canvas scale factor of 2, cut short, with two pointers; and the rule that
// what the wallet and the zone hold together is always what was laid out.
#include <gtest/gtest.h>

#include "CashFixture.h"

namespace CashTest {
namespace {

// The drag is played event by event instead of through DragTo, so the state can be checked while
// the note is still in the hand.
TEST_F(CashTest, DraggingANoteIntoTheZoneMovesItsValueAcross) {
    world.Show(Salary());
    MoneyPiece& note = *world.TopOfStack(2000);
    const Vector2 from = CashWorld::ScreenOf(note.gameObject());
    const Vector2 to = world.ZoneCentre();
    Image& tray = *world.zone().dropZoneBackground;

    // An injected event is followed by a frame in which the event system handles it; without that
    // frame the checks would still see the old state.
    world.ui.PointerDown(from);
    world.driver.AdvanceFrame();
    for (int i = 1; i <= 6; ++i) {
        // Six equal steps lead from the note to the zone's centre. The first already starts the
        // drag, and the last puts the pointer exactly on the target.
        world.ui.PointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / 6.0f));
        world.driver.AdvanceFrame();
        if (i == 1) {
            // Lifted: on top of the canvas, counted by neither side while in the hand.
            EXPECT_TRUE(note.IsDragging());
            EXPECT_EQ(note.gameObject().Parent(), &world.canvas->gameObject());
            EXPECT_EQ(note.gameObject().GetSiblingIndex(),
                      world.canvas->gameObject().ChildCount() - 1);
            // Two €20 notes were laid out, so one is left in the wallet while the other is
            // carried.
            EXPECT_EQ(world.wallet().CountOf(D(2000)), 1);
            EXPECT_EQ(world.Picks(), 1);
        }
    }
    // The pointer is over the zone but not yet released: both the note and the tray must show that
    // a drop here would count.
    EXPECT_TRUE(note.IsHighlighted());
    EXPECT_EQ(tray.color, world.zone().highlightColor);
    world.ui.PointerUp(to);
    world.driver.AdvanceFrame();

    EXPECT_FALSE(note.IsDragging());
    EXPECT_FALSE(note.IsHighlighted());
    // The drop must clear both highlights, or the tray would stay tinted after the drag.
    EXPECT_EQ(tray.color, world.zone().normalColor);
    EXPECT_EQ(world.zone().GetTotalValueInCents(), 2000);
    EXPECT_EQ(world.wallet().GetBreakdown().TotalValueInCents(), 80000 - 2000);
    EXPECT_TRUE(world.zone().Contains(note));
    // It stays where it was let go.
    const Vector2 at = CashWorld::ScreenOf(note.gameObject());
    EXPECT_NEAR(at.x, to.x, 0.01f);
    EXPECT_NEAR(at.y, to.y, 0.01f);
    EXPECT_EQ(world.Picks(), 2);  // picked up, put down
    world.ExpectEveryPieceAccountedFor();
}

TEST_F(CashTest, ADragEndingOverNeitherAreaReturnsThePieceToItsSlot) {
    world.Show(Salary());
    MoneyPiece& coin = *world.TopOfStack(200);
    // Read before the drag, because lifting the coin gives it another parent and with it another
    // local position.
    const Vector3 home = coin.transform().localPosition;
    world.DragTo(coin, world.Nowhere());

    EXPECT_TRUE(world.wallet().Contains(coin));
    EXPECT_EQ(coin.gameObject().Parent(), &world.wallet().SlotOf(D(200))->gameObject());
    // Exact equality: the coin must get its old place on the stack back, not one close to it.
    EXPECT_EQ(coin.transform().localPosition, home);
    EXPECT_EQ(world.wallet().GetBreakdown(), Salary());
    EXPECT_EQ(world.zone().GetTotalValueInCents(), 0);
    // A failed drop still sounds twice, once for the lift and once for the return.
    EXPECT_EQ(world.Picks(), 2);
}

TEST_F(CashTest, APieceTakenFromTheZoneAndDroppedNowhereGoesBackToItsPlaceThere) {
    world.Show(Make({{1000, 1}}), Position::DROPZONE);
    MoneyPiece& note = *world.InZone(1000);
    // The place in the zone is random, so it is noted here and not computed.
    const Vector2 place = CashWorld::ScreenOf(note.gameObject());
    world.DragTo(note, world.Nowhere());
    // A drop over neither area returns a piece to the side it was taken from, so this note must
    // not end up in the wallet.
    EXPECT_TRUE(world.zone().Contains(note));
    EXPECT_EQ(world.zone().GetTotalValueInCents(), 1000);
    const Vector2 at = CashWorld::ScreenOf(note.gameObject());
    EXPECT_NEAR(at.x, place.x, 0.01f);
    EXPECT_NEAR(at.y, place.y, 0.01f);
}

TEST_F(CashTest, APieceDraggedFromTheZoneOntoTheWalletGoesIntoItsSlot) {
    world.Show(Salary());
    MoneyPiece& coin = *world.TopOfStack(50);
    world.DragTo(coin, world.ZoneCentre());
    ASSERT_EQ(world.zone().GetTotalValueInCents(), 50);
    // The target is the middle of the wallet, not the coin's slot; the slot follows from the
    // denomination alone.
    world.DragTo(coin, world.WalletCentre());
    EXPECT_EQ(world.zone().GetTotalValueInCents(), 0);
    EXPECT_TRUE(world.wallet().Contains(coin));
    EXPECT_EQ(coin.gameObject().Parent(), &world.wallet().SlotOf(D(50))->gameObject());
    // Four 50-cent coins were laid out and three stayed behind on steps 0, 1 and 2, so the
    // returning coin lies on step 3.
    EXPECT_FLOAT_EQ(coin.transform().localPosition.y, 3 * Money::Wallet::offsetStep);
    EXPECT_EQ(world.wallet().GetBreakdown(), Salary());
    // Two drags, each with one sound for the lift and one for the drop.
    EXPECT_EQ(world.Picks(), 4);
}

// A sequence of drags, each of the top piece of a wallet stack or of a piece in the zone, to
// the zone, the wallet or nowhere. After every step the two sides together hold exactly the
// money laid out, each piece recorded once, and the zone holds what the table says.
enum class From { Wallet, Zone };
// Nowhere leaves the money on the side it came from, so such a move keeps the zone's total
// unchanged.
enum class To { Zone, Wallet, Nowhere };
struct Move {
    From from;
    int cents;
    To to;
    // The zone's total in cents after this move, counted from the start of the sequence and not
    // the change made by the move.
    int zoneAfter;
};
struct Sequence {
    const char* name;
    std::vector<Move> moves;
};

class DragSequenceTest : public CashTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(DragSequenceTest, TheTwoSidesAlwaysAddUpToWhatWasLaidOut) {
    world.Show(Salary());
    int step = 0;
    for (const Move& m : GetParam().moves) {
        SCOPED_TRACE("step " + std::to_string(++step));
        // The piece is looked up again at each step, since the move before may have changed the
        // top of the stack or what lies in the zone.
        MoneyPiece* piece =
            m.from == From::Wallet ? world.TopOfStack(m.cents) : world.InZone(m.cents);
        // Fails when the table asks for a piece that is not there, such as one from the zone that
        // was already taken back.
        ASSERT_NE(piece, nullptr);
        // Spots of the zone side by side, so a piece dropped there never covers another.
        const Vector2 spot =
            world.ZoneCentre() + Vector2{static_cast<float>(step % 5 - 2) * 120.0f, 0};
        // The sideways shift of a spot is (step % 5 - 2) × 120: steps 1 to 5 give -120, 0, 120,
        // 240 and -240.
        const Vector2 target = m.to == To::Zone     ? spot
                               : m.to == To::Wallet ? world.WalletCentre()
                                                    : world.Nowhere();
        world.DragTo(*piece, target);
        EXPECT_EQ(world.zone().GetTotalValueInCents(), m.zoneAfter);
        EXPECT_EQ(world.Everything(), Salary());
        // This differs from the check above: it uses the zone's reported total instead of its
        // breakdown, so the two ways of reading the zone must agree.
        EXPECT_EQ(
            world.wallet().GetBreakdown().TotalValueInCents() + world.zone().GetTotalValueInCents(),
            80000);
        world.ExpectEveryPieceAccountedFor();
    }
    // Each step sounds twice wherever it ends, including drops over neither area and drops on the
    // side the piece came from.
    EXPECT_EQ(world.Picks(), 2 * step);
}

// In the second sequence the zone goes 5000, 0, 0, 1000, 1000, 1001: the third move misses and
// stays in the wallet, the fifth misses and stays in the zone. The last sequence takes one piece
// of each value in Salary, and 50000 + 10000 + 5000 + ... + 2 + 1 adds up to 68888.
INSTANTIATE_TEST_SUITE_P(Drags, DragSequenceTest,
                         ::testing::Values(Sequence{"PayTwentyThreeFifty",
                                                    {{From::Wallet, 2000, To::Zone, 2000},
                                                     {From::Wallet, 200, To::Zone, 2200},
                                                     {From::Wallet, 100, To::Zone, 2300},
                                                     {From::Wallet, 50, To::Zone, 2350}}},
                                           Sequence{"TakeBackAndChangeMind",
                                                    {{From::Wallet, 5000, To::Zone, 5000},
                                                     {From::Zone, 5000, To::Wallet, 0},
                                                     {From::Wallet, 5000, To::Nowhere, 0},
                                                     {From::Wallet, 1000, To::Zone, 1000},
                                                     {From::Zone, 1000, To::Nowhere, 1000},
                                                     {From::Wallet, 1, To::Zone, 1001}}},
                                           Sequence{"WithinAndAcross",
                                                    {{From::Wallet, 10, To::Zone, 10},
                                                     {From::Zone, 10, To::Zone, 10},
                                                     {From::Wallet, 10, To::Wallet, 10},
                                                     {From::Wallet, 50000, To::Zone, 50010},
                                                     {From::Zone, 10, To::Wallet, 50000},
                                                     {From::Zone, 50000, To::Nowhere, 50000}}},
                                           Sequence{"EveryDenominationOnce",
                                                    {{From::Wallet, 50000, To::Zone, 50000},
                                                     {From::Wallet, 10000, To::Zone, 60000},
                                                     {From::Wallet, 5000, To::Zone, 65000},
                                                     {From::Wallet, 2000, To::Zone, 67000},
                                                     {From::Wallet, 1000, To::Zone, 68000},
                                                     {From::Wallet, 500, To::Zone, 68500},
                                                     {From::Wallet, 200, To::Zone, 68700},
                                                     {From::Wallet, 100, To::Zone, 68800},
                                                     {From::Wallet, 50, To::Zone, 68850},
                                                     {From::Wallet, 20, To::Zone, 68870},
                                                     {From::Wallet, 10, To::Zone, 68880},
                                                     {From::Wallet, 5, To::Zone, 68885},
                                                     {From::Wallet, 2, To::Zone, 68887},
                                                     {From::Wallet, 1, To::Zone, 68888}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CashTest, AfterAPaymentTheZoneAndTheWalletStillHoldEveryPieceOnce) {
    world.Show(Salary());
    // The stack's top is looked up for each drag, so the second 2000 takes the other €20 note. All
    // five pieces land on one spot, which does no harm because none is picked up from the zone
    // again.
    for (int cents : {2000, 2000, 500, 200, 1})
        world.DragTo(*world.TopOfStack(cents), world.ZoneCentre());
    EXPECT_EQ(world.zone().GetMoneyBreakdown(), Make({{2000, 2}, {500, 1}, {200, 1}, {1, 1}}));
    EXPECT_EQ(world.wallet().GetBreakdown(), Salary() - world.zone().GetMoneyBreakdown());
}

TEST_F(CashTest, AHiddenZoneTakesNoMoney) {
    world.Show(Salary());
    // The centre is read while the zone is still shown; the drop then goes to the spot where the
    // zone was.
    const Vector2 zoneCentre = world.ZoneCentre();
    world.zone().gameObject().SetActive(false);
    MoneyPiece& note = *world.TopOfStack(1000);
    world.DragTo(note, zoneCentre);
    // With the zone hidden, the drop counts as a miss and the note returns to its slot.
    EXPECT_TRUE(world.wallet().Contains(note));
    EXPECT_EQ(world.zone().GetTotalValueInCents(), 0);
    EXPECT_EQ(world.wallet().GetBreakdown(), Salary());
}

// --- Scale factor ---------------------------------------------------------------------------

class CashAtScaleTwoTest : public ::testing::Test {
protected:
    // 3840 × 2160 pixels at a factor of 2 give 1920 × 1080 canvas units, the size the other tests
    // have at a factor of 1.
    CashWorld world{3840, 2160, 2.0f};
};

TEST_F(CashAtScaleTwoTest, APieceFollowsThePointerDividedByTheScaleFactor) {
    world.Show(Salary());
    ASSERT_FLOAT_EQ(world.canvas->ScaleFactor(), 2.0f);
    MoneyPiece& note = *world.TopOfStack(1000);
    const Vector2 from = CashWorld::ScreenOf(note.gameObject());
    const Vector2 pointer = from + Vector2{-300.0f, 500.0f};
    RectTransform& rect = *RectTransform::Of(note.gameObject());

    world.ui.PointerDown(from);
    world.driver.AdvanceFrame();
    world.ui.PointerMove(from + Vector2{0.0f, 40.0f});
    world.driver.AdvanceFrame();  // the drag begins and carries the first 40 pixels
    ASSERT_TRUE(note.IsDragging());
    // Read only after the lift: the note hangs in its slot before and on the canvas afterwards, so
    // an anchored position from before could not be compared with later ones.
    const Vector2 lifted = rect.AnchoredPosition();
    world.ui.PointerMove(pointer);
    world.driver.AdvanceFrame();
    const Vector2 moved = rect.AnchoredPosition() - lifted;
    // The pointer went from (0, 40) to (-300, 500) relative to the press, which is (-300, 460)
    // pixels, and so (-150, 230) canvas units. Without the division the note would run ahead at
    // twice the pointer's speed.
    EXPECT_NEAR(moved.x, -300.0f / 2.0f, 1e-3f);
    EXPECT_NEAR(moved.y, (500.0f - 40.0f) / 2.0f, 1e-3f);
    // On screen that is exactly the pointer's way.
    const Vector2 at = CashWorld::ScreenOf(note.gameObject());
    // The note was pressed at its centre, so its centre must now lie right under the pointer.
    EXPECT_NEAR(at.x, pointer.x, 0.01f);
    EXPECT_NEAR(at.y, pointer.y, 0.01f);
    world.ui.PointerUp(pointer);
    world.driver.AdvanceFrame();
    EXPECT_TRUE(world.wallet().Contains(note));  // over neither area: home again
}

TEST_F(CashAtScaleTwoTest, DraggingIntoTheZoneWorksAtScaleTwo) {
    world.Show(Salary());
    world.DragTo(*world.TopOfStack(2000), world.ZoneCentre());
    EXPECT_EQ(world.zone().GetTotalValueInCents(), 2000);
    EXPECT_EQ(world.Everything(), Salary());
}

// --- Where the two areas overlap -------------------------------------------------------------

class OverlappingAreasTest : public ::testing::Test {
protected:
    // Static, because it is called while the fixture is still being built, to initialise the world
    // member below.
    static Money::CashAreaLayout Layout() {
        Money::CashAreaLayout layout;
        layout.zoneCentre = {0.0f, -60.0f};  // the zone's lower part covers the wallet's top
        return layout;
    }
    CashWorld world{1920, 1080, 1.0f, Layout()};
};

TEST_F(OverlappingAreasTest, APieceOnBothGoesToTheAreaUnderThePointerOnly) {
    world.Show(Salary());
    RectTransform& walletRect = *world.wallet().RectTransform();
    const Rect walletScreen = *UiDriver::ScreenRect(walletRect.gameObject());
    const Rect zoneScreen = *UiDriver::ScreenRect(world.zone().gameObject());
    // A precondition: if the areas did not overlap, the drops below would prove nothing about
    // choosing between them.
    ASSERT_LT(zoneScreen.YMin(), walletScreen.YMax());
    const float x = zoneScreen.Center().x;

    // Pointer just inside the zone, the note reaching down over the wallet's edge.
    MoneyPiece& first = *world.TopOfStack(500);
    // Four pixels above the zone's lower edge. The pointer's place decides, not the area the note
    // covers; otherwise this note could be recorded on both sides.
    world.DragTo(first, {x, zoneScreen.YMin() + 4.0f});
    EXPECT_TRUE(world.zone().Contains(first));
    EXPECT_FALSE(world.wallet().Contains(first));

    // Pointer just inside the wallet below the zone, the note reaching up into the zone.
    MoneyPiece& second = *world.TopOfStack(500);
    // Four pixels below the same edge, so the eight pixels between the two drops change the
    // outcome.
    world.DragTo(second, {x, zoneScreen.YMin() - 4.0f});
    EXPECT_TRUE(world.wallet().Contains(second));
    EXPECT_FALSE(world.zone().Contains(second));

    EXPECT_EQ(world.Everything(), Salary());
    world.ExpectEveryPieceAccountedFor();
}

// --- Drags cut short, second pointers ----------------------------------------------------------

TEST_F(CashTest, APieceHiddenInTheMiddleOfADragGoesBackToTheWallet) {
    world.Show(Salary());
    MoneyPiece& note = *world.TopOfStack(5000);
    const Vector2 from = CashWorld::ScreenOf(note.gameObject());
    world.ui.PointerDown(from);
    world.driver.AdvanceFrame();
    world.ui.PointerMove(world.ZoneCentre());
    world.driver.AdvanceFrame();
    ASSERT_TRUE(note.IsDragging());
    // One of the two €50 notes is in the hand, so the wallet counts one until the drag is broken
    // off.
    ASSERT_EQ(world.wallet().CountOf(D(5000)), 1);

    // No frame is run before the checks: switching the canvas off must itself end the drag, record
    // the note in the wallet again and clear the tray's highlight.
    world.canvas->gameObject().SetActive(false);  // the whole screen goes away mid-drag
    EXPECT_FALSE(note.IsDragging());
    EXPECT_TRUE(world.wallet().Contains(note));
    EXPECT_EQ(world.wallet().GetBreakdown(), Salary());
    EXPECT_EQ(world.zone().dropZoneBackground->color, world.zone().normalColor);

    world.canvas->gameObject().SetActive(true);
    // The pointer is released over the zone, where a live drag would pay the note in. The drag has
    // already ended, so the zone must stay at 0.
    world.ui.PointerUp(world.ZoneCentre());
    world.driver.AdvanceFrame();  // the late end of the drag is ignored
    EXPECT_EQ(world.zone().GetTotalValueInCents(), 0);
    EXPECT_EQ(world.wallet().GetBreakdown(), Salary());
    world.ExpectEveryPieceAccountedFor();
}

TEST_F(CashTest, HidingAllMoneyDuringADragTakesThePieceBackOnce) {
    world.Show(Salary());
    MoneyPiece& note = *world.TopOfStack(2000);
    const Vector2 from = CashWorld::ScreenOf(note.gameObject());
    world.ui.PointerDown(from);
    world.driver.AdvanceFrame();
    world.ui.PointerMove(world.ZoneCentre());
    world.driver.AdvanceFrame();
    ASSERT_TRUE(note.IsDragging());

    // The two €20 notes are in different states here, one in the slot and one in the hand, and
    // both must go back to the pool at once.
    world.manager().HideAllMoney();
    EXPECT_FALSE(note.IsDragging());
    EXPECT_FALSE(note.gameObject().ActiveSelf());
    EXPECT_FALSE(world.wallet().Contains(note));
    // One would mean that the carried note was lost, three that it was put into the pool twice and
    // could later be handed out twice.
    EXPECT_EQ(world.manager().IdleCount(D(2000)), 2);

    world.ui.PointerUp(world.ZoneCentre());
    world.driver.AdvanceFrame();
    // The release comes after the note has been put away and must not bring it into the zone.
    EXPECT_EQ(world.zone().GetTotalValueInCents(), 0);
    EXPECT_EQ(world.Picks(), 1);  // only the pick-up

    // Shown again, the piece is an ordinary piece of the wallet.
    world.Show(Make({{2000, 2}}));
    // Both notes come back as separate pieces, with nothing left over from the broken drag.
    EXPECT_EQ(world.wallet().CountOf(D(2000)), 2);
    world.ExpectEveryPieceAccountedFor();
}

TEST_F(CashTest, ASecondPointerCannotTakeAPieceAlreadyInHand) {
    world.Show(Salary());
    MoneyPiece& coin = *world.TopOfStack(100);
    const Vector2 from = CashWorld::ScreenOf(coin.gameObject());
    // The ids tell the two pointers apart; each keeps its own press and its own moves.
    const int first = 1, second = 2;
    world.ui.PointerDown(from, first);
    world.driver.AdvanceFrame();
    // A press alone does not lift the coin; this move of 30 pixels starts the drag.
    world.ui.PointerMove(from + Vector2{0.0f, 30.0f}, first);
    world.driver.AdvanceFrame();
    ASSERT_TRUE(coin.IsDragging());
    // The second finger presses where the coin now is and drags off to nowhere.
    const Vector2 at = CashWorld::ScreenOf(coin.gameObject());
    world.ui.PointerDown(at, second);
    world.driver.AdvanceFrame();
    world.ui.PointerMove(world.Nowhere(), second);
    world.driver.AdvanceFrame();
    world.ui.PointerUp(world.Nowhere(), second);
    world.driver.AdvanceFrame();
    // The second pointer's release must not end a drag that the first one began.
    EXPECT_TRUE(coin.IsDragging());  // still in the first hand
    // The first finger puts it into the zone.
    world.ui.PointerMove(world.ZoneCentre(), first);
    world.driver.AdvanceFrame();
    world.ui.PointerUp(world.ZoneCentre(), first);
    world.driver.AdvanceFrame();
    EXPECT_TRUE(world.zone().Contains(coin));
    EXPECT_EQ(world.zone().GetTotalValueInCents(), 100);
    EXPECT_EQ(world.Everything(), Salary());
    // One lift and one drop, both by the first pointer; a sound from the second would show up
    // here.
    EXPECT_EQ(world.Picks(), 2);
}

TEST_F(CashTest, WithoutASoundTheDragStillMovesTheMoney) {
    // Destroyed before any money is shown, with a frame to carry it out, so the whole drag runs
    // without an audio manager.
    Destroy(world.audio->gameObject());
    world.driver.AdvanceFrame();
    world.Show(Salary());
    world.DragTo(*world.TopOfStack(1000), world.ZoneCentre());
    EXPECT_EQ(world.zone().GetTotalValueInCents(), 1000);
    EXPECT_EQ(world.Everything(), Salary());
    // Picks() reads the engine's record of played clips and not the destroyed manager, so it can
    // still be called here.
    EXPECT_EQ(world.Picks(), 0);
}

TEST_F(CashTest, OverlapTestCountsTouchingEdgesAndIgnoresDepth) {
    world.Show(Make({{100, 1}}));
    // The piece only lends its method; the test is between the two rectangles passed in, and its
    // own place does not matter.
    MoneyPiece& piece = *world.Pieces().front();
    RectTransform& a = CreateUIObject("A", &world.canvas->gameObject());
    RectTransform& b = CreateUIObject("B", &world.canvas->gameObject());
    a.SetSizeDelta({100, 100});
    b.SetSizeDelta({100, 100});
    struct Case {
        Vector3 offset;
        bool overlaps;
    };
    // Both squares are 100 wide and A stays put. An offset of 100 makes the edges just touch,
    // which counts as overlapping, while 100.5 leaves a gap of half a unit, which does not. The
    // last case moves B 500 deep and must still overlap.
    for (const Case& c :
         {Case{{50, 50, 0}, true}, Case{{100, 0, 0}, true}, Case{{0, -100, 0}, true},
          Case{{100.5f, 0, 0}, false}, Case{{0, 101, 0}, false}, Case{{10, 10, 500}, true}}) {
        b.SetAnchoredPosition3D(c.offset);
        EXPECT_EQ(piece.AreRectsOverlapping(a, b), c.overlaps)
            << c.offset.x << "," << c.offset.y << "," << c.offset.z;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(piece.AreRectsOverlapping(b, a), c.overlaps);
    }
}

}  // namespace
}  // namespace CashTest
