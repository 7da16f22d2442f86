// The achievements list of the main menu.
#include <gtest/gtest.h>

#include "achievements/AchievementPresentationManager.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "localisation/LocalisationManager.h"
#include "player/Player.h"
#include "support/PrivateSettings.h"

namespace {

using namespace Achievements;
using Corvex::Localisation::LocalisationManager;
using Engine::Ref;
using Engine::SceneObject;

// Gives each test a canvas to build the view on and a library of three achievements. Members are
// built in the order declared and destroyed in reverse, so the private settings are there before
// the driver and the canvas and outlast both. What is unlocked is set by the tests through names,
// so the library's types and thresholds play no part in what they expect.
class AchievementPresentationTest : public ::testing::Test {
protected:
    TestSupport::PrivateSettings settings;
    Engine::HeadlessDriver driver;
    Engine::UI::Canvas& canvas =
        Engine::UI::CreateUIObject("Canvas").gameObject().AddComponent<Engine::UI::Canvas>();
    // The order matters: the tests of the menu view address entries by position, 0 for the payer,
    // 1 for the saver and 2 for the traveller.
    std::shared_ptr<AchievementLibrary> library = [] {
        auto lib = std::make_shared<AchievementLibrary>();
        lib->Achievements = {
            {"Perfect Payer", "You made ten perfect payments.", "achievement_1",
             AchievementType::PERFECT_PAYER, 10},
            {"Saver", "You saved 100€ in a month.", "achievement_4", AchievementType::SAVINGS, 100},
            {"Traveller", "You paid for your trips well.", "achievement_5",
             AchievementType::TRAVELLING_SCORE, 4},
        };
        return lib;
    }();

    // Player and LocalisationManager keep static state, so it is reset before and after each test.
    // Otherwise the German dictionary or an unlocked name from one test would show up in the next.
    AchievementPresentationTest() {
        Player::ResetForTests();
        LocalisationManager::ResetForTests();
    }
    ~AchievementPresentationTest() override {
        Player::ResetForTests();
        LocalisationManager::ResetForTests();
    }

    // The plain list: unlocked achievements only, shown when asked.
    AchievementPresentationManager& UnlockedList() {
        AchievementPresentationManager& view = BuildAchievementsView(canvas.gameObject(), library);
        // Both flags are set while the view is still hidden, since showOnEnable takes effect on
        // activation; set later, the list would already have been filled.
        view.showLockedAchievements = false;
        view.showOnEnable = false;
        view.gameObject().SetActive(true);
        return view;
    }

