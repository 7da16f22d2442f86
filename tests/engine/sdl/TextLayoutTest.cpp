// Labels broken into styled runs and lines, and drawn with the game's font.
#include "engine/sdl/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Engine;

struct RunCase {
    const char* text;
    std::vector<std::string> runs;  // the run texts, in order
};

class RichTextRuns : public testing::TestWithParam<RunCase> {};

// The final 20 is the label's size, against which size tags are measured; the run texts do not
// depend on it.
TEST_P(RichTextRuns, SplitAtTheTagsItKnows) {
    const auto runs = ParseRichText(GetParam().text, true, {}, 20);
    std::vector<std::string> texts;
    for (const auto& r : runs) texts.push_back(r.text);
    EXPECT_EQ(texts, GetParam().runs) << GetParam().text;
}

// Unknown tags and tags with a bad value stay as text, but a known closing tag is removed even
// with nothing open, and still splits the run. That is why the bad colour case keeps its opening
// tag and loses its closing one. Empty text gives no runs, not one empty run.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextRuns,
    testing::Values(RunCase{"plain", {"plain"}},
                    RunCase{"a <b>bold</b> word", {"a ", "bold", " word"}},
                    RunCase{"1 < 2 and 3 > 2", {"1 < 2 and 3 > 2"}},
                    RunCase{"<unknown>kept</unknown>", {"<unknown>kept</unknown>"}},
                    RunCase{"<color=#ff0000>red</color>!", {"red", "!"}},
                    RunCase{"<color=nonsense>x</color>", {"<color=nonsense>x"}},
                    RunCase{"<size=40>big</size><size=50%>small</size>", {"big", "small"}},
                    RunCase{"stray </b> close", {"stray ", " close"}},
                    RunCase{"<quad name=x>icon", {"icon"}}, RunCase{"", {}}));

TEST(RichText, StylesNestAndUnwind) {
    const auto runs = ParseRichText("<b>b<color=#00ff0080>bc</color>b</b>n", true, {}, 20);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(runs[0].style.bold);
    // No colour in the style means that no colour tag is open around the run, which differs from a
    // run coloured explicitly.
    EXPECT_FALSE(runs[0].style.color.has_value());
    EXPECT_TRUE(runs[1].style.bold);
    ASSERT_TRUE(runs[1].style.color.has_value());
    EXPECT_FLOAT_EQ(runs[1].style.color->g, 1.0f);
    // The last two hex digits are alpha: 80 is 128 of 255.
    EXPECT_NEAR(runs[1].style.color->a, 128.0f / 255.0f, 1e-6);
    EXPECT_TRUE(runs[2].style.bold);
    EXPECT_FALSE(runs[2].style.color.has_value());
    // After the last closing tag the style is back to the label's own.
    EXPECT_FALSE(runs[3].style.bold);
}

TEST(RichText, SizesAreRelativeToTheLabel) {
    const auto runs = ParseRichText("<size=30>a<size=50%>b</size></size>", true, {}, 20);
    ASSERT_EQ(runs.size(), 2u);
    // 30 on a label of size 20 gives a scale of 1.5. The nested 50% halves the enclosing size, not
    // the label's: 1.5 * 0.5 = 0.75.
    EXPECT_FLOAT_EQ(runs[0].style.sizeScale, 1.5f);
    EXPECT_FLOAT_EQ(runs[1].style.sizeScale, 0.75f);
}

TEST(RichText, OffMeansTagsAreText) {
    const auto runs = ParseRichText("<b>x</b>", false, {}, 20);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "<b>x</b>");
}

class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the tests below can rely on
        // the regular font being there.
        if (!fonts.Available(false))
            GTEST_SKIP() << "DejaVu Sans is not installed (Debian package fonts-dejavu-core)";
    }
    // A wrap width of 0 means no wrapping, so only newlines break lines. The 20 given to the
    // parser must equal pixelSize, because run sizes are stored as scales of it.
    LaidOutText Lay(const std::string& text, float wrap = 0.0f,
                    HorizontalAlign align = HorizontalAlign::Left, float spacing = 1.0f) {
        TextLayoutRequest r;
        r.runs = ParseRichText(text, true, {}, 20);
        r.pixelSize = 20;
        r.wrapWidth = wrap;
        r.align = align;
        r.lineSpacing = spacing;
        return LayoutText(fonts, r);
    }
    // A line with several styled runs has several pieces on one baseline, so distinct baselines
    // are counted, not pieces. A line without pieces would not be counted.
    static int Lines(const LaidOutText& t) {
        std::vector<int> baselines;
        for (const auto& p : t.pieces)
            if (std::find(baselines.begin(), baselines.end(), p.baseline) == baselines.end())
                baselines.push_back(p.baseline);
        return int(baselines.size());
    }
    FontLibrary fonts;
};

