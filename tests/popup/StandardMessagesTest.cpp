// The standard messages: frame, texts in English and German, amounts in the culture's format.
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "popup/PopupFixture.h"

namespace PopupTest {
namespace {

using Corvex::Localisation::LocalisationManager;

// Compares the ready-made popup descriptions of the manager with tables of expected texts, once
// with the English keys and once with the German dictionary and number format. Each table row
// calls its builder while the table is being filled, so the dictionary, the culture and the
// month's spending must be set before the table. Check then verifies the frame the messages share
// and sorts the content into pictures and texts. The remaining tests cover missing keys,
// independent copies, the picture's source and the way to the screen.
class StandardMessagesTest : public PopupFixture {
protected:
    struct Expected {
        std::string name;
        PopupCreateInfo info;
        std::string title;
        std::vector<std::string> texts;  // the TEXT items in order
        int images;                      // IMAGE items, all before the texts
    };

    // Holds what the messages have in common: a large, blocking popup with a single button on the
    // right. The empty action means that pressing it does nothing but close, and a caller may add
    // its own.
    static void CheckFrame(const PopupCreateInfo& info, const std::string& continueText) {
        EXPECT_EQ(info.PopupType, PopupType::LARGE);
        EXPECT_FALSE(info.LeftButtonCreateInfo.IsUsed);
        EXPECT_TRUE(info.RightButtonCreateInfo.IsUsed);
        EXPECT_EQ(info.RightButtonCreateInfo.Text, continueText);
        EXPECT_FALSE(info.RightButtonCreateInfo.OnClickAction);
        EXPECT_TRUE(info.BlockBackground);
    }

    static void Check(const Expected& e, const std::string& continueText) {
        // Adds the row's name to each failure message below, since the rows share these checks.
        SCOPED_TRACE(e.name);
        CheckFrame(e.info, continueText);
        EXPECT_EQ(e.info.Title, e.title);
        std::vector<std::string> texts;
        int images = 0;
        // Texts are collected in order and compared as one list, so a missing, extra or swapped
        // line fails. Items of another type are taken as pictures.
        for (const auto& item : e.info.Content) {
            if (item.ContentType == PopupContentType::TEXT) {
                texts.push_back(item.Text);
            } else {
                // No text may have been collected before a picture, which enforces the order
                // without storing positions.
                EXPECT_TRUE(texts.empty()) << "the picture comes first";
                EXPECT_EQ(item.Image, "congratulation");
                EXPECT_EQ(item.Color, Color(1, 1, 1, 1));
                ++images;
            }
        }
        EXPECT_EQ(texts, e.texts);
        EXPECT_EQ(images, e.images);
    }

