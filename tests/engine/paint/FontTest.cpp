/*
 * Checks font look-up, face lifetime, text measuring and drawing against the real fonts of the
 * machine, so a DejaVu Sans with regular and bold faces must be installed. A family name is first
 * resolved to a file, a face is opened from it at a given size, and the face then measures text or
 * renders it to an RGBA image whose pixels are examined. Log captures check which failures are
 * reported. Look-up state and the SDL_ttf initialisation belong to the process, so some
 * expectations depend on what other tests leave behind.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/paint/Font.h"
#include "engine/paint/Painter.h"

namespace {

using namespace Engine;

// Starts at byte 3 and steps by 4 to read only the alpha of each pixel. Faint antialiased edges,
// at 128 or below, do not count as ink.
int InkPixels(const RgbaImage& image) {
    int n = 0;
    for (size_t i = 3; i < image.Pixels().size(); i += 4) {
        n += image.Pixels()[i] > 128 ? 1 : 0;
    }
    return n;
}

TEST(FontTest, FindsRegularAndBoldDejaVuSans) {
    const auto regular = FindFontFile(DEFAULT_FONT_FAMILY, false);
    const auto bold = FindFontFile("dejavu sans", true);  // the family matches without case
    ASSERT_TRUE(regular.has_value());
    ASSERT_TRUE(bold.has_value());
    EXPECT_NE(*regular, *bold);
}

// The slanted faces are the font's own, never an upright face standing in for one; a family
// without them answers nothing and logs nothing (the text layer slants the upright face).
TEST(FontTest, SlantedFacesAreTheFontsOwnOrNone) {
    LogCapture log;
    for (bool bold : {false, true}) {
        const auto slanted = FindSlantedFontFile(DEFAULT_FONT_FAMILY, bold);
        if (slanted) {  // with fonts-dejavu-extra installed
            EXPECT_NE(*slanted, *FindFontFile(DEFAULT_FONT_FAMILY, bold));
            EXPECT_NE(slanted->filename().string().find("Oblique"), std::string::npos);
        }
    }
    // Unlike FindFontFile, this look-up treats a missing family as an ordinary answer, so the
    // error count stays at zero.
    EXPECT_FALSE(FindSlantedFontFile("No Such Family Xq", false).has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(FontTest, MissingFamilyIsAnErrorNotAFallback) {
    LogCapture log;
    EXPECT_FALSE(FindFontFile("No Such Family Xq", false).has_value());
    // The answer is kept, and so is the error each time it is given.
    EXPECT_FALSE(FindFontFile("No Such Family Xq", false).has_value());
    // Two look-ups, two errors: remembering the failed answer must not silence the second report.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(Font::Open("No Such Family Xq", true, 20), nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Font not found: No Such Family Xq"));
    EXPECT_EQ(Font::OpenFile("/nonexistent/font.ttf", 20), nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "/nonexistent/font.ttf"));
    // TTF_WasInit counts initialisations not yet matched by a quit, so one left open by an earlier
    // test in this process would also fail this.
    EXPECT_EQ(TTF_WasInit(), 0);  // a failed open leaves the library as it found it
}

TEST(FontTest, FontconfigStartsOnceForEveryLookUpFromEveryThread) {
    StartFontLookup();
    StartFontLookup();  // a second start does nothing
    const auto regular = FindFontFile(DEFAULT_FONT_FAMILY, false);
    const auto bold = FindFontFile(DEFAULT_FONT_FAMILY, true);
    ASSERT_TRUE(regular.has_value());
    ASSERT_TRUE(bold.has_value());
    {
        LogCapture quiet;
        // A failed look-up sits between the others so that the load count at the end covers that
        // path too.
        EXPECT_FALSE(FindFontFile("Another Missing Family Zq", true).has_value());
    }
    std::vector<std::thread> threads;
    // Sized before any thread starts, so the elements never move. Each thread writes only its own
    // slot, which needs no lock, and the slots are read after every thread is joined.
    std::vector<std::optional<std::filesystem::path>> seen(16);
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = FindFontFile("DEJAVU SANS", i % 2 == 1); });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], i % 2 == 1 ? bold : regular) << i;
    }
    // Still one load after two starts, the look-ups above and sixteen threads; loading once per
    // thread or per miss would raise it.
    EXPECT_EQ(FontConfigLoads(), 1);
}

TEST(FontTest, FacesOfOneFileOutliveEachOther) {
    // Every face reads the one mapping of the file; closing a face leaves the others whole.
    const auto file = FindFontFile(DEFAULT_FONT_FAMILY, false);
    ASSERT_TRUE(file.has_value());
    // Stays open while the loop opens and drops other faces, one of them at this same size.
    auto big = Font::OpenFile(*file, 40);
    ASSERT_NE(big, nullptr);
    const RgbaImage before = big->Render("12,50 €", PaintColor{1, 1, 1, 1});
    for (int size : {12, 20, 40}) {
        auto other = Font::OpenFile(*file, size);
        ASSERT_NE(other, nullptr) << size;
        EXPECT_GT(other->Measure("€").width, 0) << size;
    }
    const RgbaImage after = big->Render("12,50 €", PaintColor{1, 1, 1, 1});
    // Without this check, two empty images would compare as equal and the test would prove
    // nothing.
    EXPECT_FALSE(before.Empty());
    EXPECT_EQ(after.Pixels(), before.Pixels());
}

TEST(FontTest, MeasuresAndRendersMoneyText) {
    auto font = Font::Open(DEFAULT_FONT_FAMILY, true, 40);
    ASSERT_NE(font, nullptr);
    EXPECT_GT(font->Measure("500").width, font->Measure("5").width);
    EXPECT_EQ(font->Measure("").width, 0);
    EXPECT_GT(font->CapHeight(), 20);
    EXPECT_LT(font->CapHeight(), font->Ascent());
    // The euro and cent signs are real glyphs of this font.
    EXPECT_TRUE(font->HasGlyph(U'€'));
    EXPECT_TRUE(font->HasGlyph(U'¢'));
    for (const char* text : {"€", "¢", "12,50 €"}) {
        const RgbaImage image = font->Render(text, PaintColor{1, 0, 0, 1});
        ASSERT_FALSE(image.Empty()) << text;
        EXPECT_GT(InkPixels(image), 30) << text;
    }
    const RgbaImage red = font->Render("8", PaintColor{1, 0, 0, 1});
    // Colour is not premultiplied by alpha: a red edge pixel with alpha 10 still has 255 in its
    // red byte, and only alpha carries the antialiasing. Fully transparent pixels are skipped, as
    // their colour is never seen.
    for (size_t i = 0; i < red.Pixels().size(); i += 4) {
        if (red.Pixels()[i + 3] > 0) {
            ASSERT_EQ(red.Pixels()[i], 255);
            ASSERT_EQ(red.Pixels()[i + 1], 0);
        }
    }
    EXPECT_TRUE(font->Render("", PaintColor{}).Empty());
}

TEST(FontTest, CentredTextIsCentredOnTheAnchor) {
    auto font = Font::Open(DEFAULT_FONT_FAMILY, false, 32);
    ASSERT_NE(font, nullptr);
    RgbaImage image(200, 100);
    Painter(image).DrawText(*font, "HH", {100, 50}, PaintColor{1, 1, 1, 1}, TextAlign::Centre,
                            TextBaseline::Middle);
    // The bounds start inside out, so the first inked pixel sets all four. If nothing is drawn,
    // maxX stays at -1 and the assertion after the scan stops the test.
    int minX = 200, maxX = -1, minY = 100, maxY = -1;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (image.At(x, y).a > 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    ASSERT_GE(maxX, 0);
    // "HH" is symmetrical and has no descenders, so the middle of its ink should match the anchor.
    // The 3 pixels allow for side bearings and rounding: ink from 78 to 121 has its middle at 99.5
    // and passes.
    EXPECT_NEAR((minX + maxX) / 2.0, 100.0, 3.0);
    EXPECT_NEAR((minY + maxY) / 2.0, 50.0, 3.0);
}

}  // namespace
