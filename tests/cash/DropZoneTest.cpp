// The drop zone's records, total, callbacks, highlight and the random layout of money in it.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "CashFixture.h"
#include "engine/core/Random.h"

namespace CashTest {
namespace {

using Money::MoneyDropZone;

class DropZoneTest : public CashTest {
protected:
    // Pieces handed out in the zone, and the zone's records emptied again so a test can
    // record them itself.
    std::vector<MoneyPiece*> Loose(const MoneyBreakdown& breakdown) {
        // The order matters: showing the money records it in the zone, and the reset then clears
        // those records. The manager still lists the pieces as handed out, so Pieces() finds them,
        // and a later AddMoney counts as a real change.
        world.Show(breakdown, Position::DROPZONE);
        world.zone().ResetDropzone();
        return world.Pieces();
    }
    MoneyDropZone& zone() { return world.zone(); }
};

TEST_F(DropZoneTest, TotalFollowsThePiecesRecorded) {
    std::vector<MoneyPiece*> pieces = Loose(Make({{200, 1}, {500, 1}}));
    MoneyPiece& coin = *pieces[0];
    MoneyPiece& note = *pieces[1];
    // Pieces come in the order of the breakdown's entries; this stops the test if the coin and the
    // note were ever swapped, since the sums below depend on it.
    ASSERT_EQ(coin.MoneyDenomination(), D(200));
    zone().AddMoney(coin);
    zone().AddMoney(note);
    EXPECT_EQ(zone().GetTotalValueInCents(), 700);
    EXPECT_FLOAT_EQ(zone().GetTotalValueInEuros(), 7.0f);
    zone().RemoveMoney(coin);
    // 200 + 500 gives 700, and taking the coin out leaves 500.
    EXPECT_EQ(zone().GetTotalValueInCents(), 500);
    EXPECT_FALSE(zone().Contains(coin));
}

TEST_F(DropZoneTest, CallbacksFireOncePerRealChangeWithTheTotalAlreadyUpdated) {
    std::vector<MoneyPiece*> pieces = Loose(Make({{50, 1}, {2000, 1}}));
    std::vector<std::pair<std::string, int>> log;
    // The callbacks are set after Loose, so the adding and clearing done during the setup never
    // reaches the log.
    zone().OnMoneyAddedAction = [&](MoneyPiece& p) {
        log.emplace_back("+" + p.MoneyDenomination().Name(), zone().GetTotalValueInCents());
    };
    zone().OnMoneyRemovedAction = [&](MoneyPiece& p) {
        log.emplace_back("-" + p.MoneyDenomination().Name(), zone().GetTotalValueInCents());
    };
    zone().AddMoney(*pieces[0]);
    zone().AddMoney(*pieces[0]);  // already there: no second call
    zone().AddMoney(*pieces[1]);
    zone().RemoveMoney(*pieces[1]);
    zone().RemoveMoney(*pieces[1]);  // gone already: no call
    using Entry = std::pair<std::string, int>;
    // Five calls leave three entries. The removal logs 50, not 2050, which shows that the total is
    // lowered before the callback runs, just as it is raised before the adding one.
    EXPECT_EQ(log, (std::vector<Entry>{{"+50¢ Coin", 50}, {"+€20 Bill", 2050}, {"-€20 Bill", 50}}));
    EXPECT_EQ(zone().GetTotalValueInCents(), 50);
}

TEST_F(DropZoneTest, ResetForgetsEverythingWithoutCallbacks) {
    std::vector<MoneyPiece*> pieces = Loose(Make({{10, 2}, {100, 1}}));
    for (MoneyPiece* p : pieces) zone().AddMoney(*p);
    int removed = 0;
    // Set just before the reset, so a count above zero could come only from ResetDropzone.
    zone().OnMoneyRemovedAction = [&](MoneyPiece&) { ++removed; };
    zone().ResetDropzone();
    EXPECT_EQ(zone().GetTotalValueInCents(), 0);
    EXPECT_TRUE(zone().MoneyInZone().empty());
    EXPECT_EQ(removed, 0);
    EXPECT_TRUE(pieces[0]->gameObject().ActiveSelf());  // left as they are
}

TEST_F(DropZoneTest, BreakdownCountsPiecesPerDenomination) {
    world.Show(Make({{10, 2}, {2000, 1}}), Position::DROPZONE);
    // The two 10-cent coins share one entry with a count of two.
    EXPECT_EQ(MoneyTest::Entries(zone().GetMoneyBreakdown()),
              (std::vector<std::pair<int, int>>{{10, 2}, {2000, 1}}));
    EXPECT_TRUE(zone().GetMoneyBreakdown().IsValid());
}

TEST_F(DropZoneTest, ShowingMoneyInTheZoneMakesItsTotalTheBreakdownsTotal) {
    world.Show(Salary(), Position::DROPZONE);
    EXPECT_EQ(zone().GetTotalValueInCents(), 80000);
    EXPECT_EQ(zone().GetMoneyBreakdown(), Salary());
    // Money shown in the zone must not be recorded in the wallet as well, or the two sides
    // together would hold twice the sum.
    EXPECT_EQ(world.wallet().GetBreakdown().TotalValueInCents(), 0);
}

TEST_F(DropZoneTest, HighlightTintsTheBackgroundAndNeedsOne) {
    // This reference is taken before the zone's pointer is cleared, so the colour can still be
    // read at the end.
    Image& tray = *zone().dropZoneBackground;
    zone().HighlightZone(true);
    EXPECT_EQ(tray.color, Color::FromBytes(255, 235, 4, 255));
    zone().HighlightZone(false);
    EXPECT_EQ(tray.color, Color::White());
    zone().dropZoneBackground = nullptr;
    // The tray is white at this point, so a tint applied in spite of the missing background would
    // show in the next check.
    zone().HighlightZone(true);  // ignored
    EXPECT_EQ(tray.color, Color::White());
}

// Laying a list out: each piece recorded, activated and put at its own point of the inset
// area, whose inset is a fifth of the far edge's coordinate.
struct InsetCase {
    const char* name;
    Vector2 pivot;
    // The fractions depend on the pivot, because the inset is derived from a coordinate and not
    // from the size.
    float minFraction;  // of the zone's width and height, from its lower left
    float maxFraction;
};

class ZoneLayoutTest : public DropZoneTest, public ::testing::WithParamInterface<InsetCase> {};

TEST_P(ZoneLayoutTest, PiecesLandInsideTheInsetArea) {
    const InsetCase& c = GetParam();
    RectTransform& rect = *zone().DropZoneRect();
    rect.SetPivot(c.pivot);
    std::vector<MoneyPiece*> pieces = Loose(Make({{100, 12}, {1000, 12}}));
    // Hidden first, so that the activation checked below can come only from the list form of
    // AddMoney.
    for (MoneyPiece* p : pieces) p->gameObject().SetActive(false);
    zone().AddMoney(pieces);

    const Rect r = rect.GetRect();
    std::set<std::pair<float, float>> points;
    for (MoneyPiece* p : pieces) {
        EXPECT_TRUE(p->gameObject().ActiveSelf());
        EXPECT_TRUE(zone().Contains(*p));
        // The position is taken into the zone's own space and then scaled by its rectangle, so 0
        // is the left or lower edge and 1 the right or upper one, whatever the pivot.
        Vector3 local =
            rect.transform().InverseTransformPoint(RectTransform::Of(p->gameObject())->Position());
        float fx = (local.x - r.XMin()) / r.width, fy = (local.y - r.YMin()) / r.height;
        EXPECT_GE(fx, c.minFraction - 1e-4f);
        EXPECT_LE(fx, c.maxFraction + 1e-4f);
        EXPECT_GE(fy, c.minFraction - 1e-4f);
        EXPECT_LE(fy, c.maxFraction + 1e-4f);
        points.emplace(local.x, local.y);
    }
    // The set drops equal points, so two pieces laid on the same spot would make it smaller than
    // the list.
    EXPECT_EQ(points.size(), pieces.size());  // each at its own point
    // 12 × 100 + 12 × 1000 = 13200.
    EXPECT_EQ(zone().GetTotalValueInCents(), 13200);
}

TEST_P(ZoneLayoutTest, TheExtremeDrawsReachTheInsetEdges) {
    const InsetCase& c = GetParam();
    RectTransform& rect = *zone().DropZoneRect();
    rect.SetPivot(c.pivot);
    std::vector<MoneyPiece*> pieces = Loose(Make({{100, 2}}));
    // Each piece takes two draws, x and y: the first gets 0, 0 and the second 1, 1. The script
    // starts after Loose, so nothing drawn during the setup can use up these four values.
    Random::ScriptedValues draws({0.0f, 0.0f, 1.0f, 1.0f});
    zone().AddMoney(pieces);
    const Rect r = rect.GetRect();
    for (int i = 0; i < 2; ++i) {
        Vector3 local = rect.transform().InverseTransformPoint(
            RectTransform::Of(pieces[i]->gameObject())->Position());
        // The lowest draw must land on the near inset edge and the highest on the far one, in both
        // directions.
        const float expected = i == 0 ? c.minFraction : c.maxFraction;
        EXPECT_NEAR((local.x - r.XMin()) / r.width, expected, 1e-4f);
        EXPECT_NEAR((local.y - r.YMin()) / r.height, expected, 1e-4f);
    }
}

// With a centred pivot the far edge lies at half the width, and a fifth of that is 0.1 of the
// width, giving 0.1 to 0.9. With the pivot at the lower left the far edge lies at the full width,
// so the inset is 0.2 and the range 0.2 to 0.8.
INSTANTIATE_TEST_SUITE_P(Pivots, ZoneLayoutTest,
                         ::testing::Values(InsetCase{"Centre", {0.5f, 0.5f}, 0.1f, 0.9f},
                                           InsetCase{"LowerLeft", {0.0f, 0.0f}, 0.2f, 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropZoneTest, ZoneIsTheRegisteredInstance) {
    EXPECT_EQ(MoneyDropZone::Instance().Get(), &zone());
    EXPECT_EQ(zone().DropZoneRect(), RectTransform::Of(zone().gameObject()));
}

}  // namespace
}  // namespace CashTest
