/*
 * Checks the sprite library from two sides: its catalogue (known ids, native sizes, caching, the
 * error for an unknown id) and the look of what it draws. Tests of the look go through Sprite and
 * one shared library, then read pixels directly, average colours over a region, or reduce a
 * picture to an alpha mask for comparing outlines. Tests of the cache make a library of their own,
 * as their counts must start from 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "PixelStats.h"
#include "art/SpriteLibrary.h"
#include "engine/core/Log.h"

namespace {

using namespace ArtTest;
using Art::SpriteLibrary;
using Art::SpriteSize;

SpriteLibrary& Library() {
    static SpriteLibrary library;
    return library;
}

const Engine::RgbaImage& Sprite(const std::string& id) {
    const Engine::RgbaImage* image = Library().Get(id);
    EXPECT_NE(image, nullptr) << id;
    static const Engine::RgbaImage empty;
    return image ? *image : empty;
}

const char* const kIcons[] = {"icon_electricity", "icon_water",  "icon_internet",
                              "icon_rent",        "icon_dinner", "icon_food_order",
                              "icon_shopping",    "icon_travel"};
const char* const kBackgrounds[] = {"bg_calendar_wall",
                                    "bg_laptop",
                                    "bg_door",
                                    "bg_menu",
                                    "background_bills",
                                    "background_delivery",
                                    "background_restaurant",
                                    "background_shop",
                                    "background_travel"};

TEST(SpriteLibraryTest, KnowsEveryIdTheGameAsksFor) {
    // Required ids only: the library may offer more, as it does with the goods and the spinner
    // tested below, so the check runs from wanted to ids and not back.
    std::vector<std::string> wanted;
    for (int cents : {50000, 20000, 10000, 5000, 2000, 1000, 500, 200, 100, 50, 20, 10, 5, 2, 1}) {
        wanted.push_back("money_" + std::to_string(cents));
    }
    wanted.insert(wanted.end(), std::begin(kIcons), std::end(kIcons));
    wanted.insert(wanted.end(), std::begin(kBackgrounds), std::end(kBackgrounds));
    for (int n = 0; n < 10; ++n) {
        wanted.push_back("achievement_" + std::to_string(n));
    }
    for (const char* id : {"achievement_locked", "congratulation", "calendar_marker", "pointer",
                           "details_paper", "dropbox_tray"}) {
        wanted.push_back(id);
    }
    const std::set<std::string> ids(SpriteLibrary::Ids().begin(), SpriteLibrary::Ids().end());
    EXPECT_EQ(ids.size(), SpriteLibrary::Ids().size()) << "ids are unique";
    for (const std::string& id : wanted) {
        EXPECT_TRUE(SpriteLibrary::Knows(id)) << id;
        EXPECT_TRUE(ids.count(id)) << id;
    }
}

TEST(SpriteLibraryTest, NativeSizes) {
    const std::pair<const char*, SpriteSize> sizes[] = {
        {"money_2000", {512, 256}},     {"money_200", {256, 256}},  {"icon_water", {256, 256}},
        {"bg_door", {1280, 720}},       {"pointer", {128, 128}},    {"achievement_3", {256, 256}},
        {"congratulation", {512, 512}}, {"no_such_sprite", {0, 0}},
    };
    for (const auto& [id, size] : sizes) {
        // An unknown id is not a failure here: it has the size {0, 0}.
        EXPECT_EQ(SpriteLibrary::NativeSize(id), size) << id;
    }
    EXPECT_EQ(SpriteLibrary::MoneyId(2000), "money_2000");
    EXPECT_EQ(SpriteLibrary::MoneyId(1), "money_1");
    EXPECT_EQ(SpriteLibrary::MoneyId(3), "");
    EXPECT_EQ(SpriteLibrary::MoneyId(0), "");
}

TEST(SpriteLibraryTest, DrawsOnFirstRequestAndKeepsThePicture) {
    SpriteLibrary library;
    EXPECT_EQ(library.CachedCount(), 0u);
    const Engine::RgbaImage* first = library.Get("icon_rent");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), SpriteLibrary::NativeSize("icon_rent").width);
    // Same address, not just the same picture: the second request must come from the cache.
    EXPECT_EQ(library.Get("icon_rent"), first);
    EXPECT_EQ(library.CachedCount(), 1u);
}

TEST(SpriteLibraryTest, UnknownIdIsAnError) {
    SpriteLibrary library;
    // Has to exist before the failing request to catch what it logs.
    Engine::LogCapture log;
    EXPECT_EQ(library.Get("money_3"), nullptr);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, "Unknown sprite id: money_3"));
    EXPECT_EQ(library.CachedCount(), 0u);
}

class IconTest : public testing::TestWithParam<const char*> {};

TEST_P(IconTest, WhiteGlyphOnTransparentGround) {
    const Engine::RgbaImage& icon = Sprite(GetParam());
    int opaque = 0, transparent = 0;
    for (int y = 0; y < icon.Height(); ++y) {
        for (int x = 0; x < icon.Width(); ++x) {
            const Engine::Rgba8 p = icon.At(x, y);
            if (p.a > 0) {
                // Pure white wherever there is glyph, so any tint gives exactly its colour.
                ASSERT_EQ(p.r, 255);
                ASSERT_EQ(p.g, 255);
                ASSERT_EQ(p.b, 255);
            }
            opaque += p.a == 255 ? 1 : 0;
            transparent += p.a == 0 ? 1 : 0;
        }
    }
    const double area = double(icon.Width()) * icon.Height();
    // For a 256 by 256 icon this asks for at least 5243 opaque pixels, and the next line for at
    // least 19661 clear ones. Soft edge pixels count in neither sum.
    EXPECT_GT(opaque / area, 0.08);
    EXPECT_GT(transparent / area, 0.3);
    // The corner coordinates take the icon to be 256 by 256.
    for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}}) {
        EXPECT_EQ(icon.At(x, y).a, 0) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Icons, IconTest, testing::ValuesIn(kIcons),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// Outline of a picture as one flag per pixel. Pixels() holds four bytes a pixel with alpha last,
// so the walk goes 3, 7, 11 and so on; alpha above 128 counts as inside, which settles soft edges
// one way or the other.
std::vector<bool> GlyphMask(const Engine::RgbaImage& image) {
    std::vector<bool> mask;
    for (size_t i = 3; i < image.Pixels().size(); i += 4) {
        mask.push_back(image.Pixels()[i] > 128);
    }
    return mask;
}

TEST(IconArtTest, EveryIconHasItsOwnGlyph) {
    for (size_t a = 0; a < std::size(kIcons); ++a) {
        for (size_t b = a + 1; b < std::size(kIcons); ++b) {
            // Icons are pure white, so only the outline can tell them apart. DifferentShare pairs
            // entries by index, which means the same spot only when both pictures have one size.
            EXPECT_GT(DifferentShare(GlyphMask(Sprite(kIcons[a])), GlyphMask(Sprite(kIcons[b]))),
                      0.1)
                << kIcons[a] << " vs " << kIcons[b];
        }
    }
}

const char* const kGoods[] = {
    "grocery_bread", "grocery_milk",       "grocery_apple",   "grocery_banana", "grocery_cheese",
    "grocery_eggs",  "grocery_coffee",     "grocery_pasta",   "grocery_tomato", "grocery_water",
    "product_book",  "product_headphones", "product_teddy",   "product_tshirt", "product_umbrella",
    "product_mug",   "product_sneakers",   "product_backpack"};

TEST(GoodsArtTest, ColourfulPicturesOnTransparentGroundAllDifferent) {
    std::vector<MeanColor> colours;
    std::vector<std::vector<bool>> masks;
    for (const char* id : kGoods) {
        ASSERT_TRUE(SpriteLibrary::Knows(id)) << id;
        const Engine::RgbaImage& picture = Sprite(id);
        EXPECT_EQ(picture.At(0, 0).a, 0) << id;
        EXPECT_EQ(picture.At(255, 0).a, 0) << id;
        const MeanColor all = MeanInRect(picture, 0, 0, 1, 1);
        // Coverage counts fully opaque pixels only: the lower bound rejects a nearly blank
        // picture, the upper one a filled rectangle.
        EXPECT_GT(all.coverage, 0.06) << id;
        EXPECT_LT(all.coverage, 0.85) << id;
        colours.push_back(all);
        masks.push_back(GlyphMask(picture));
    }
    for (size_t a = 0; a < colours.size(); ++a) {
        for (size_t b = a + 1; b < colours.size(); ++b) {
            // Goods of like colour pass if their outlines differ in more than a tenth of the
            // pixels, and the other way round.
            EXPECT_TRUE(colours[a].DistanceTo(colours[b]) > 0.05 ||
                        DifferentShare(masks[a], masks[b]) > 0.1)
                << kGoods[a] << " vs " << kGoods[b];
        }
    }
}

TEST(BadgeArtTest, BusySpinnerIsWhiteDotsRoundAnEmptyMiddle) {
    const Engine::RgbaImage& spinner = Sprite("busy_spinner");
    // No fully opaque pixel lies within a quarter of the width from the centre; fainter ones would
    // not be noticed.
    EXPECT_EQ(MeanInRing(spinner, 0.0, 0.25).coverage, 0.0);
    int dots = 0;
    for (int i = 0; i < 12; ++i) {
        // Twelve steps of 30 degrees, starting at the top because y grows downwards: i = 3 points
        // right, i = 6 straight down. Each point lies 48.6 pixels from the centre (64, 64).
        const float a = -3.14159265f / 2 + float(i) * 3.14159265f / 6.0f;
        const Engine::Rgba8 p =
            spinner.At(int(64 + 48.6f * std::cos(a)), int(64 + 48.6f * std::sin(a)));
        // Dots may be faint, so alpha above 20 is enough, but their colour must be pure white.
        dots += (p.a > 20 && p.r == 255 && p.g == 255 && p.b == 255) ? 1 : 0;
    }
    EXPECT_EQ(dots, 12);
}

class BackgroundTest : public testing::TestWithParam<const char*> {};

TEST_P(BackgroundTest, FillsTheWholeScreenOpaque) {
    const Engine::RgbaImage& bg = Sprite(GetParam());
    ASSERT_EQ(bg.Width(), 1280);
    ASSERT_EQ(bg.Height(), 720);
    for (size_t i = 3; i < bg.Pixels().size(); i += 4) {
        ASSERT_EQ(bg.Pixels()[i], 255) << "pixel " << i / 4;
    }
    // Not a flat colour: something is drawn on it.
    double sum = 0, sumSq = 0;
    int n = 0;
    for (int y = 0; y < bg.Height(); y += 4) {
        for (int x = 0; x < bg.Width(); x += 4) {
            const double l = Luminance(bg.At(x, y));
            sum += l;
            sumSq += l * l;
            ++n;
        }
    }
    const double mean = sum / n;
    // Standard deviation, as the root of the mean square less the squared mean. A picture half at
    // 0.4 and half at 0.5 has mean 0.45 and deviation 0.05, which passes.
    EXPECT_GT(std::sqrt(sumSq / n - mean * mean), 0.04);
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, BackgroundTest, testing::ValuesIn(kBackgrounds),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST(BadgeArtTest, AchievementMedalsHaveDistinctColoursAndLockedIsGrey) {
    std::vector<MeanColor> medals;
    for (int n = 0; n < 10; ++n) {
        const Engine::RgbaImage& medal = Sprite("achievement_" + std::to_string(n));
        // The same inner region for each medal, so the averages can be compared; pixels are
        // weighted by alpha, so clear ones add no colour.
        medals.push_back(MeanInRect(medal, 0.2, 0.35, 0.8, 0.95));
        EXPECT_EQ(medal.At(0, 255).a, 0);  // transparent around the medal
    }
    for (size_t a = 0; a < medals.size(); ++a) {
        for (size_t b = a + 1; b < medals.size(); ++b) {
            EXPECT_GT(medals[a].DistanceTo(medals[b]), 0.06) << a << " vs " << b;
        }
    }
    EXPECT_LT(MeanInRect(Sprite("achievement_locked"), 0.2, 0.35, 0.8, 0.95).Saturation(), 0.12);
}

TEST(BadgeArtTest, CalendarMarkerIsARedRingWithAnOpenMiddle) {
    const Engine::RgbaImage& marker = Sprite("calendar_marker");
    EXPECT_EQ(MeanInRing(marker, 0.0, 0.25).coverage, 0.0);
    const MeanColor ring = MeanInRing(marker, 0.36, 0.44);
    EXPECT_TRUE(ring.Hue() < 12 || ring.Hue() > 345) << ring.Hue();
    EXPECT_GT(ring.Saturation(), 0.5);
}

TEST(BadgeArtTest, PointerTipIsAtItsHotspot) {
    const Engine::RgbaImage& pointer = Sprite("pointer");
    const int hx = int(Art::POINTER_HOTSPOT_X * pointer.Width());
    const int hy = int(Art::POINTER_HOTSPOT_Y * pointer.Height());
    // Any alpha will do, as the tip may be a soft edge.
    EXPECT_GT(pointer.At(hx, hy).a, 0);
    // The arrow body runs down and to the right of the tip, light on a dark edge.
    EXPECT_GT(Luminance(pointer.At(hx + 6, hy + 16)), 0.8);
    // Up and left of the tip must be clear; the hotspot has to lie at least 20 pixels in from the
    // left and top edges for this point to be inside the picture.
    EXPECT_EQ(pointer.At(hx - 20, hy - 20).a, 0);
}

TEST(BadgeArtTest, CongratulationIsGoldWithColourfulConfetti) {
    const Engine::RgbaImage& picture = Sprite("congratulation");
    EXPECT_EQ(picture.At(0, 0).a, 0);
    const MeanColor trophy = MeanInRect(picture, 0.4, 0.35, 0.6, 0.5);
    EXPECT_TRUE(trophy.Hue() > 35 && trophy.Hue() < 55) << trophy.Hue();
    std::set<int> hues;
    for (int y = 0; y < picture.Height(); y += 2) {
        for (int x = 0; x < picture.Width(); x += 2) {
            const Engine::Rgba8 p = picture.At(x, y);
            // One pixel put into a MeanColor to reuse its hue and saturation.
            MeanColor c{p.r / 255.0, p.g / 255.0, p.b / 255.0, 1};
            if (p.a == 255 && c.Saturation() > 0.7) {
                // Eight bins of 45 degrees: hue 30 falls in 0, 50 in 1, 350 in 7. The set keeps
                // each bin once, so its size counts the colour groups.
                hues.insert(int(c.Hue()) / 45);
            }
        }
    }
    EXPECT_GE(hues.size(), 4u);
}

}  // namespace
