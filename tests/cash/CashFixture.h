#pragma once
// A headless screen with an event system, an overlay canvas and the standard cash area
// (wallet, drop zone, pool) and the game's audio manager with a PICK clip, plus helpers to
// lay money out, find pieces and drag them with injected pointer events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cash/CashSceneKit.h"
#include "cash/MoneyDropZone.h"
#include "cash/MoneyPiece.h"
#include "cash/MoneyPieceManager.h"
#include "cash/Wallet.h"
#include "engine/scene/Audio.h"
#include "engine/scene/Device.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "money/MoneyTestSupport.h"
#include "screen_flow/AudioManager.h"

namespace CashTest {

using namespace Engine;
using namespace Engine::UI;
using Money::MoneyBreakdown;
using Money::MoneyDenomination;
using Money::MoneyPiece;
using MoneyTest::D;
using MoneyTest::Make;
using Valdrin::General::Position;
using Valdrin::General::ShowMoneyInfo;

// 800 euros in 67 pieces, every denomination present.
inline MoneyBreakdown Salary() {
    return Make({{50000, 1},
                 {10000, 1},
                 {5000, 2},
                 {2000, 2},
                 {1000, 2},
                 {500, 3},
                 {200, 8},
                 {100, 5},
                 {50, 4},
                 {20, 5},
                 {10, 5},
                 {5, 4},
                 {2, 5},
                 {1, 20}});
}

class CashWorld {
public:
    explicit CashWorld(int width = 1920, int height = 1080, float scaleFactor = 1.0f,
                       const Money::CashAreaLayout& layout = {})
        : driver(HeadlessDriver::DEFAULT_STEP, width, height), ui(driver) {
        CreateObject("EventSystem").AddComponent<EventSystem>();
        RectTransform& canvasRect = CreateUIObject("Canvas");
        canvas = &canvasRect.gameObject().AddComponent<Canvas>();
        canvas->SetScaleFactor(scaleFactor);
        area = Money::BuildCashArea(*canvas, layout);

        SceneObject& audioObject = CreateObject("Audio");
        audioObject.SetActive(false);
        audio = &audioObject.AddComponent<Valdrin::Audio::AudioManager>();
        auto library = std::make_shared<Valdrin::Audio::AudioLibrary>();
        auto pick = std::make_shared<AudioClip>();
        pick->name = "sfx_pick";
        pick->samples.assign(441, 0.0f);
        library->Objects.push_back({Valdrin::Audio::AudioTag::PICK, pick});
        audio->library = library;
        audioObject.SetActive(true);
        driver.AdvanceFrame();
    }

    // PICK sounds played so far (the engine's silent back end records every one-shot).
    int Picks() const {
        int n = 0;
        for (const auto& played : Audio::Silent()->PlayedClips())
            n += played.clipName == "sfx_pick";
        return n;
    }

    Money::Wallet& wallet() { return *area.wallet; }
    Money::MoneyDropZone& zone() { return *area.dropZone; }
    Money::MoneyPieceManager& manager() { return *area.manager; }

    void Show(const MoneyBreakdown& breakdown, Position where = Position::WALLET) {
        manager().ShowMoney(ShowMoneyInfo(where, breakdown));
        driver.AdvanceFrame();
    }

    // The handed-out pieces, in the order handed out.
    std::vector<MoneyPiece*> Pieces() {
        std::vector<MoneyPiece*> out;
        for (const auto& ref : manager().ActiveMoneyObjects())
            if (ref)
                out.push_back(ref->GetComponent<MoneyPiece>());
        return out;
    }
    // The piece on top of the denomination's wallet stack (the one a press there grabs).
    MoneyPiece* TopOfStack(int cents) {
        RectTransform* slot = wallet().SlotOf(D(cents));
        MoneyPiece* top = nullptr;
        for (const auto& child : slot->gameObject().Children())
            if (child->ActiveInHierarchy())
                if (auto* p = child->GetComponent<MoneyPiece>())
                    top = p;
        return top;
    }
    // A piece of that value lying in the zone.
    MoneyPiece* InZone(int cents) {
        for (const auto& ref : zone().MoneyInZone())
            if (ref && ref->MoneyDenomination().ValueInCents() == cents)
                return ref.Get();
        return nullptr;
    }

    static Vector2 ScreenOf(const SceneObject& object) { return *UiDriver::ScreenCenter(object); }
    Vector2 ZoneCentre() { return ScreenOf(zone().gameObject()); }
    Vector2 WalletCentre() { return ScreenOf(wallet().gameObject()); }
    // A point over neither area (the upper left of the screen).
    Vector2 Nowhere() { return {150.0f, static_cast<float>(Screen::Height()) - 150.0f}; }

    void DragTo(MoneyPiece& piece, Vector2 to, int steps = 8) {
        ASSERT_TRUE(ui.Drag(piece.gameObject(), to, steps));
        driver.AdvanceFrame();
    }

    // What the wallet and the zone hold together.
    MoneyBreakdown Everything() { return wallet().GetBreakdown() + zone().GetMoneyBreakdown(); }

    // Every handed-out piece is recorded exactly once, pieces in the wallet stand in their
    // own slot, and the counts agree with the records.
    void ExpectEveryPieceAccountedFor() {
        int inWallet = 0, inZone = 0;
        for (MoneyPiece* piece : Pieces()) {
            const bool w = wallet().Contains(*piece), z = zone().Contains(*piece);
            EXPECT_NE(w, z) << piece->MoneyDenomination().Name() << " wallet " << w << " zone "
                            << z;
            if (w) {
                ++inWallet;
                EXPECT_EQ(piece->gameObject().Parent(),
                          &wallet().SlotOf(piece->MoneyDenomination())->gameObject());
            }
            if (z)
                ++inZone;
            EXPECT_TRUE(piece->gameObject().ActiveInHierarchy());
            EXPECT_FALSE(piece->IsDragging());
        }
        EXPECT_EQ(static_cast<int>(wallet().MoneyInWallet().size()), inWallet);
        EXPECT_EQ(static_cast<int>(zone().MoneyInZone().size()), inZone);
        EXPECT_EQ(wallet().GetBreakdown().TotalItems(), inWallet);
    }

    HeadlessDriver driver;
    UiDriver ui;
    Canvas* canvas = nullptr;
    Money::CashArea area;
    Valdrin::Audio::AudioManager* audio = nullptr;
};

class CashTest : public ::testing::Test {
protected:
    CashWorld world;
};

}  // namespace CashTest
