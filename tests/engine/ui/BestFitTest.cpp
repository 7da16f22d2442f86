// A label with a BestFit keeps its size while its text fits and takes the largest smaller size
// that fits when it does not, down to its floor; it looks again when the text changes. Sizes
// here come from the toolkit's estimate: 0.55 em a character, 1.2 em a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/BestFit.h"
#include "engine/ui/Text.h"

namespace UiTest {
namespace {

class BestFitTest : public UiFixture {
protected:
    Text& Label(const std::string& text, Vector2 box, bool wrap) {
        RectTransform& rect = CreateUIObject("Label", &canvas.gameObject());
        rect.SetSizeDelta(box);
        Text& label = rect.gameObject().AddComponent<Text>();
        label.text = text;
        label.fontSize = 40;
        label.wrap = wrap;
        rect.gameObject().AddComponent<BestFit>();
        driver.AdvanceFrame();
        return label;
    }
};

struct FitCase {
    const char* text;
    float width;
    bool wrap;
    int expected;
};

class BestFitCases : public BestFitTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(BestFitCases, TakesTheLargestSizeThatFits) {
    const FitCase& c = GetParam();
    const Text& label = Label(c.text, {c.width, 60.0f}, c.wrap);
    EXPECT_EQ(label.fontSize, c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BestFitCases,
    ::testing::Values(FitCase{"Pay", 200.0f, false, 40},       // 66 wide: fits as authored
                      FitCase{"Bezahlen", 160.0f, false, 36},  // 176 at 40; 158.4 at 36
                      FitCase{"Überspringen und weiter", 100.0f, false,
                              24},                                 // never fits: the floor, 60 %
                      FitCase{"Jätä väliin", 400.0f, true, 40}));  // wrapping, one line is enough

TEST_F(BestFitTest, FitsAgainWhenTheTextChanges) {
    Text& label = Label("Bezahlen", {160.0f, 60.0f}, false);
    ASSERT_EQ(label.fontSize, 36);
    label.text = "Pay";
    driver.AdvanceFrame();
    EXPECT_EQ(label.fontSize, 40);
    label.text = "Bezahlen";
    driver.AdvanceFrame();
    EXPECT_EQ(label.fontSize, 36);
}

TEST_F(BestFitTest, TextFitsBoxAllowsAQuarterOfTheFontBelowTheBox) {
    Text& label = Label("Pay", {200.0f, 40.0f}, false);  // a line is 48 high at 40
    EXPECT_TRUE(TextFitsBox(label, Rect(0, 0, 200, 40)));
    EXPECT_FALSE(TextFitsBox(label, Rect(0, 0, 200, 30)));
    EXPECT_FALSE(TextFitsBox(label, Rect(0, 0, 60, 40)));
}

// The handler hears of a text that even the floor size cannot fit, not of one a smaller size
// saved, and hears again only when a new fit ends the same way.
TEST_F(BestFitTest, TellsTheOverflowHandlerWhatTheFloorCannotFit) {
    std::vector<std::string> told;
    BestFit::SetOverflowHandler([&told](const Text& label, const Rect& box) {
        told.push_back(label.text + " in " + std::to_string(int(box.width)));
    });
    Label("Bezahlen", {160.0f, 60.0f}, false);
    Text& tooLong = Label("Überspringen und weiter", {100.0f, 60.0f}, false);
    driver.AdvanceFrames(3);
    EXPECT_EQ(told, (std::vector<std::string>{"Überspringen und weiter in 100"}));
    tooLong.rectTransform().SetSizeDelta({120.0f, 60.0f});
    driver.AdvanceFrame();
    EXPECT_EQ(told.size(), 2u);
    EXPECT_EQ(told.back(), "Überspringen und weiter in 120");
    BestFit::SetOverflowHandler(nullptr);
}

// A row of names shows one size: the one at which the longest fits, and all grow back
// together once the long one is gone.
TEST_F(BestFitTest, AGroupShowsTheSmallestSizeOfItsMembers) {
    Text& shortName = Label("Pay", {160.0f, 60.0f}, false);
    Text& longName = Label("Bezahlen", {160.0f, 60.0f}, false);
    SceneObject& row = CreateObject("Row");
    auto& group = row.AddComponent<BestFitGroup>();
    for (Text* label : {&shortName, &longName})
        group.Add(*label->GetComponent<BestFit>());
    driver.AdvanceFrames(2);
    EXPECT_EQ(longName.fontSize, 36);
    EXPECT_EQ(shortName.fontSize, 36);
    longName.text = "Zahl";
    driver.AdvanceFrames(2);
    EXPECT_EQ(longName.fontSize, 40);
    EXPECT_EQ(shortName.fontSize, 40);
}

}  // namespace
}  // namespace UiTest
