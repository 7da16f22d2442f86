// The gallery's tray and pieces, driven through the real event system.
#include <numeric>

#include "engine/core/Culture.h"
#include "engine/scene/World.h"
#include "scenes/GalleryFixture.h"

namespace GalleryTest {
namespace {

using Engine::Vector2;

// The log is matched by whole lines, so a count of 1 shows that the total was reported once for
// the drop, not again in each of the 20 frames that DragFromRow lets pass.
TEST_F(GalleryFixture, DraggingTheTwentyOntoTheTrayCountsItOnce) {
    DragFromRow("money_2000", TrayCentre());
    EXPECT_EQ(Zone().TotalCents(), 2000);
    EXPECT_EQ(Zone().Count(), 1);
    EXPECT_EQ(Zone().totalLabel->text, "Total: 20.00 €");
    EXPECT_EQ(TotalLines("20.00"), 1u);
    EXPECT_FALSE(Zone().hint->gameObject().ActiveSelf());
    // The row has a fresh twenty for the next drag.
    EXPECT_NE(RowPiece("money_2000"), nullptr);
}

TEST_F(GalleryFixture, EveryDenominationCanBeLaidOnTheTray) {
    const int values[] = {1,   2,    5,    10,   20,    50,    100,  200,
                          500, 1000, 2000, 5000, 10000, 20000, 50000};
    // All fifteen are dropped on the same point, so a piece must also count when it lands on top
    // of earlier ones.
    for (int cents : values) DragFromRow("money_" + std::to_string(cents), TrayCentre());
    EXPECT_EQ(Zone().Count(), 15);
    EXPECT_EQ(Zone().TotalCents(), std::accumulate(std::begin(values), std::end(values), 0));
    // The coins add up to 388 cents and the notes to 88500, together 88888, which is logged as
    // 888.88.
    EXPECT_EQ(TotalLines("888.88"), 1u);
}

TEST_F(GalleryFixture, APieceDroppedOffTheTrayGoesAwayAndCountsNothing) {
    // Taken before the drag: one piece destroyed and one replacement made must leave the count as
    // it was.
    const int before = Engine::World::ObjectCount();
    // Screen y runs upwards from the bottom edge, so this point lies low in the window.
    DragFromRow("money_500", {640.0f, 80.0f});
    EXPECT_EQ(Zone().TotalCents(), 0);
    EXPECT_TRUE(log.Lines().empty() || TotalLines("0.00") == 0u);
    // The dragged piece shrank away; its replacement took its place.
    EXPECT_EQ(Engine::World::ObjectCount(), before);
}

TEST_F(GalleryFixture, TakingAPieceOffTheTrayLowersTheTotal) {
    DragFromRow("money_1000", TrayCentre());
    // The offset keeps the two centres apart on the tray.
    DragFromRow("money_200", TrayCentre() + Vector2{100.0f, 40.0f});
    ASSERT_EQ(Zone().TotalCents(), 1200);
    Engine::SceneObject* onTray = nullptr;
    // Two pieces lie on the tray, so the value picks out the ten.
    for (auto* piece : Engine::FindObjectsOfType<Launch::GalleryPiece>())
        if (piece->OnTray() && piece->cents == 1000)
            onTray = &piece->gameObject();
    ASSERT_NE(onTray, nullptr);
    ASSERT_TRUE(ui.Drag(*onTray, {640.0f, 80.0f}, 8));
    driver.AdvanceFrames(20);
    EXPECT_EQ(Zone().TotalCents(), 200);
    EXPECT_EQ(Zone().totalLabel->text, "Total: 2.00 €");
    // The total went 10.00, 12.00, 2.00, so this line can only come from the removal.
    EXPECT_EQ(TotalLines("2.00"), 1u);
}

TEST_F(GalleryFixture, MovingAPieceAroundOnTheTrayKeepsTheTotal) {
    DragFromRow("money_5000", TrayCentre());
    Engine::SceneObject* onTray = nullptr;
    for (auto* piece : Engine::FindObjectsOfType<Launch::GalleryPiece>())
        if (piece->OnTray())
            onTray = &piece->gameObject();
    ASSERT_NE(onTray, nullptr);
    // The drop ends on the tray again, and a piece already counted there must not be added a
    // second time.
    ASSERT_TRUE(ui.Drag(*onTray, TrayCentre() + Vector2{-150.0f, 50.0f}, 8));
    driver.AdvanceFrames(5);
    EXPECT_EQ(Zone().TotalCents(), 5000);
    EXPECT_EQ(Zone().Count(), 1);
}

TEST_F(GalleryFixture, ClearEmptiesTheTray) {
    DragFromRow("money_20", TrayCentre());
    DragFromRow("money_50", TrayCentre());
    Engine::SceneObject* clear = Engine::FindObjectByName("ClearButton");
    ASSERT_NE(clear, nullptr);
    // The click is aimed at the button's child "Face", not at the button object itself.
    ASSERT_TRUE(ui.Click(*clear->Find("Face")));
    driver.AdvanceFrames(2);
    EXPECT_EQ(Zone().TotalCents(), 0);
    EXPECT_EQ(Zone().Count(), 0);
    EXPECT_TRUE(Zone().hint->gameObject().ActiveSelf());
    // The capture starts before the scene loads, so one line also means that no zero total was
    // logged on opening.
    EXPECT_EQ(TotalLines("0.00"), 1u);
}

TEST_F(GalleryFixture, TheLabelFollowsTheCultureAndTheLogDoesNot) {
    Engine::Culture::SetCurrent("de-DE");
    DragFromRow("money_2000", TrayCentre());
    EXPECT_EQ(Zone().totalLabel->text, "Total: 20,00 €");
    EXPECT_EQ(TotalLines("20.00"), 1u);
    // Put back for later tests. The checks above don't end the test when they fail, so this line
    // is still reached.
    Engine::Culture::SetCurrent("en-US");
}

TEST_F(GalleryFixture, TheTrayHighlightsWhileAPieceHoversOverIt) {
    Engine::SceneObject* piece = RowPiece("money_100");
    ASSERT_NE(piece, nullptr);
    const Vector2 from = *ui.ScreenCenter(*piece);
    // The drag is done by hand because the colour has to be read before the button is released.
    ui.PointerDown(from);
    driver.AdvanceFrame();
    for (int i = 1; i <= 8; ++i) {
        // The last step has factor 8/8 and ends exactly on the tray's centre.
        ui.PointerMove(from + (TrayCentre() - from) * (float(i) / 8.0f));
        driver.AdvanceFrame();
    }
    EXPECT_EQ(Zone().tray->color, Zone().highlightColor);
    ui.PointerUp(TrayCentre());
    driver.AdvanceFrame();
    EXPECT_EQ(Zone().tray->color, Zone().normalColor);
}

TEST_F(GalleryFixture, ThePiecesAndTheTrayAreReportedInWindowPixels) {
    const std::string line = "Gallery piece money_2000 at ";
    // rfind from position 0 matches only lines that begin with this text.
    auto it = std::find_if(log.Lines().begin(), log.Lines().end(),
                           [&](const Engine::LogLine& l) { return l.text.rfind(line, 0) == 0; });
    ASSERT_NE(it, log.Lines().end());
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(it->text.c_str() + line.size(), "%d,%d", &x, &y), 2);
    const Vector2 centre = *ui.ScreenCenter(*RowPiece("money_2000"));
    EXPECT_NEAR(x, centre.x, 1.0f);
    // The log counts y from the top and ScreenCenter from the bottom: a centre at 500 is logged
    // near 220. The tolerance allows for whole pixels.
    EXPECT_NEAR(y, HEIGHT - centre.y, 1.0f);
    EXPECT_TRUE(log.HasContaining(Engine::LogLevel::Info, "Gallery tray tray at "));
}

}  // namespace
}  // namespace GalleryTest