TEST_F(Layout, EveryLibraryFindsItsFontsWithoutStartingFontconfigAgain) {
    // Each renderer and picture library opens the font files anew; finding them is done once.
    for (int i = 0; i < 3; ++i) {
        FontLibrary another;
        EXPECT_TRUE(another.Available(false));
        EXPECT_TRUE(another.Available(true));
        EXPECT_GT(another.Measure(true, 18, "12,50 €"), another.Measure(true, 18, "1"));
    }
    // The count covers all libraries together, the fixture's and the three made above, so a search
    // repeated by one of them would raise it.
    EXPECT_EQ(FontConfigLoads(), 1);
}

TEST_F(Layout, AFacePerSizeUpToTheLimitAndMeasuresStayTheSame) {
    FontLibrary sized;
    // A label all in bold opens a bold face of its size and no regular one.
    TextLayoutRequest bold;
    bold.runs = ParseRichText("<b>12,50 €</b>", true, {}, 30);
    bold.pixelSize = 30;
    EXPECT_GT(LayoutText(sized, bold).width, 0);
    // Opening a regular face as well, for instance just for the line metrics, would make this 2.
    EXPECT_EQ(sized.OpenFaces(), 1u);
    // Sizes that come back find their face; more sizes than the limit close the oldest ones,
    // and whatever face a size gets, it measures as a library of its own would.
    const std::string text = "Kontostand: 1.234,56 €";
    // The second round returns to sizes whose faces were closed in the first, so it checks that
    // reopening a face gives the same measures.
    for (int round = 0; round < 2; ++round) {
        // This covers MAX_FACES + 4 sizes, enough to force faces out. Even sizes are measured in
        // bold while the metrics are regular, so both kinds compete for the same limit.
        for (int px = 10; px < 10 + int(FontLibrary::MAX_FACES) + 4; ++px) {
            // Made anew for each size, so this library never gets near the limit and serves as the
            // reference.
            FontLibrary fresh;
            EXPECT_EQ(sized.Measure(px % 2 == 0, px, text), fresh.Measure(px % 2 == 0, px, text))
                << px;
            EXPECT_EQ(sized.GetMetrics(false, px).lineHeight,
                      fresh.GetMetrics(false, px).lineHeight)
                << px;
            EXPECT_LE(sized.OpenFaces(), FontLibrary::MAX_FACES);
        }
    }
    EXPECT_EQ(sized.OpenFaces(), FontLibrary::MAX_FACES);
}

TEST_F(Layout, TheEuroAndCentSignsHaveGlyphs) {
    for (const char* sign : {"€", "¢"}) {
        EXPECT_GT(fonts.Measure(false, 20, sign), 5) << sign;
        EXPECT_GT(fonts.Measure(true, 20, sign), 5) << sign;
        const RgbaImage picture = fonts.Render(false, 20, sign, Color::White());
        // Only pixels more than half opaque count, so a blank picture or a faint smear does not
        // pass for a glyph.
        int inked = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) inked += picture.At(x, y).a > 128;
        EXPECT_GT(inked, 15) << sign;
    }
}

TEST_F(Layout, LinesBreakBetweenWordsWithinTheWidth) {
    const std::string text = "Handle euro cash and keep a monthly budget every single day";
    const LaidOutText one = Lay(text);
    EXPECT_EQ(Lines(one), 1);
    // With a third of the full width per line, two lines hold at most two thirds of the text, so
    // at least three are needed.
    const float wrap = float(one.width) / 3.0f;
    const LaidOutText wrapped = Lay(text, wrap);
    EXPECT_GE(Lines(wrapped), 3);
    // Measured widths are whole pixels while the wrap width may be a fraction, hence the half
    // pixel of slack.
    EXPECT_LE(float(wrapped.width), wrap + 0.5f);
    for (const auto& p : wrapped.pieces) {
        EXPECT_LE(float(p.x + p.width), wrap + 0.5f) << p.text;
        // The space at a break must be dropped; kept, it would indent the next line.
        EXPECT_NE(p.text.front(), ' ') << "a wrapped line starts with a space";
    }
    EXPECT_GT(wrapped.height, one.height * 2);
}

