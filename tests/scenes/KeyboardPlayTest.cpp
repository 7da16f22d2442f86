// The game played with the keyboard alone through the real scenes: K shows the pointer, the
// arrows walk it to New Game, Play, the popups' buttons, the notes and coins and the pay
// button, and Return uses them. A payment made so ends with the same result, statistics and
// save as the same payment made with the mouse.
#include <set>
#include <utility>

#include "GameFixture.h"
#include "KeyboardSteps.h"
#include "calendar_scene/CalendarManager.h"
#include "engine/core/Files.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/scene/Audio.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "localisation/LocalisationManager.h"
#include "player/LocalSaveStorage.h"
#include "player/Player.h"
#include "pointer_navigation/PointerNavigationController.h"
#include "rest/CalendarPositionSource.h"
#include "save/SaveManager.h"
#include "scenes/Scenes.h"
#include "screen_flow/ScreenFadeManager.h"
#include "signin/GameManager.h"

namespace GameTest {
namespace {

using Engine::Key;
using Engine::UI::UiDriver;
using Valdrin::PointerNavigation::PointerNavigationController;
using Valdrin::PointerNavigation::PointerNavigationDirection;
using Phase = PaymentEvents::PaymentEventManager::Phase;

bool Uncovered() {
    auto* fade = Valdrin::General::ScreenFadeManager::Instance();
    auto* cover = fade != nullptr ? fade->fadeCanvas.Get() : nullptr;
    return cover == nullptr || (cover->alpha <= 0.0f && !cover->blocksRaycasts);
}

// What a payment leaves behind.
struct Outcome {
    int cost = 0;
    std::string popupTitle;
    int perfectPayments = 0;
    int cash = 0;
    std::string saveFile;
};

class KeyboardPlay : public GameScene {
protected:
    KeyboardPlay() { PointerNavigationController::ResetClassState(); }
    ~KeyboardPlay() override { PointerNavigationController::ResetClassState(); }

    static Engine::SceneObject* Current() { return KeyboardSteps::Current(); }
    static bool PointerShown() { return KeyboardSteps::PointerShown(); }
    bool KeyTo(const Engine::SceneObject& goal) { return KeyboardSteps::KeyTo(ui, goal); }
    void KeyPress(const Engine::SceneObject& goal) {
        ASSERT_TRUE(KeyTo(goal)) << "cannot reach " << goal.Name() << " from "
                                 << (Current() ? Current()->Name() : "nowhere");
        ui.PressKey(Key::Return);
    }
    void KeyPressLarge(bool right) {
        auto& popup = *Popup::PopupManager::Instance()->largePopup;
        KeyPress((right ? *popup.rightButton : *popup.leftButton).gameObject());
        driver.AdvanceSeconds(Popup::PopupManager::ANIMATION_DURATION + 0.1);
    }

    // The top piece of the wallet's stack of that value.
    Money::MoneyPiece* TopOf(int cents) {
        Money::MoneyPiece* top = nullptr;
        for (const auto& held : Wallet().MoneyInWallet())
            if (held && held->MoneyDenomination().ValueInCents() == cents)
                top = held.Get();
        return top;
    }
    // The values of pieces in the wallet that make `cents` exactly (empty: none do).
    std::vector<int> ExactSet(int cents) {
        std::vector<int> values;
        for (const auto& held : Wallet().MoneyInWallet())
            if (held)
                values.push_back(held->MoneyDenomination().ValueInCents());
        std::vector<int> madeBy(static_cast<size_t>(cents) + 1, -1);
        std::vector<bool> reachable(static_cast<size_t>(cents) + 1, false);
        reachable[0] = true;
        for (size_t i = 0; i < values.size(); ++i)
            for (int total = cents; total >= values[i]; --total)
                if (!reachable[total] && reachable[total - values[i]]) {
                    reachable[total] = true;
                    madeBy[total] = static_cast<int>(i);
                }
        std::vector<int> chosen;
        if (!reachable[cents])
            return chosen;
        for (int total = cents; total > 0; total -= values[static_cast<size_t>(madeBy[total])])
            chosen.push_back(values[static_cast<size_t>(madeBy[total])]);
        return chosen;
    }