    // Amounts go in as cents: 15050 + 2025 = 17075, shown as 170.75€. The first shows as 150.5€
    // because trailing zeros are dropped.
    void SpendMonth() {
        Player::AddSpenting(15050, false);  // 150.50 obligatory
        Player::AddSpenting(2025, true);    // 20.25 optional
    }
};

// With no dictionary loaded a key is its own English text, so a change to a wording here is also a
// change of the key a translation is found by.
TEST_F(StandardMessagesTest, EnglishTextsAreTheKeys) {
    SpendMonth();
    const std::vector<Expected> cases = {
        {"congratulations",
         PopupManager::GetCongratulationsInfo(),
         "Congratulations!",
         {"You did great!"},
         1},
        {"perfect",
         PopupManager::GetPerfectPaymentInfo(),
         "Congratulations!",
         {"You made a perfect payment!"},
         1},
        {"overpaid",
         PopupManager::GetOverpaidInfo(2.5f),
         "Congratulations!",
         {"You paid enough money!", "You change is: 2.5€"},
         1},
        {"underpaid", PopupManager::GetUnderpaidInfo(), "Try Again", {"Not enough money!"}, 0},
        {"month economics",
         PopupManager::GetMonthEconomicsInfo(),
         "Well Done",
         {"This month you spent\nObligatory spending: 150.5€\nOptional spending: 20.25€\n"
          "Total: 170.75€"},
         0},
        {"month start",
         PopupManager::GetMonthStartInfo(),
         "New Month",
         {"A new month starts\nYou get paid : 800€"},
         0},
        {"insufficient funds",
         PopupManager::GetInsufficientFundsInfo(),
         "Insufficient Funds",
         {"You dont have enough money for this payment", "Keep better track of your budget"},
         0},
    };
    for (const auto& e : cases) Check(e, "Continue");
}

TEST_F(StandardMessagesTest, GermanTextsComeFromTheDictionaryWithGermanNumbers) {
    // Without this assertion a failed load would show up as a mismatch in row after row, since
    // missing keys fall back to English.
    ASSERT_TRUE(LocalisationManager::LoadDicionary("de"));
    // Words and numbers are switched separately: the dictionary supplies the texts, the culture
    // turns 2.5 into 2,5.
    Culture::SetCurrent("de-DE");
    SpendMonth();
    const std::vector<Expected> cases = {
        {"congratulations",
         PopupManager::GetCongratulationsInfo(),
         "Glückwunsch!",
         {"Das hast du toll gemacht!"},
         1},
        {"perfect",
         PopupManager::GetPerfectPaymentInfo(),
         "Glückwunsch!",
         {"Du hast perfekt bezahlt!"},
         1},
        {"overpaid",
         PopupManager::GetOverpaidInfo(2.5f),
         "Glückwunsch!",
         {"Du hast genug Geld bezahlt!", "Dein Wechselgeld: 2,5€"},
         1},
        {"underpaid",
         PopupManager::GetUnderpaidInfo(),
         "Versuch es noch einmal",
         {"Nicht genug Geld!"},
         0},
        {"month economics",
         PopupManager::GetMonthEconomicsInfo(),
         "Gut gemacht",
         {"Diesen Monat hast du ausgegeben\nPflichtausgaben: 150,5€\nFreiwillige Ausgaben: "
          "20,25€\nGesamt: 170,75€"},
         0},
        {"month start",
         PopupManager::GetMonthStartInfo(),
         "Neuer Monat",
         {"Ein neuer Monat beginnt\nDein Gehalt: 800€"},
         0},
        {"insufficient funds",
         PopupManager::GetInsufficientFundsInfo(),
         "Zu wenig Geld",
         {"Du hast nicht genug Geld für diese Zahlung", "Behalte dein Budget besser im Blick"},
         0},
    };
    for (const auto& e : cases) Check(e, "Weiter");
}

TEST_F(StandardMessagesTest, KeyMissingFromTheDictionaryShowsAsItself) {
    // This dictionary holds a single key, so the button is translated while the title falls back
    // to its key within the same message.
    ASSERT_TRUE(LocalisationManager::LoadDictionaryText("xx", R"({"Continue":"Weiter"})"));
    PopupCreateInfo info = PopupManager::GetMonthEconomicsInfo();
    EXPECT_EQ(info.Title, "Well Done");
    EXPECT_EQ(info.RightButtonCreateInfo.Text, "Weiter");
}

// Changing one description must not leak into the next call, or one caller's action would run on
// another caller's popup.
TEST_F(StandardMessagesTest, BuildersReturnIndependentCopies) {
    PopupCreateInfo a = PopupManager::GetUnderpaidInfo();
    a.RightButtonCreateInfo.OnClickAction = [] {};
    a.Title = "changed";
    PopupCreateInfo b = PopupManager::GetUnderpaidInfo();
    EXPECT_FALSE(b.RightButtonCreateInfo.OnClickAction);
    EXPECT_EQ(b.Title, "Try Again");
}

TEST_F(StandardMessagesTest, CongratulationPictureIsTheManagersSprite) {
    // Set before the builder runs, because the description takes the sprite's name at that moment.
    manager.congratulationsSprite = "achievement_1";
    EXPECT_EQ(PopupManager::GetPerfectPaymentInfo().Content.at(0).Image, "achievement_1");
}

// Follows one message all the way: two texts, one picture, the button's label, and the backdrop
// that a blocking popup switches on.
TEST_F(StandardMessagesTest, StandardMessageShowsInTheLargeContainer) {
    PopupManager::ShowPopup(PopupManager::GetOverpaidInfo(12.5f));
    EXPECT_EQ(Title(large), "Congratulations!");
    EXPECT_EQ(VisibleTexts(large),
              (std::vector<std::string>{"You paid enough money!", "You change is: 12.5€"}));
    EXPECT_EQ(VisibleImages(large), 1);
    EXPECT_EQ(large.rightButtonText->text, "Continue");
    EXPECT_TRUE(Backdrop().ActiveSelf());
}

}  // namespace
}  // namespace PopupTest