    // Copies the plain pointers, so comparing two results tells whether the very same objects are
    // still listed, not merely equal ones.
    static std::vector<SceneObject*> Entries(const AchievementPresentationManager& view) {
        std::vector<SceneObject*> out;
        for (const auto& e : view.achievementContainers()) out.push_back(e.Get());
        return out;
    }
    // Icon, name and description are found by position within the entry: second image, first text,
    // second text. Putting another image or text ahead of them in the entry's layout shifts these
    // indexes.
    static std::string Icon(const SceneObject& entry) {
        return entry.GetComponentsInChildren<Engine::UI::Image>(true).at(1)->sprite;
    }
    static std::string Name(const SceneObject& entry) {
        return entry.GetComponentsInChildren<Engine::UI::Text>(true).at(0)->text;
    }
};

TEST_F(AchievementPresentationTest, ShowsUnlockedNamesInOrderAndSkipsUnknownOnes) {
    AchievementPresentationManager& view = UnlockedList();
    // The order of the names passed in wins over that of the library, where the traveller comes
    // last. Three names give two entries, because the middle one is not in the library.
    view.ShowAchievements({"Traveller", "Retired achievement", "Perfect Payer"});
    auto entries = Entries(view);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(Name(*entries[0]), "Traveller");
    EXPECT_EQ(Icon(*entries[0]), "achievement_5");
    EXPECT_EQ(Name(*entries[1]), "Perfect Payer");
    EXPECT_TRUE(entries[1]->GetComponentsInChildren<Engine::UI::Image>(true).at(1)->preserveAspect);
    EXPECT_EQ(entries[0]->Parent(), view.achievementParent.Get());
}

TEST_F(AchievementPresentationTest, SameListTwiceRebuildsNothingANewUnlockRebuildsAll) {
    AchievementPresentationManager& view = UnlockedList();
    Player::AchievementNames = {"Saver"};
    view.ShowPlayerAchievements();
    auto first = Entries(view);
    ASSERT_EQ(first.size(), 1u);
    view.ShowPlayerAchievements();
    EXPECT_EQ(Entries(view), first);
    EXPECT_FALSE(first[0]->IsDestroyed());

    // The list grows from one name to two, which makes it differ from the one shown. The saver's
    // entry is then replaced too, although its content has not changed.
    Player::AchievementNames.push_back("Traveller");
    view.ShowPlayerAchievements();
    auto second = Entries(view);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_TRUE(first[0]->IsDestroyed()) << "every entry is made anew";
    EXPECT_EQ(Name(*second[0]), "Saver");
    EXPECT_EQ(view.currentAchievementNames(), Player::AchievementNames);
}

TEST_F(AchievementPresentationTest, ListsAreEqualOnlyWithTheSameNamesInTheSameOrder) {
    using M = AchievementPresentationManager;
    // Order, length and letter case all count, so a mere reordering of the unlocked names is a
    // change and leads to a rebuild.
    EXPECT_TRUE(M::AreListsEqual({}, {}));
    EXPECT_TRUE(M::AreListsEqual({"a", "b"}, {"a", "b"}));
    EXPECT_FALSE(M::AreListsEqual({"a", "b"}, {"b", "a"}));
    EXPECT_FALSE(M::AreListsEqual({"a"}, {"a", "b"}));
    EXPECT_FALSE(M::AreListsEqual({"a"}, {"A"}));
}

TEST_F(AchievementPresentationTest, MenuViewShowsEveryAchievementLockedOrUnlockedWhenOpened) {
    AchievementPresentationManager& view = BuildAchievementsView(canvas.gameObject(), library);
    EXPECT_FALSE(view.gameObject().ActiveSelf()) << "hidden until opened";
    EXPECT_TRUE(view.achievementContainers().empty());

    view.gameObject().SetActive(true);
    auto entries = Entries(view);
    // Two empty lists compare equal, so that comparison alone would give no reason to build here;
    // the first opening has to fill the view all the same.
    ASSERT_EQ(entries.size(), 3u) << "built even with nothing unlocked";
    for (SceneObject* e : entries) EXPECT_EQ(Icon(*e), "achievement_locked");
    EXPECT_EQ(Name(*entries[1]), "Saver");

    view.gameObject().SetActive(false);
    // The unlock happens while the view is closed, so only the reopening can bring it in. Just the
    // entry at position 1 changes its icon; the other two stay locked.
    Player::AchievementNames = {"Saver"};
    view.gameObject().SetActive(true);
    entries = Entries(view);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(Icon(*entries[0]), "achievement_locked");
    EXPECT_EQ(Icon(*entries[1]), "achievement_4");
    EXPECT_EQ(Icon(*entries[2]), "achievement_locked");
    const auto labels = entries[1]->GetComponentsInChildren<Engine::UI::Text>(true);
    EXPECT_EQ(labels.at(1)->text, "You saved 100€ in a month.");
    EXPECT_LT(entries[0]->GetComponentsInChildren<Engine::UI::Text>(true).at(0)->color.a,
              labels.at(0)->color.a)
        << "locked entries are dimmed";

    // Opening again without a change keeps the entries.
    view.gameObject().SetActive(false);
    view.gameObject().SetActive(true);
    EXPECT_EQ(Entries(view), entries);
}

TEST_F(AchievementPresentationTest, MenuViewIsTranslated) {
    ASSERT_TRUE(LocalisationManager::LoadDicionary("de"));
    AchievementPresentationManager& view = BuildAchievementsView(canvas.gameObject(), library);
    Player::AchievementNames = {"Traveller"};
    view.gameObject().SetActive(true);
    driver.AdvanceFrame();
    auto entries = Entries(view);
    ASSERT_EQ(entries.size(), 3u);
    // The unlocked name stored for the player stays the English key, which matches the library;
    // only the text on the label is German.
    EXPECT_EQ(Name(*entries[2]), "Weltenbummler");
    EXPECT_EQ(view.gameObject().Find("Title")->GetComponent<Engine::UI::Text>()->text, "Erfolge");
    EXPECT_EQ(view.gameObject().Find("CloseButton/Label")->GetComponent<Engine::UI::Text>()->text,
              "Schließen");
}

}  // namespace

namespace {

// Unnamed namespaces in one source file are the same namespace, so the fixture above can be used
// here.
TEST_F(AchievementPresentationTest, CloseButtonHidesTheMenuView) {
    AchievementPresentationManager& view = BuildAchievementsView(canvas.gameObject(), library);
    view.gameObject().SetActive(true);
    SceneObject* close = view.gameObject().Find("CloseButton");
    ASSERT_NE(close, nullptr);
    // Pressing the button itself also checks that the builder has connected it to the closing of
    // the view.
    close->GetComponent<Engine::UI::Button>()->Press();
    EXPECT_FALSE(view.gameObject().ActiveSelf());
}

}  // namespace