    // New game, the month-start popup, the first event's Start, the exact payment, pay: by
    // keys or by the mouse.
    Outcome FirstPayment(bool keys) {
        Outcome out;
        OpenMainMenu();
        if (keys) {
            ui.PressKey(Key::K);
            EXPECT_TRUE(PointerShown());
            KeyPress(*UiDriver::Find("NewGameButton"));
            EXPECT_TRUE(driver.AdvanceUntil(
                [] { return UiDriver::IsActiveInHierarchy("PlayButton") && Uncovered(); },
                FRAMES_PER_SECOND * 5));
            driver.AdvanceSeconds(0.5);
            KeyPress(*UiDriver::Find("PlayButton"));
            EXPECT_TRUE(driver.AdvanceUntil(
                [] {
                    auto* calendar = Calendar::CalendarManager::Instance();
                    return calendar != nullptr && calendar->HasMonth() && Uncovered();
                },
                FRAMES_PER_SECOND * 20));
        } else {
            EXPECT_TRUE(ui.Click("NewGameButton"));
            Play();
        }
        EXPECT_EQ(WaitForLargePopup(), Popup::PopupManager::GetMonthStartInfo().Title);
        if (keys) {
            // The popup covers the calendar: the pointer stands on one of its buttons.
            EXPECT_TRUE(PointerShown());
            auto& popup = *Popup::PopupManager::Instance()->largePopup;
            EXPECT_TRUE(Current() == &popup.rightButton->gameObject() ||
                        Current() == &popup.leftButton->gameObject());
            KeyPressLarge(true);
        } else {
            PressLarge(true);
        }
        EXPECT_FALSE(WaitForLargePopup().empty());
        EXPECT_TRUE(driver.AdvanceUntil([this] { return !Calendar().IsMarkerMoving(); }, 640));
        if (keys) {
            KeyPressLarge(false);
            EXPECT_TRUE(driver.AdvanceUntil(
                [this] { return Payments().CurrentPhase() == Phase::Open && Uncovered(); },
                FRAMES_PER_SECOND * 30));
        } else {
            StartEventAndWaitForPay();
        }
        driver.AdvanceSeconds(1.0);
        out.cost = Payments().CostInCents();
        const std::vector<int> pieces = ExactSet(out.cost);
        EXPECT_FALSE(pieces.empty());
        for (int value : pieces) {
            Money::MoneyPiece* piece = TopOf(value);
            if (piece == nullptr) {
                ADD_FAILURE() << "no piece of " << value;
                break;
            }
            const int before = Zone().GetTotalValueInCents();
            if (keys)
                KeyPress(piece->gameObject());
            else
                DragToZone(*piece);
            EXPECT_EQ(Zone().GetTotalValueInCents(), before + value);
        }
        if (keys)
            KeyPress(Payments().payButton->gameObject());
        else
            PressPay();
        out.popupTitle = WaitForLargePopup();
        out.perfectPayments = Player::Stats->PerfectPayments;
        if (keys)
            KeyPressLarge(true);
        else
            PressLarge(true);
        EXPECT_TRUE(driver.AdvanceUntil([this] { return !Payments().IsBusy(); }, 640));
        out.cash = Cash();
        out.saveFile = Engine::Files::ReadText(Engine::Files::DataFolder() / "offline-save.json");
        return out;
    }

    // Everything back to a fresh start with the same seed, in a new data folder.
    void Restart() {
        Engine::World::Reset();
        second.emplace();
        Engine::Files::SetDataDir(*second / "data");
        Engine::SettingsStore::OpenShared(*second / "settings.json");
        Corvex::Localisation::LocalisationManager::ResetForTests();
        Player::ResetForTests();
        SaveManager::Save.reset();
        GameManager::ResetForTests();
        CalendarPositionSource::Unregister();
        Engine::Audio::Reset();
        Engine::Random::Seed(SEED);
        PointerNavigationController::ResetClassState();
        Launch::RegisterScenes(assets, settings);
    }
    std::optional<TestSupport::TempDir> second;
};

TEST_F(KeyboardPlay, TheStartPanelTheMenuAndTheAchievementsViewAreWalkedByKeys) {
    OpenMainMenu();
    EXPECT_FALSE(PointerShown());
    ui.PressKey(Key::K);
    ASSERT_TRUE(PointerShown());
    // Without a save only New Game can be used; the menu under the start panel is hidden.
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->Name(), "NewGameButton");
    ui.PressKey(Key::Return);
    ASSERT_TRUE(driver.AdvanceUntil(
        [] { return UiDriver::IsActiveInHierarchy("PlayButton") && Uncovered(); },
        FRAMES_PER_SECOND * 5));
    driver.AdvanceFrame();
    // The start panel went away under the pointer: it stands on a menu button now.
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(PointerShown());
    KeyPress(*UiDriver::Find("AchievementsButton"));
    driver.AdvanceFrame();
    ASSERT_TRUE(UiDriver::IsActiveInHierarchy("CloseButton"));
    // The view covers the menu: the pointer went into it.
    EXPECT_EQ(Current()->Name(), "CloseButton");
    EXPECT_FALSE(KeyTo(*UiDriver::Find("QuitButton")));
    ui.PressKey(Key::Return);
    driver.AdvanceFrame();
    EXPECT_FALSE(UiDriver::IsActiveInHierarchy("CloseButton"));
    ASSERT_NE(Current(), nullptr);
    EXPECT_TRUE(KeyTo(*UiDriver::Find("QuitButton")));
    EXPECT_TRUE(KeyTo(*UiDriver::Find("PlayButton")));
}

TEST_F(KeyboardPlay, APaymentByKeysEndsAsTheSameByMouse) {
    const Outcome mouse = FirstPayment(false);
    ASSERT_FALSE(HasFailure());
    Restart();
    const Outcome keys = FirstPayment(true);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(keys.cost, mouse.cost);
    EXPECT_EQ(keys.popupTitle, Popup::PopupManager::GetPerfectPaymentInfo().Title);
    EXPECT_EQ(keys.popupTitle, mouse.popupTitle);
    EXPECT_EQ(keys.perfectPayments, 1);
    EXPECT_EQ(keys.cash, 80000 - keys.cost);
    EXPECT_EQ(keys.cash, mouse.cash);
    EXPECT_FALSE(keys.saveFile.empty());
    EXPECT_EQ(keys.saveFile, mouse.saveFile);
}

}  // namespace
}  // namespace GameTest