TEST_F(Layout, ALongWordOverflowsRatherThanVanishing) {
    // There is no space to break at, so the word stays whole on one line and runs past the 40
    // pixels.
    const LaidOutText t = Lay("Donaudampfschifffahrtsgesellschaft", 40.0f);
    EXPECT_EQ(Lines(t), 1);
    EXPECT_GT(t.width, 40);
}

TEST_F(Layout, NewlinesBreakAndSpacingStretches) {
    const LaidOutText single = Lay("a\nb");
    const LaidOutText spaced = Lay("a\nb", 0.0f, HorizontalAlign::Left, 2.0f);
    EXPECT_EQ(Lines(single), 2);
    EXPECT_GT(spaced.height, single.height);
}

TEST_F(Layout, AlignmentPlacesShortLines) {
    const LaidOutText left = Lay("a long first line\nx");
    const LaidOutText centre = Lay("a long first line\nx", 0.0f, HorizontalAlign::Center);
    const LaidOutText right = Lay("a long first line\nx", 0.0f, HorizontalAlign::Right);
    // The last piece is the "x" of the short second line. The first line sets the block's width,
    // so only the short one shows the alignment.
    auto xOf = [](const LaidOutText& t) { return t.pieces.back().x; };
    EXPECT_EQ(xOf(left), 0);
    // Halving an odd number of spare pixels may round either way, hence the tolerance of 1.
    EXPECT_NEAR(xOf(centre), (centre.width - centre.pieces.back().width) / 2, 1);
    EXPECT_EQ(xOf(right), right.width - right.pieces.back().width);
}

TEST_F(Layout, TheDrawnPictureHasTheMeasuredSize) {
    const LaidOutText t = Lay("Total: <b>20.00 €</b>");
    const RgbaImage picture = RenderText(fonts, t);
    EXPECT_EQ(picture.Height(), t.height);
    EXPECT_GE(picture.Width(), t.width);
    // The picture may be up to two pixels wider than the measured text, but never narrower, which
    // would cut off ink.
    EXPECT_LE(picture.Width(), t.width + 2);
}

TEST_F(Layout, ColouredRunsAreDrawnInTheirColour) {
    TextLayoutRequest r;
    r.runs = ParseRichText("<color=#ff0000>RRRR</color>", true, {}, 30);
    r.pixelSize = 30;
    // The label itself is black, so red pixels can only come from the colour tag.
    r.color = Color::Black();
    const RgbaImage picture = RenderText(fonts, LayoutText(fonts, r));
    int red = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgba8 p = picture.At(x, y);
            // Strict limits leave out the half-transparent edge pixels and count only solid red
            // ink.
            red += (p.a > 200 && p.r > 200 && p.g < 40) ? 1 : 0;
        }
    EXPECT_GT(red, 50);
}

}  // namespace

// <i> and italic labels lean: the ink of an upright stroke lies further right at its top than
// at its bottom (with the font's oblique face, or the upright one slanted where it has none).
TEST_F(Layout, ItalicTextLeansAndUprightTextDoesNot) {
    // Returns how many pixels further right the ink sits at the top than at the bottom. An upright
    // stroke gives about 0 and one leaning right a positive number; the large size of 60 makes the
    // slant clear.
    auto lean = [&](const std::string& text) {
        TextLayoutRequest r;
        r.runs = ParseRichText(text, true, {}, 60);
        r.pixelSize = 60;
        const RgbaImage p = RenderText(fonts, LayoutText(fonts, r));
        // Mean x of the ink in the top and the bottom quarter of the picture.
        auto meanX = [&](int y0, int y1) {
            double sum = 0, weight = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < p.Width(); ++x) {
                    // Each pixel weighs as much as its alpha, so soft edges shift the mean only
                    // slightly and empty pixels not at all.
                    sum += double(x) * p.At(x, y).a;
                    weight += p.At(x, y).a;
                }
            // A band without ink gives 0 instead of dividing by zero.
            return weight > 0 ? sum / weight : 0.0;
        };
        EXPECT_GT(p.Height(), 0) << text;
        // In a picture 80 pixels high this compares rows 0 to 19 with rows 60 to 79.
        return meanX(0, p.Height() / 4) - meanX(p.Height() * 3 / 4, p.Height());
    };
    EXPECT_NEAR(lean("I"), 0.0, 1.0);
    EXPECT_GT(lean("<i>I</i>"), 4.0);
    // Bold and italic are combined to check that bold does not lose the slant; the last line
    // checks that bold alone adds none.
    EXPECT_GT(lean("<b><i>I</i></b>"), 4.0);
    EXPECT_NEAR(lean("<b>I</b>"), 0.0, 1.0);
}
