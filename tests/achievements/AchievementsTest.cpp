// Checking, unlocking and announcing achievements; the library asset.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "achievements/AchievementManager.h"
#include "engine/core/Log.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "localisation/LocalisationManager.h"
#include "player/Player.h"
#include "popup/PopupKit.h"
#include "support/PrivateSettings.h"

namespace {

using namespace Achievements;
using Corvex::Localisation::LocalisationManager;
using PaymentEvents::Type;

// The description is derived from the name, so "Spender" gets "Spender description" and a test can
// tell from a popup's text which achievement it announces.
Achievement Make(std::string name, AchievementType type, int threshold) {
    return {name, name + " description", "achievement_0", type, threshold};
}

// Sets up one manager with an empty library and a popup layer to announce on. The manager holds
// the same library object as the fixture, so a test fills library->Achievements afterwards and the
// manager sees it. Tests then change the player's statistics, call CheckAchievements() and look at
// the stored names and the popups. The declaration order counts: the canvas is needed for the
// popup layer, and the library for the manager.
class AchievementsTest : public ::testing::Test {
protected:
    TestSupport::PrivateSettings settings;
    Engine::HeadlessDriver driver;
    Engine::UI::Canvas& canvas =
        Engine::UI::CreateUIObject("Canvas").gameObject().AddComponent<Engine::UI::Canvas>();
    Popup::PopupLayer popups = Popup::BuildPopupLayer(canvas.gameObject());
    std::shared_ptr<AchievementLibrary> library = std::make_shared<AchievementLibrary>();
    AchievementManager& manager = MakeManager(library);

    // This body runs after all members are built, so the manager already exists when the player's
    // state is reset. The second reset in the destructor keeps unlocked names, statistics and
    // language from reaching the next test.
    AchievementsTest() {
        Player::ResetForTests();
        LocalisationManager::ResetForTests();
    }
    ~AchievementsTest() override {
        Player::ResetForTests();
        LocalisationManager::ResetForTests();
    }

    static AchievementManager& MakeManager(std::shared_ptr<const AchievementLibrary> lib) {
        Engine::SceneObject& obj = Engine::CreateObject("Achievements");
        // The object is inactive while the component is added and given its library, so the
        // manager first becomes active with the library in place.
        obj.SetActive(false);
        AchievementManager& m = obj.AddComponent<AchievementManager>();
        m.AchievementLibrary = std::move(lib);
        obj.SetActive(true);
        return m;
    }

