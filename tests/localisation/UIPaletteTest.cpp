/*
 * Checks that a palette read from JSON becomes typed button and text elements that can be found by
 * tag, and that input which does not fit raises a read error. Elements keep their order in the
 * file, which decides between two with the same tag.
 */
#include "localisation/UIPalette.h"

#include <gtest/gtest.h>

namespace {

using namespace Corvex::Settings;
namespace Json = Engine::Json;

TEST(UIPalette, ReadsButtonAndTextElementsAndFindsThemByExactTag) {
    const UIPalette palette = UIPalette::FromJson(Json::Parse(R"({"m_PaletteElements": [
        {"Kind": "Button", "Tag": "Primary", "TargetGraphic": 1, "Graphic": "button_round",
         "ImageType": 1, "ImageColor": {"r": 0.2, "g": 0.4, "b": 0.6, "a": 1.0},
         "ColorBlock": {"pressedColor": {"r": 0.5, "g": 0.5, "b": 0.5, "a": 1.0},
                        "fadeDuration": 0.25}},
        {"Kind": "Text", "Tag": "Title", "TextFont": "DejaVu Sans", "TextStyle": 1,
         "TextAlignment": 4, "TextSize": 32},
        {"Kind": "Text", "Tag": "Primary"}
    ]})"));
    ASSERT_EQ(palette.m_PaletteElements.size(), 3u);

    // A text element further down is also tagged "Primary". If the look-up returned that one, the
    // cast would give null.
    const auto* button = dynamic_cast<const UIPaletteButton*>(palette.GetPaletteElement("Primary"));
    ASSERT_NE(button, nullptr);  // the first element of that tag
    // Enums are stored as numbers: here 1 reads as Text, and the image type 1 below as Sliced.
    EXPECT_EQ(button->TargetGraphic, TargetGraphic::Text);
    EXPECT_EQ(button->Graphic, "button_round");
    EXPECT_EQ(button->ImageType, Engine::UI::ImageType::Sliced);
    EXPECT_EQ(button->ImageColor, Engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(button->ColorBlock.pressedColor, Engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(button->ColorBlock.fadeDuration, 0.25f);
    // The file names only two fields of the block, so the others keep their defaults.
    EXPECT_EQ(button->ColorBlock.normalColor, Engine::UI::ColorBlock{}.normalColor);

    const auto* title = dynamic_cast<const UIPaletteText*>(palette.GetPaletteElement("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->TextStyle, Engine::UI::FontStyle::Bold);
    EXPECT_EQ(title->TextAlignment, Engine::UI::TextAnchor::MiddleCenter);
    EXPECT_EQ(title->TextSize, 32);

    EXPECT_EQ(palette.GetPaletteElement("title"), nullptr);  // exact tags only
    EXPECT_EQ(palette.GetPaletteElement("Missing"), nullptr);
    EXPECT_EQ(UIPalette{}.GetPaletteElement("Primary"), nullptr);
}

TEST(UIPalette, RefusesElementsItCannotRead) {
    // In turn: an unknown kind, an enum number out of range, text for a number, an object instead
    // of the list, and a list at the top.
    for (const char* text : {R"({"m_PaletteElements": [{"Kind": "Slider"}]})",
                             R"({"m_PaletteElements": [{"Kind": "Button", "ImageType": 9}]})",
                             R"({"m_PaletteElements": [{"Kind": "Text", "TextSize": "big"}]})",
                             R"({"m_PaletteElements": {}})", R"([])"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(UIPalette::FromJson(Json::Parse(text)), Json::ReadError);
    }
}

}  // namespace
