// The gallery with the keyboard pointer: the use key on a note in the rows lays one on the
// tray, on a note on the tray takes it off again, and the buttons answer as to a click.
#include "GalleryFixture.h"
#include "pointer_navigation/PointerNavigationController.h"

namespace GalleryTest {
namespace {

using Engine::Key;
using Valdrin::PointerNavigation::PointerNavigationController;

class GalleryKeys : public GalleryFixture {
protected:
    GalleryKeys() { PointerNavigationController::ResetClassState(); }
    ~GalleryKeys() override { PointerNavigationController::ResetClassState(); }
    static Engine::SceneObject* Current() {
        auto* n = PointerNavigationController::Instance();
        if (n == nullptr || !n->HasCurrentTarget() || !n->CurrentTarget().RectTransform())
            return nullptr;
        return &n->CurrentTarget().RectTransform()->gameObject();
    }
};

TEST_F(GalleryKeys, TheUseKeyLaysPiecesOnTheTrayAndTakesThemOff) {
    ui.PressKey(Key::K);
    ASSERT_NE(Current(), nullptr);
    // Walk to a piece in the rows.
    for (int i = 0; i < 40 && (Current() == nullptr ||
                               Current()->GetComponent<Launch::GalleryPiece>() == nullptr);
         ++i)
        ui.PressKey(Key::RightArrow);
    ASSERT_NE(Current(), nullptr);
    auto* piece = Current()->GetComponent<Launch::GalleryPiece>();
    ASSERT_NE(piece, nullptr);
    const int cents = piece->cents;
    ui.PressKey(Key::Return);
    ui.PressKey(Key::Space);
    driver.AdvanceFrame();
    EXPECT_EQ(Zone().Count(), 2);
    EXPECT_EQ(Zone().TotalCents(), 2 * cents);
    EXPECT_EQ(TotalLines(fmt::format("{}.{:02}", 2 * cents / 100, 2 * cents % 100)), 1u);
    // Both lie apart on the tray, where the pointer reaches them.
    std::vector<Launch::GalleryPiece*> onTray;
    for (auto* p : Engine::FindObjectsOfType<Launch::GalleryPiece>())
        if (p->OnTray())
            onTray.push_back(p);
    ASSERT_EQ(onTray.size(), 2u);
    const auto a = *ui.ScreenCenter(onTray[0]->gameObject());
    const auto b = *ui.ScreenCenter(onTray[1]->gameObject());
    EXPECT_GT(std::abs(a.x - b.x) + std::abs(a.y - b.y), 40.0f);
    for (int i = 0;
         i < 60 && Current() != &onTray[0]->gameObject() && Current() != &onTray[1]->gameObject();
         ++i)
        ui.PressKey(Key::DownArrow);
    ASSERT_TRUE(Current() == &onTray[0]->gameObject() || Current() == &onTray[1]->gameObject());
    ui.PressKey(Key::Return);
    driver.AdvanceFrame();
    EXPECT_EQ(Zone().Count(), 1);
    EXPECT_EQ(Zone().TotalCents(), cents);
}

}  // namespace
}  // namespace GalleryTest
