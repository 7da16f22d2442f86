// A text too long for its box even at its smallest size shows in the game's log: one warning
// naming the label, the language and the text, once for each label and text however often
// the label is fitted again. Sizes come from the toolkit's estimate (0.55 em a character).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/World.h"
#include "engine/ui/BestFit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localisation/LocalisationManager.h"
#include "scenes/TextFit.h"

namespace {

using namespace Engine;
using namespace Engine::UI;
using Corvex::Localisation::LocalisationManager;

class TextOverflowReport : public ::testing::Test {
protected:
    TextOverflowReport() {
        LocalisationManager::ResetForTests();
        LocalisationManager::SetCurrectLanguageCulture("mt");
        Launch::ReportTextOverflows();
    }
    ~TextOverflowReport() override {
        BestFit::SetOverflowHandler(nullptr);
        World::Reset();
        LocalisationManager::ResetForTests();
    }

    Text& Label(const std::string& name, const std::string& text, float width) {
        RectTransform& rect = CreateUIObject(name, &canvas.gameObject());
        rect.SetSizeDelta({width, 60.0f});
        Text& label = rect.gameObject().AddComponent<Text>();
        label.text = text;
        label.fontSize = 40;
        label.wrap = false;
        rect.gameObject().AddComponent<BestFit>();
        return label;
    }

    std::vector<std::string> Warnings() const {
        std::vector<std::string> out;
        for (const LogLine& line : log.Lines())
            if (line.level == LogLevel::Warning)
                out.push_back(line.text);
        return out;
    }

    LogCapture log;
    HeadlessDriver driver;
    Canvas& canvas = CreateUIObject("Menu").gameObject().AddComponent<Canvas>();
};

TEST_F(TextOverflowReport, OneWarningForEachLabelAndTextThatDoesNotFit) {
    Label("Fits", "Ħallas", 400.0f);
    Label("Shrinks", "Ħallas issa", 220.0f);  // 242 wide at 40, fits at 36
    Text& tooLong = Label("Title", "Ħallas il-kont tad-dawl", 200.0f);
    driver.AdvanceFrames(3);
    const std::string first =
        "Text does not fit: Menu/Title in mt: \"Ħallas il-kont tad-dawl\" needs 304x29 in 200x60";
    EXPECT_EQ(Warnings(), std::vector<std::string>{first});

    // Fitted again in a new box, still too long: the same label and text are not told twice.
    tooLong.rectTransform().SetSizeDelta({180.0f, 60.0f});
    driver.AdvanceFrames(2);
    EXPECT_EQ(Warnings().size(), 1u);

    // A new text on the label is a new fault; its old text coming back is not.
    tooLong.text = "Ħallas il-kont tal-ilma";
    driver.AdvanceFrames(2);
    tooLong.text = "Ħallas il-kont tad-dawl";
    driver.AdvanceFrames(2);
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[1],
              "Text does not fit: Menu/Title in mt: \"Ħallas il-kont tal-ilma\" needs 304x29 in "
              "180x60");
}

}  // namespace