    // Dereferences the player's current statistics, so it must not be called once a test has set
    // Player::Stats to null.
    Statistics::Stats& Stats() { return *Player::Stats; }
    // Popups shown or waiting, the one on screen first.
    std::vector<std::string> LargePopupTitles() {
        // Holds one title at most, that of the large popup now on screen. Popups still waiting are
        // not listed here; QueuedLarge() counts them.
        std::vector<std::string> out;
        if (popups.large->gameObject().ActiveSelf())
            out.push_back(popups.large->popupCreateInfo().Title);
        return out;
    }
    size_t QueuedLarge() { return popups.manager->QueuedCount(Popup::PopupType::LARGE); }
};

TEST_F(AchievementsTest, TwoReachedByOnePaymentUnlockInLibraryOrderBehindTheResultPopup) {
    library->Achievements = {Make("Spender", AchievementType::SPENDER, 10),
                             Make("Perfect", AchievementType::PERFECT_PAYER, 1),
                             Make("Far away", AchievementType::PERFECT_PAYER, 5)};
    // Shown first, so it occupies the large popup and both announcements have to wait behind it.
    Popup::PopupManager::ShowPopup(Popup::PopupManager::GetPerfectPaymentInfo());
    // With these figures 12 reaches the spender's 10 and 1 reaches the first perfect threshold of
    // 1, but not the 5 of the last entry. One check therefore unlocks two of the three.
    Stats().PerfectPayments = 1;
    Stats().TotalSpendingsInEuro = 12.0f;
    Engine::LogCapture log;
    manager.CheckAchievements();
    EXPECT_EQ(Player::AchievementNames, (std::vector<std::string>{"Spender", "Perfect"}));
    EXPECT_TRUE(log.Has(Engine::LogLevel::Info, "Achievement Unlocked: Spender"));
    EXPECT_TRUE(log.Has(Engine::LogLevel::Info, "Achievement Unlocked: Perfect"));
    // The text on screen is still that of the payment result: an unlock must not replace a popup
    // the player is reading.
    EXPECT_EQ(popups.large->popupCreateInfo().Content.at(1).Text, "You made a perfect payment!");
    EXPECT_EQ(QueuedLarge(), 2u);

    // Close the result popup: the first announcement follows with its icon and description.
    driver.AdvanceFrames(60);
    popups.large->rightButton->Press();
    // The frames give the popup time to close and the next one time to appear. Of the two waiting
    // announcements one is then shown, and the count at the end of the test drops from 2 to 1.
    driver.AdvanceFrames(60);
    const Popup::PopupCreateInfo& shown = popups.large->popupCreateInfo();
    EXPECT_EQ(shown.Title, "Congratulations!");
    ASSERT_EQ(shown.Content.size(), 2u);
    EXPECT_EQ(shown.Content[0].ContentType, Popup::PopupContentType::IMAGE);
    EXPECT_EQ(shown.Content[0].Image, "achievement_0");
    EXPECT_EQ(shown.Content[0].Color, Engine::Color(1, 1, 1, 1));
    EXPECT_EQ(shown.Content[1].Text, "Spender description");
    EXPECT_TRUE(shown.BlockBackground);
    EXPECT_FALSE(shown.LeftButtonCreateInfo.IsUsed);
    EXPECT_EQ(shown.RightButtonCreateInfo.Text, "Continue");
    // The button has no action of its own attached; announcing changes nothing beyond what the
    // unlock already stored.
    EXPECT_FALSE(shown.RightButtonCreateInfo.OnClickAction);
    EXPECT_EQ(QueuedLarge(), 1u);
}

TEST_F(AchievementsTest, SpenderUnlocksWhenTheTotalReachesTheThresholdNotBefore) {
    library->Achievements = {Make("Hundred", AchievementType::SPENDER, 100)};
    // Just below the threshold of 100. Rounding the total to a whole number before comparing would
    // give 100 and unlock too early.
    Stats().TotalSpendingsInEuro = 99.99f;
    manager.CheckAchievements();
    EXPECT_TRUE(Player::AchievementNames.empty());
    Stats().TotalSpendingsInEuro = 100.0f;
    manager.CheckAchievements();
    EXPECT_EQ(Player::AchievementNames, (std::vector<std::string>{"Hundred"}));
}

TEST_F(AchievementsTest, UnlocksOnceAndIsAnnouncedOnce) {
    library->Achievements = {Make("Perfect", AchievementType::PERFECT_PAYER, 1)};
    Stats().PerfectPayments = 3;
    manager.CheckAchievements();
    manager.CheckAchievements();
    // A figure that goes on rising past the threshold must not unlock again. The name already
    // stored for the player is what marks the achievement as done.
    Stats().PerfectPayments = 4;
    manager.CheckAchievements();
    EXPECT_EQ(Player::AchievementNames.size(), 1u);
    EXPECT_EQ(LargePopupTitles().size(), 1u);
    // One popup on screen and none waiting together mean a single announcement after three checks.
    EXPECT_EQ(QueuedLarge(), 0u);
}

TEST_F(AchievementsTest, AchievementRestoredWithASaveIsNotAnnouncedAgain) {
    library->Achievements = {Make("Perfect", AchievementType::PERFECT_PAYER, 1)};
    Save save;
    save.Achievements = {"Perfect"};
    save.Stats = std::make_shared<Statistics::Stats>();
    // Well past the threshold of 1, so the restored name is the only thing that keeps the check
    // from announcing it.
    save.Stats->PerfectPayments = 7;
    Player::LoadSave(&save);
    manager.CheckAchievements();
    EXPECT_EQ(Player::AchievementNames, (std::vector<std::string>{"Perfect"}));
    EXPECT_TRUE(LargePopupTitles().empty());
}

// Each score type measures its own evaluation, and only that one; the count change type
// measures the count change minigame, not the count amount one.
TEST_F(AchievementsTest, ScoreTypesMeasureTheirOwnEvaluation) {
    struct Case {
        AchievementType type;
        Type measured;
    };
    const std::vector<Case> cases = {
        {AchievementType::TRAVELLING_SCORE, Type::TRAVEL_EVENT},
        {AchievementType::FOOD_DELIVERY_SCORE, Type::FOOD_ORDER_EVENT},
        {AchievementType::COUNTING_MINIGAME_SCORE, Type::COUNT_MONEY_MINIGAME},
        {AchievementType::PAYING_MINIGAME_SCORE, Type::PAY_MINIGAME},
        {AchievementType::COUNT_CHANGE_MINIGAME_SCORE, Type::COUNT_CHANGE_MINIGAME},
    };
    // The dinner event belongs to none of the five score types, so it must leave each of them
    // incomplete.
    const std::vector<Type> kinds = {Type::TRAVEL_EVENT,          Type::FOOD_ORDER_EVENT,
                                     Type::COUNT_MONEY_MINIGAME,  Type::PAY_MINIGAME,
                                     Type::COUNT_CHANGE_MINIGAME, Type::DINNER_EVENT};
    for (const Case& c : cases) {
        for (Type kind : kinds) {
            SCOPED_TRACE(std::string(AchievementTypeName(c.type)) + " scored on " +
                         std::to_string(static_cast<int>(kind)));
            // Fresh statistics for each of the 5 x 6 = 30 pairs, so that no score carries over
            // from the pair before.
            Statistics::Stats stats;
            const Achievement a = Make("x", c.type, 4);
            stats.AddEvaluation(kind, 2);
            stats.AddEvaluation(kind, 1);
            // The scores so far are 2 + 1 = 3, one short of the threshold, so this holds for the
            // measured kind as well as for the others.
            EXPECT_FALSE(AchievementManager::IsAchievementCompleted(a, stats)) << "3 of 4";
            stats.AddEvaluation(kind, 1);
            // The last point brings the sum to 4, which completes the achievement only where the
            // scored kind is the measured one: in five of the thirty pairs.
            EXPECT_EQ(AchievementManager::IsAchievementCompleted(a, stats), kind == c.measured);
        }
    }
}

TEST_F(AchievementsTest, CountChangeAchievementUnlocksFromTheCountChangeMinigame) {
    library->Achievements = {Make("Counter", AchievementType::COUNTING_MINIGAME_SCORE, 2),
                             Make("Changer", AchievementType::COUNT_CHANGE_MINIGAME_SCORE, 2)};
    // Two scores of 1 reach the threshold of 2 for counting money. The change achievement has the
    // same threshold and must stay locked until its own minigame has scored.
    Stats().AddEvaluation(Type::COUNT_MONEY_MINIGAME, 1);
    Stats().AddEvaluation(Type::COUNT_MONEY_MINIGAME, 1);
    manager.CheckAchievements();
    EXPECT_EQ(Player::AchievementNames, (std::vector<std::string>{"Counter"}));
    Stats().AddEvaluation(Type::COUNT_CHANGE_MINIGAME, 1);
    Stats().AddEvaluation(Type::COUNT_CHANGE_MINIGAME, 1);
    manager.CheckAchievements();
    // The later unlock is appended behind the earlier one, so the stored names are in order of
    // unlocking.
    EXPECT_EQ(Player::AchievementNames, (std::vector<std::string>{"Counter", "Changer"}));
}

TEST_F(AchievementsTest, ThresholdsOfTheOtherFigures) {
    Statistics::Stats stats;
    // Thresholds are inclusive: a figure of 2 completes a threshold of 2 but not 3, and savings of
    // 50 complete 50 but not 51.
    stats.PerfectPayments = 2;
    stats.TotalSavingsPerMonth = 50;
    EXPECT_TRUE(AchievementManager::IsAchievementCompleted(
        Make("p", AchievementType::PERFECT_PAYER, 2), stats));
    EXPECT_FALSE(AchievementManager::IsAchievementCompleted(
        Make("p", AchievementType::PERFECT_PAYER, 3), stats));
    EXPECT_TRUE(
        AchievementManager::IsAchievementCompleted(Make("s", AchievementType::SAVINGS, 50), stats));
    EXPECT_FALSE(
        AchievementManager::IsAchievementCompleted(Make("s", AchievementType::SAVINGS, 51), stats));
    // These three types draw on several evaluations, so there is no single one to return. The
    // result is null and has to be checked before use.
    for (AchievementType summed :
         {AchievementType::TOTAL_SCORE, AchievementType::ATTEMPTS, AchievementType::ALL_MINIGAMES})
        EXPECT_EQ(AchievementManager::GetEvaluationForType(summed, stats), nullptr);
}

// The whole game's score and attempts, over every kind of event and minigame.
TEST_F(AchievementsTest, TotalScoreAndAttemptsSumEveryEvaluation) {
    Statistics::Stats stats;
    // The scores add up to 2 + 0 + 1 + 1 = 4, and four evaluations were added. The 0 counts as an
    // attempt but adds nothing to the score. Both figures thus reach 4 and miss 5.
    stats.AddEvaluation(Type::PAY_RENT, 2);
    stats.AddEvaluation(Type::PAY_RENT, 0);
    stats.AddEvaluation(Type::COUNT_MONEY_MINIGAME, 1);
    stats.AddEvaluation(Type::TRAVEL_EVENT, 1);
    const auto reached = [&stats](AchievementType type, int threshold) {
        return AchievementManager::IsAchievementCompleted(Make("x", type, threshold), stats);
    };
    EXPECT_TRUE(reached(AchievementType::TOTAL_SCORE, 4));
    EXPECT_FALSE(reached(AchievementType::TOTAL_SCORE, 5));
    EXPECT_TRUE(reached(AchievementType::ATTEMPTS, 4));
    EXPECT_FALSE(reached(AchievementType::ATTEMPTS, 5));
}

// Each of the three minigames answered correctly at least Threshold times: counting questions
// answered, products paid exactly (an overpaid or underpaid product does not count).
TEST_F(AchievementsTest, AllMinigamesNeedsEveryMinigameAnsweredCorrectly) {
    Statistics::Stats stats;
    const Achievement all = Make("all", AchievementType::ALL_MINIGAMES, 2);
    // After the loop both counting minigames have two correct answers. The payments have scored 1
    // + 0 + 1 + 0 = 2 in four attempts, yet none was exact, since only a score of 2 stands for an
    // exact payment. Neither the sum of the scores nor the number of attempts may therefore be
    // taken for correct answers here.
    for (int i = 0; i < 2; ++i) {
        stats.AddEvaluation(Type::COUNT_MONEY_MINIGAME, 1);
        stats.AddEvaluation(Type::COUNT_CHANGE_MINIGAME, 1);
        stats.AddEvaluation(Type::PAY_MINIGAME, 1);
        stats.AddEvaluation(Type::PAY_MINIGAME, 0);
    }
    EXPECT_FALSE(AchievementManager::IsAchievementCompleted(all, stats)) << "no exact payment";
    stats.AddEvaluation(Type::PAY_MINIGAME, 2);
    EXPECT_FALSE(AchievementManager::IsAchievementCompleted(all, stats)) << "one exact payment";
    // The second exact payment brings the last minigame to 2, level with the other two. A
    // threshold of 3 is still missed, because each minigame has to reach it on its own.
    stats.AddEvaluation(Type::PAY_MINIGAME, 2);
    EXPECT_TRUE(AchievementManager::IsAchievementCompleted(all, stats));
    EXPECT_FALSE(AchievementManager::IsAchievementCompleted(
        Make("all", AchievementType::ALL_MINIGAMES, 3), stats));
}

TEST_F(AchievementsTest, WithoutLibraryOrStatisticsNothingIsChecked) {
    // Without a library there is nothing to compare the figures with; the check has to return
    // quietly and leave the player as he was.
    manager.AchievementLibrary = nullptr;
    Stats().PerfectPayments = 100;
    manager.CheckAchievements();
    EXPECT_TRUE(Player::AchievementNames.empty());

    manager.AchievementLibrary = library;
    // The library now holds an easily reached achievement, so the missing statistics are the only
    // reason left for nothing to unlock.
    library->Achievements = {Make("Perfect", AchievementType::PERFECT_PAYER, 1)};
    Player::Stats = nullptr;
    manager.CheckAchievements();
    EXPECT_TRUE(Player::AchievementNames.empty());
    EXPECT_TRUE(LargePopupTitles().empty());
}

TEST_F(AchievementsTest, FirstManagerStaysForTheRunAndASecondOneRemovesItself) {
    EXPECT_EQ(AchievementManager::Instance(), &manager);
    // The manager has to live in the persistent scene to outlast a scene change, which the end of
    // this test tries out.
    EXPECT_TRUE(manager.gameObject().GetScene()->IsPersistent());
    AchievementManager& second = MakeManager(std::make_shared<AchievementLibrary>());
    // The second manager gives way as soon as it is activated inside MakeManager(), so it never
    // takes the place of the first as Instance().
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(AchievementManager::Instance(), &manager);

    driver.RegisterScene("Next", [](Engine::Scene&) {});
    ASSERT_TRUE(driver.LoadSceneNow("Next"));
    EXPECT_EQ(AchievementManager::Instance(), &manager);
    EXPECT_FALSE(manager.IsDestroyed());
}

TEST_F(AchievementsTest, AnnouncementIsTranslated) {
    // Loaded before the check, because the texts are expected in German in the popup's own data,
    // without running a frame.
    ASSERT_TRUE(LocalisationManager::LoadDicionary("de"));
    library->Achievements = {{"Perfect Payer", "You made ten perfect payments.", "achievement_1",
                              AchievementType::PERFECT_PAYER, 10}};
    Stats().PerfectPayments = 10;
    manager.CheckAchievements();
    const Popup::PopupCreateInfo& shown = popups.large->popupCreateInfo();
    EXPECT_EQ(shown.Title, "Glückwunsch!");
    EXPECT_EQ(shown.Content.at(1).Text, "Du hast zehn perfekte Zahlungen gemacht.");
    EXPECT_EQ(shown.RightButtonCreateInfo.Text, "Weiter");
    // Keeping the key means that an unlocked achievement is still recognised after a change of
    // language.
    EXPECT_EQ(Player::AchievementNames, (std::vector<std::string>{"Perfect Payer"}))
        << "the key is stored, not the translation";
}

// --- The library ---------------------------------------------------------------------------

TEST(AchievementLibraryTest, ShippedLibraryCoversTheCheckedTypesWithDistinctIconsAndGerman) {
    // This test has no fixture, so it sets up private settings and resets the language itself.
    TestSupport::PrivateSettings settings;
    LocalisationManager::ResetForTests();
    const AchievementLibrary lib = AchievementLibrary::LoadFromResources();
    ASSERT_GE(lib.Achievements.size(), 8u);
    std::set<std::string> names, icons;
    std::set<AchievementType> types;
    const std::regex icon("achievement_[0-9]+");
    for (const Achievement& a : lib.Achievements) {
        SCOPED_TRACE(a.Name);
        // insert() reports false for a value already in the set, so a repeated name fails here.
        // Names are what the player's unlocked list stores, so two achievements sharing one could
        // not be told apart.
        EXPECT_TRUE(names.insert(a.Name).second) << "names are unique keys";
        EXPECT_TRUE(icons.insert(a.Icon).second);
        // The whole string has to match, so the "achievement_locked" picture of the menu cannot
        // serve as an achievement's own icon.
        EXPECT_TRUE(std::regex_match(a.Icon, icon));
        EXPECT_FALSE(a.Description.empty());
        EXPECT_GT(a.Threshold, 0);
        types.insert(a.AchievementType);
    }
    // A new type that the manager learns to check should be added to this list, or the shipped
    // library may lack an achievement for it unnoticed.
    for (AchievementType checked :
         {AchievementType::PERFECT_PAYER, AchievementType::SPENDER, AchievementType::SAVINGS,
          AchievementType::TRAVELLING_SCORE, AchievementType::FOOD_DELIVERY_SCORE,
          AchievementType::COUNTING_MINIGAME_SCORE, AchievementType::PAYING_MINIGAME_SCORE,
          AchievementType::COUNT_CHANGE_MINIGAME_SCORE, AchievementType::TOTAL_SCORE,
          AchievementType::ATTEMPTS, AchievementType::ALL_MINIGAMES}) {
        EXPECT_TRUE(types.count(checked)) << AchievementTypeName(checked);
    }
    ASSERT_TRUE(LocalisationManager::LoadDicionary("de"));
    for (const Achievement& a : lib.Achievements) {
        // A text without a translation shows as its own key, so a German text has to differ from
        // the English one to pass.
        EXPECT_NE(LocalisationManager::T(a.Name), a.Name);
        EXPECT_NE(LocalisationManager::T(a.Description), a.Description);
    }
    EXPECT_NE(LocalisationManager::T("Achievements"), "Achievements");
    LocalisationManager::ResetForTests();
}

TEST(AchievementLibraryTest, ReadsTypesByNumberOrNameAndRejectsUnknownOnes) {
    // The sample mixes the accepted forms: member names in other letter case, a type given as a
    // number or as a name, an unknown member that is ignored, and an entry with nothing but a
    // name, which gets the default type and a threshold of 0.
    const auto lib = AchievementLibrary::FromJson(Engine::Json::Parse(R"({"achievements": [
        {"name": "A", "Description": "d", "Icon": "achievement_1", "AchievementType": 10, "Threshold": 3},
        {"Name": "B", "AchievementType": "SPENDER", "Threshold": 100, "Other": true},
        {"Name": "C"}]})"));
    ASSERT_EQ(lib.Achievements.size(), 3u);
    EXPECT_EQ(lib.Achievements[0], (Achievement{"A", "d", "achievement_1",
                                                AchievementType::COUNT_CHANGE_MINIGAME_SCORE, 3}));
    EXPECT_EQ(lib.Achievements[1].AchievementType, AchievementType::SPENDER);
    EXPECT_EQ(lib.Achievements[2].AchievementType, AchievementType::TOTAL_SCORE);
    EXPECT_EQ(lib.Achievements[2].Threshold, 0);
    // Find() returns a pointer into the library's own list, so it is good only while that list is
    // unchanged. Unlike the member names in the JSON, achievement names are matched with regard to
    // case.
    EXPECT_EQ(lib.Find("B"), &lib.Achievements[1]);
    EXPECT_EQ(lib.Find("b"), nullptr);

    // All of these are well-formed JSON, so the error has to come from reading the members: a
    // number one above the 10 accepted earlier, an unknown type name, a threshold given as text,
    // an object in place of the list, and a list in place of the outer object.
    for (const char* bad :
         {R"({"Achievements": [{"AchievementType": 11}]})",
          R"({"Achievements": [{"AchievementType": "WINNER"}]})",
          R"({"Achievements": [{"Threshold": "ten"}]})", R"({"Achievements": {}})", R"([])"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(AchievementLibrary::FromJson(Engine::Json::Parse(bad)),
                     Engine::Json::ReadError);
    }
}

TEST(AchievementLibraryTest, MissingAssetGivesAnEmptyLibraryWithAnError) {
    Engine::LogCapture log;
    // A missing asset does not throw: the caller gets a library it can use as it is, and a single
    // error in the log tells why it is empty.
    EXPECT_TRUE(AchievementLibrary::LoadFromResources("data/no_such_library").Achievements.empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

}  // namespace
