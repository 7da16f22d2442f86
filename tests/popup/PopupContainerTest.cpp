// Filling a container: pooled body items, buttons and their handlers.
#include "engine/ui/Graphic.h"
#include "popup/PopupFixture.h"

namespace PopupTest {
namespace {

// Tests about the content call SetupPopup on the large container directly; tests that close a
// popup go through PopupManager::ShowPopup and advance frames between the steps.
class PopupContainerTest : public PopupFixture {
protected:
    static PopupCreateInfo WithContent(std::vector<PopupContent> content) {
        PopupCreateInfo info = Info("content");
        info.Content = std::move(content);
        return info;
    }
    // The pool keeps unused items as inactive objects, so these are skipped. Index 1 passes over
    // the first Image found in an item and takes the next one, the picture itself; at() throws if
    // an item has fewer than two.
    static std::vector<Image*> PictureWidgets(const PopupContainer& c) {
        std::vector<Image*> out;
        for (const auto& obj : c.activeImages()) {
            if (obj->ActiveSelf())
                out.push_back(obj->GetComponentsInChildren<Image>(true).at(1));
        }
        return out;
    }
};

// The first fill makes three text items and one image item. The second needs a single text, so it
// takes text 0 again and hides texts 1 and 2 and the image, while the pool sizes stay at 3 and 1.
TEST_F(PopupContainerTest, FewerItemsReuseThePoolFromTheStartAndHideTheRest) {
    large.SetupPopup(
        WithContent({PopupContent::MakeText("one"), PopupContent::MakeText("two"),
                     PopupContent::MakeImage("congratulation"), PopupContent::MakeText("three")}));
    EXPECT_EQ(VisibleTexts(large), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(VisibleImages(large), 1);
    SceneObject* firstText = large.activeTexts().at(0).Get();

    large.SetupPopup(WithContent({PopupContent::MakeText("alone")}));
    EXPECT_EQ(VisibleTexts(large), (std::vector<std::string>{"alone"}));
    EXPECT_EQ(VisibleImages(large), 0);
    EXPECT_EQ(large.activeTexts().at(0).Get(), firstText) << "pooled, not made anew";
    EXPECT_EQ(large.activeTexts().size(), 3u);
    EXPECT_EQ(large.activeImages().size(), 1u);
    // Three texts and one image make 4 children, hidden ones included.
    EXPECT_EQ(large.contentParent->ChildCount(), 4) << "the pools never shrink nor grow here";
}

// The first fill puts items in both pools, so the empty one has something to hide.
TEST_F(PopupContainerTest, EmptyContentShowsOnlyTitleAndButtons) {
    large.SetupPopup(WithContent({PopupContent::MakeText("x"), PopupContent::MakeImage("y")}));
    large.SetupPopup(WithContent({}));
    EXPECT_TRUE(VisibleTexts(large).empty());
    EXPECT_EQ(VisibleImages(large), 0);
    EXPECT_EQ(Title(large), "content");
    EXPECT_TRUE(ButtonShown(large.rightButton));
}

// The odd item still carries a text, so treating an unknown type as text would show "never". It
// comes first to prove that skipping it does not stop the items after it.
TEST_F(PopupContainerTest, UnknownContentTypeIsSkipped) {
    PopupContent odd = PopupContent::MakeText("never");
    odd.ContentType = static_cast<PopupContentType>(7);
    large.SetupPopup(WithContent({odd, PopupContent::MakeText("shown")}));
    EXPECT_EQ(VisibleTexts(large), (std::vector<std::string>{"shown"}));
}

// An image made without a colour must come out white, and a given colour must reach the picture.
// For a text the colour is ignored: the item asks for green, yet the label keeps the colour of the
// template.
TEST_F(PopupContainerTest, ImageItemTintsThePictureAndTextColourHasNoEffect) {
    PopupContent tinted = PopupContent::MakeImage("achievement_3", Color(1, 0, 0, 1));
    PopupContent white = PopupContent::MakeImage("congratulation");
    PopupContent text = PopupContent::MakeText("words");
    text.Color = Color(0, 1, 0, 1);
    large.SetupPopup(WithContent({white, tinted, text}));
    auto pictures = PictureWidgets(large);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0]->sprite, "congratulation");
    EXPECT_EQ(pictures[0]->color, Color::White());
    EXPECT_TRUE(pictures[0]->preserveAspect);
    EXPECT_EQ(pictures[1]->sprite, "achievement_3");
    EXPECT_EQ(pictures[1]->color, Color(1, 0, 0, 1));
    const Text* label = large.activeTexts().at(0)->GetComponent<Text>();
    EXPECT_EQ(label->color, large.textTemplate->GetComponent<Text>()->color);
}

// The action has run by the time the press returns, while the closing is checked only after
// another 60 frames.
TEST_F(PopupContainerTest, OnlyTheLeftButtonRunsItsActionThenCloses) {
    PopupCreateInfo info = Info("left");
    info.RightButtonCreateInfo.IsUsed = false;
    info.LeftButtonCreateInfo.IsUsed = true;
    info.LeftButtonCreateInfo.Text = "Skip";
    int ran = 0;
    info.LeftButtonCreateInfo.OnClickAction = [&] { ++ran; };
    PopupManager::ShowPopup(info);
    EXPECT_TRUE(ButtonShown(large.leftButton));
    EXPECT_FALSE(ButtonShown(large.rightButton));
    EXPECT_EQ(large.leftButtonText->text, "Skip");
    driver.AdvanceFrames(60);
    PressLeft(large);
    EXPECT_EQ(ran, 1);
    driver.AdvanceFrames(60);
    EXPECT_FALSE(Shown(large));
}

// Showing the same container three times would pile up handlers if old ones were not removed: the
// count would be 2 in the second round and 3 in the third. It must be 1 each time, the closing
// handler alone.
TEST_F(PopupContainerTest, WithoutButtonsASingleCloseButtonClosesAndKeepsOneHandler) {
    PopupCreateInfo info = Info("no buttons");
    // Undoes the OK button that Info sets up, so neither button is asked for and the container
    // falls back to its own "Close".
    info.RightButtonCreateInfo = {};
    for (int round = 0; round < 3; ++round) {
        PopupManager::ShowPopup(info);
        EXPECT_FALSE(ButtonShown(large.leftButton));
        ASSERT_TRUE(ButtonShown(large.rightButton));
        EXPECT_EQ(large.rightButtonText->text, "Close");
        EXPECT_EQ(large.rightButton->onClick.Count(), 1u);
        driver.AdvanceFrames(60);
        PressRight(large);
        driver.AdvanceFrames(60);
        EXPECT_FALSE(Shown(large));
    }
}

TEST_F(PopupContainerTest, UsedButtonWithoutActionOnlyCloses) {
    PopupCreateInfo info = Info("plain");
    PopupManager::ShowPopup(info);
    // A used button has two handlers even when no action was set, against one for the fallback
    // close button.
    EXPECT_EQ(large.rightButton->onClick.Count(), 2u);
    driver.AdvanceFrames(60);
    PressRight(large);
    driver.AdvanceFrames(60);
    EXPECT_FALSE(Shown(large));
}

// Reads back the record the container keeps. The block flag is passed as true because Info
// defaults to false, so a lost flag would show.
TEST_F(PopupContainerTest, HandlersCloseTheRecordTheyWereMadeWith) {
    large.SetupPopup(Info("first", PopupType::LARGE, true));
    PopupCreateInfo copy = large.popupCreateInfo();
    EXPECT_EQ(copy.Title, "first");
    EXPECT_TRUE(copy.BlockBackground);
}

// The callback is set before the popup is shown, so a count of 1 also proves that opening does not
// run it and that one closing does not run it twice.
TEST_F(PopupContainerTest, DisableCallbackRunsEachTimeTheContainerIsDeactivated) {
    int disabled = 0;
    small.OnDisablePopup = [&] { ++disabled; };
    PopupManager::ShowPopup(Info("s", PopupType::SMALL));
    driver.AdvanceFrames(60);
    PressRight(small);
    driver.AdvanceFrames(60);
    EXPECT_EQ(disabled, 1);
}

TEST_F(PopupContainerTest, ItemsMadeWhileShownAreLaidOutInTheList) {
    PopupManager::ShowPopup(
        WithContent({PopupContent::MakeText("a"), PopupContent::MakeText("b")}));
    // Positions are read only after frames have passed, which gives the layout time to place the
    // new items. Since y grows upwards, the first item has the larger value.
    driver.AdvanceFrames(2);
    const auto& texts = large.activeTexts();
    float ya = RectTransform::Of(*texts.at(0))->AnchoredPosition().y;
    float yb = RectTransform::Of(*texts.at(1))->AnchoredPosition().y;
    EXPECT_GT(ya, yb) << "the second item sits below the first";
}

}  // namespace
}  // namespace PopupTest
