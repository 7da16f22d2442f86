/*
 * Checks that a balance label shows the player's cash and follows its changes. The tests replace
 * the breakdown through Player, whose change event reaches the viewer, and then read the label's
 * text. The first text appears on the first frame, while later changes show within the call that
 * makes them. Player and the culture are global state, so the fixture puts them back around each
 * test.
 */
#include "player/WalletBalanceViewer.h"

#include <gtest/gtest.h>

#include "engine/core/Culture.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "money/EuroDenominations.h"
#include "money/MoneyBreakdownExtensions.h"
#include "player/Player.h"
#include "player/Save.h"

namespace {

using Money::MoneyBreakdown;

// Builds a breakdown from pairs of value in cents and count, so {500, 2} means two notes of 5€. A
// value that matches no denomination adds nothing and raises no error, which would show only as a
// smaller total.
std::shared_ptr<MoneyBreakdown> Cash(std::initializer_list<std::pair<int, int>> valueCounts) {
    auto cash = std::make_shared<MoneyBreakdown>(0);
    for (auto [value, count] : valueCounts) {
        for (const auto& d : Money::EuroDenominations::All()) {
            if (d.ValueInCents() == value)
                cash->AddDenomination(d, count);
        }
    }
    return cash;
}

class WalletBalanceViewerTest : public ::testing::Test {
protected:
    void SetUp() override { Player::ResetForTests(); }
    void TearDown() override {
        Player::ResetForTests();
        Engine::Culture::SetCurrent("en-US");
    }

    // A balance label on a canvas, as the game screens carry it.
    WalletBalanceViewer& Viewer() {
        auto& canvas = Engine::UI::CreateUIObject("Canvas").gameObject();
        canvas.AddComponent<Engine::UI::Canvas>();
        auto& label = Engine::UI::CreateUIObject("Balance", &canvas).gameObject();
        label.SetActive(false);  // wired before it wakes, as a scene builder does
        auto& text = label.AddComponent<Engine::UI::Text>();
        auto& viewer = label.AddComponent<WalletBalanceViewer>();
        viewer.text = &text;
        label.SetActive(true);
        return viewer;
    }
    const std::string& Shown(WalletBalanceViewer& viewer) { return viewer.text->text; }

    // As a member, the driver exists before SetUp and outlives TearDown, so Player is reset while
    // the frame loop is still there.
    Engine::HeadlessDriver driver;
};

TEST_F(WalletBalanceViewerTest, ShowsTheCashSetBeforeItWasCreatedOnItsFirstFrame) {
    Player::ChangeMoneyBreakdown(Cash({{50000, 1}, {20000, 1}, {10000, 1}}));
    auto& viewer = Viewer();
    // Waking the label writes nothing yet; the text waits for the first frame.
    EXPECT_EQ(Shown(viewer), "");
    driver.AdvanceFrame();
    EXPECT_EQ(Shown(viewer), "800€");
}

TEST_F(WalletBalanceViewerTest, WritesTheTotalInTheCulturesGeneralFormat) {
    struct Case {
        const char* culture;
        std::initializer_list<std::pair<int, int>> cash;
        const char* expected;
    };
    auto& viewer = Viewer();
    driver.AdvanceFrame();
    // 1000 + 200 + 50 cents give 12.5, without a trailing zero, and 101000 cents give 1010,
    // without a group separator. The culture is set before the cash because the text is formatted
    // during the change.
    for (const Case& c :
         {Case{"en-US", {{1000, 1}, {200, 1}, {50, 1}}, "12.5€"},
          Case{"de-DE", {{1000, 1}, {200, 1}, {50, 1}}, "12,5€"}, Case{"en-US", {{1, 3}}, "0.03€"},
          Case{"en-US", {{50000, 2}, {1000, 1}}, "1010€"}}) {
        Engine::Culture::SetCurrent(c.culture);
        Player::ChangeMoneyBreakdown(Cash(c.cash));
        EXPECT_EQ(Shown(viewer), c.expected) << c.culture;
    }
}

TEST_F(WalletBalanceViewerTest, FollowsReplacementsButNotLoadedSaves) {
    auto& viewer = Viewer();
    driver.AdvanceFrame();
    Player::ChangeMoneyBreakdown(Cash({{2000, 2}}));
    EXPECT_EQ(Shown(viewer), "40€");

    Save save;
    save.SerializableMoneyBreakdown = Money::MoneyBreakdownExtensions::ToJson(*Cash({{500, 1}}));
    Player::LoadSave(&save);
    EXPECT_EQ(Shown(viewer), "40€");  // a load does not announce itself

    Player::ID = "OfflinePlayer";
    // Unlike a load, a session reset does announce the emptied cash, and it keeps the player's ID.
    Player::ResetSession();
    EXPECT_EQ(Shown(viewer), "0€");
    EXPECT_EQ(Player::ID, "OfflinePlayer");
}

TEST_F(WalletBalanceViewerTest, ADestroyedLabelNoLongerReceivesChanges) {
    auto& viewer = Viewer();
    driver.AdvanceFrame();
    // Counted after the first frame, when the viewer is already listening, and compared relatively
    // so other listeners do not matter.
    const size_t listeners = Player::OnBreakdownChange.Count();
    Engine::Destroy(viewer.gameObject());
    Player::ChangeMoneyBreakdown(Cash({{500, 1}}));  // within the frame of the destroy
    driver.AdvanceFrame();
    EXPECT_EQ(Player::OnBreakdownChange.Count(), listeners - 1);
    // Raises the event once more after the label is gone. The viewer reference must not be used
    // from here on.
    Player::ChangeMoneyBreakdown(Cash({{1000, 1}}));
}

TEST_F(WalletBalanceViewerTest, AMissingBreakdownLeavesTheLabel) {
    auto& viewer = Viewer();
    driver.AdvanceFrame();
    Player::ChangeMoneyBreakdown(Cash({{500, 1}}));
    // A null breakdown must neither crash the viewer nor blank the label; the last amount stays.
    Player::ChangeMoneyBreakdown(nullptr);
    EXPECT_EQ(Shown(viewer), "5€");
}

}  // namespace
