// The cash area built by a scene builder: every part wakes wired, whatever order the scene
// wakes its objects in, and pieces shown there can be dragged.
#include <gtest/gtest.h>

#include "CashFixture.h"
#include "engine/scene/Scene.h"
#include "money/EuroDenominations.h"

namespace CashTest {
namespace {

// CashWorld creates its objects directly; here they are created inside a scene builder, so the
// singletons and the wiring between the parts are checked after a real scene load.
TEST(CashSceneKitTest, AreaBuiltInASceneBuilderWakesWired) {
    HeadlessDriver driver;
    UiDriver ui(driver);
    // The builder captures this by reference and fills it when the scene is loaded, so its
    // pointers mean nothing before LoadSceneNow has succeeded.
    Money::CashArea area;
    driver.RegisterScene("Payment", [&](Scene& scene) {
        scene.CreateObject("EventSystem").AddComponent<EventSystem>();
        SceneObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<RectTransform>();
        Canvas& canvas = canvasObject.AddComponent<Canvas>();
        area = Money::BuildCashArea(canvas);
    });
    ASSERT_TRUE(driver.LoadSceneNow("Payment"));

    EXPECT_EQ(Money::Wallet::Instance().Get(), area.wallet);
    EXPECT_EQ(Money::MoneyDropZone::Instance().Get(), area.dropZone);
    EXPECT_EQ(Money::MoneyPieceManager::Instance().Get(), area.manager);
    // The euro series has eight coins and seven notes, and each needs a wallet slot here and a
    // template in the pool below.
    EXPECT_EQ(area.wallet->Denominations().size(), 15u);
    for (const MoneyDenomination& d : Money::EuroDenominations::All())
        EXPECT_TRUE(area.manager->HasTemplate(d)) << d.Name();

    area.manager->ShowMoney(ShowMoneyInfo(Position::WALLET, Salary()));
    driver.AdvanceFrame();
    for (const auto& ref : area.manager->ActiveMoneyObjects()) {
        MoneyPiece* piece = ref->GetComponent<MoneyPiece>();
        EXPECT_EQ(piece->GetWallet(), area.wallet);
        EXPECT_EQ(piece->GetDropZone(), area.dropZone);
    }
    RectTransform* slot = area.wallet->SlotOf(D(2000));
    // The last child is the topmost one, so a press at its centre reaches it and not the other €20
    // note beneath.
    SceneObject& note = *slot->gameObject().Children().back();
    ASSERT_TRUE(ui.Drag(note, *UiDriver::ScreenCenter(area.dropZone->gameObject()), 8));
    driver.AdvanceFrame();
    EXPECT_EQ(area.dropZone->GetTotalValueInCents(), 2000);
    // The zone now holds 2000 cents and the wallet 78000; comparing whole breakdowns also catches
    // a piece swapped for others of equal value.
    EXPECT_EQ(area.wallet->GetBreakdown() + area.dropZone->GetMoneyBreakdown(), Salary());
}

TEST(CashSceneKitTest, PiecesKeepTheirPicturesProportions) {
    CashWorld world;
    // The templates are measured, not handed-out pieces, so no money has to be shown first.
    for (const auto& ref : world.manager().moneyTemplates) {
        const MoneyPiece& piece = *ref;
        const Vector2 size = RectTransform::Of(piece.gameObject())->SizeDelta();
        const auto* image = piece.GetComponent<Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->sprite,
                  "money_" + std::to_string(piece.MoneyDenomination().ValueInCents()));
        // Coins must be square and notes twice as wide as they are high.
        if (piece.MoneyDenomination().IsCoin())
            EXPECT_FLOAT_EQ(size.x, size.y) << image->sprite;
        else
            EXPECT_FLOAT_EQ(size.x, 2.0f * size.y) << image->sprite;
    }
    // Each slot fits its pieces, and the notes' and coins' rows do not touch.
    const auto& all = Money::EuroDenominations::All();
    // Starting j at i + 1 compares each pair of slots once and never a slot with itself: 15 slots
    // give 105 pairs.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const Rect a = *UiDriver::ScreenRect(world.wallet().SlotOf(all[i])->gameObject());
            const Rect b = *UiDriver::ScreenRect(world.wallet().SlotOf(all[j])->gameObject());
            EXPECT_FALSE(a.Overlaps(b)) << all[i].Name() << " / " << all[j].Name();
        }
}

}  // namespace
}  // namespace CashTest
