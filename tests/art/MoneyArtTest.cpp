/*
 * Judges the drawn notes and coins by measurement: mean hue and saturation over a region, the
 * share of dark pixels where a value is printed, and native sizes. Pictures come through Money
 * from one shared library and go to the region helpers of PixelStats.h, whose limits are fractions
 * of the picture. Two tables drive the tests of single colours; other tests compare pictures pair
 * by pair.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "PixelStats.h"
#include "art/SpriteLibrary.h"
#include "engine/paint/Painter.h"

namespace {

using namespace ArtTest;
using Art::SpriteLibrary;

// One library for the whole program: each picture is drawn once however many tests look.
SpriteLibrary& Library() {
    static SpriteLibrary library;
    return library;
}

// A missing picture fails the test but does not end it: the caller gets a reference to an empty
// static image, which stays valid after the return.
const Engine::RgbaImage& Money(int cents) {
    const Engine::RgbaImage* image = Library().Get(SpriteLibrary::MoneyId(cents));
    EXPECT_NE(image, nullptr) << cents;
    static const Engine::RgbaImage empty;
    return image ? *image : empty;
}

// The picture redrawn at a common size, so pictures of different sizes can be compared.
Engine::RgbaImage AtSize(const Engine::RgbaImage& image, int w, int h) {
    Engine::RgbaImage out(w, h);
    Engine::Painter(out).DrawImage(image, {0, 0, float(w), float(h)});
    return out;
}

struct Family {
    int cents;
    const char* name;
    double hueFrom, hueTo;  // hue range (degrees; from > to wraps through 0)
    double minSaturation, maxSaturation;
};

// GoogleTest finds this overload through the argument's namespace and uses it to print the
// parameter; without it a failure would show raw bytes.
void PrintTo(const Family& f, std::ostream* os) {
    *os << f.cents << " cents (" << f.name << ")";
}

// With from above to, the range passes through 0: for red, 345 to 12, hue 350 passes the first
// test and 5 the second, while 180 fails both.
bool HueIn(double hue, double from, double to) {
    return from <= to ? (hue >= from && hue <= to) : (hue >= from || hue <= to);
}

const Family kNoteFamilies[] = {
    {500, "grey-green", 60, 160, 0.0, 0.25}, {1000, "red", 345, 12, 0.4, 1.0},
    {2000, "blue", 205, 230, 0.4, 1.0},      {5000, "orange", 18, 34, 0.45, 1.0},
    {10000, "green", 120, 155, 0.3, 1.0},    {20000, "yellow-brown", 36, 52, 0.4, 1.0},
    {50000, "purple", 260, 295, 0.3, 1.0},
};

class NoteColourTest : public testing::TestWithParam<Family> {};

TEST_P(NoteColourTest, NoteIsInItsColourFamily) {
    const Family& f = GetParam();
    const Engine::RgbaImage& note = Money(f.cents);
    // The outer twentieth on each side is left out, because the transparent rounded corners would
    // pull the coverage down.
    const MeanColor m = MeanInRect(note, 0.05, 0.05, 0.95, 0.95);
    EXPECT_GT(m.coverage, 0.99) << f.name;  // the paper is opaque
    EXPECT_TRUE(HueIn(m.Hue(), f.hueFrom, f.hueTo)) << f.name << " hue " << m.Hue();
    EXPECT_GE(m.Saturation(), f.minSaturation) << f.name;
    EXPECT_LE(m.Saturation(), f.maxSaturation) << f.name;
}

INSTANTIATE_TEST_SUITE_P(Notes, NoteColourTest, testing::ValuesIn(kNoteFamilies),
                         [](const testing::TestParamInfo<Family>& info) {
                             return "euro_" + std::to_string(info.param.cents / 100);
                         });

TEST(NoteArtTest, EveryNoteLooksDifferentFromEveryOther) {
    const int notes[] = {500, 1000, 2000, 5000, 10000, 20000, 50000};
    for (int a : notes) {
        for (int b : notes) {
            if (a < b) {
                const MeanColor ma = MeanInRect(Money(a), 0, 0, 1, 1);
                const MeanColor mb = MeanInRect(Money(b), 0, 0, 1, 1);
                EXPECT_GT(ma.DistanceTo(mb), 0.08) << a << " vs " << b;
            }
        }
    }
}

TEST(NoteArtTest, ShapeAndRoundedCorners) {
    for (int cents : {500, 1000, 2000, 5000, 10000, 20000, 50000}) {
        const Engine::RgbaImage& note = Money(cents);
        EXPECT_EQ(note.Width(), 2 * note.Height()) << cents;
        EXPECT_EQ(note.At(0, 0).a, 0) << cents;  // rounded corner
        EXPECT_EQ(note.At(note.Width() / 2, note.Height() / 2).a, 255) << cents;
    }
}

// The large value at the top left: ink present, wider for more digits, different digits for
// different values.
std::vector<bool> NoteValueInk(int cents) {
    return InkMask(Money(cents), 0.02, 0.12, 0.34, 0.56);
}

// The mask is stored row by row, so the index modulo the region's width gives the column: with 164
// columns, entry 170 is column 6 of the second row. Both end columns count. regionWidth has to be
// the exact width the mask was made with, or the columns come out wrong. A mask without ink gives
// -regionWidth.
int InkWidth(const std::vector<bool>& mask, int regionWidth) {
    int minX = regionWidth, maxX = -1;
    for (size_t i = 0; i < mask.size(); ++i) {
        if (mask[i]) {
            minX = std::min(minX, int(i % size_t(regionWidth)));
            maxX = std::max(maxX, int(i % size_t(regionWidth)));
        }
    }
    return maxX - minX + 1;
}

TEST(NoteArtTest, ValueIsLegible) {
    // Each edge is cut to a whole pixel on its own, as InkMask does: 174 - 10 = 164 for a note 512
    // wide. Cutting the difference, 0.32 * 512 = 163.84, would give 163.
    const int regionWidth = int(0.34 * 512) - int(0.02 * 512);
    for (int cents : {500, 1000, 2000, 5000, 10000, 20000, 50000}) {
        EXPECT_GT(Share(NoteValueInk(cents)), 0.04) << cents;
    }
    EXPECT_LT(InkWidth(NoteValueInk(500), regionWidth), InkWidth(NoteValueInk(1000), regionWidth));
    EXPECT_LT(InkWidth(NoteValueInk(5000), regionWidth),
              InkWidth(NoteValueInk(10000), regionWidth));
    // These pairs have equally many digits, so width cannot separate them and the shapes must.
    const int sameDigits[][2] = {{1000, 2000},   {2000, 5000},   {1000, 5000},
                                 {10000, 20000}, {20000, 50000}, {10000, 50000}};
    for (const auto& pair : sameDigits) {
        EXPECT_GT(DifferentShare(NoteValueInk(pair[0]), NoteValueInk(pair[1])), 0.03)
            << pair[0] << " vs " << pair[1];
    }
}

struct CoinCase {
    int cents;
    const char* metal;  // of the centre
    double hueFrom, hueTo, minSat, maxSat;
};

// Silver accepts every hue, since the hue of a near-grey swings with tiny channel differences; its
// saturation limit of 0.15 does the sorting.
const CoinCase kCoins[] = {
    {1, "copper", 15, 32, 0.45, 1.0},   {2, "copper", 15, 32, 0.45, 1.0},
    {5, "copper", 15, 32, 0.45, 1.0},   {10, "gold", 36, 52, 0.4, 1.0},
    {20, "gold", 36, 52, 0.4, 1.0},     {50, "gold", 36, 52, 0.4, 1.0},
    {100, "silver", 0, 360, 0.0, 0.15}, {200, "gold", 36, 52, 0.4, 1.0},
};

void PrintTo(const CoinCase& c, std::ostream* os) {
    *os << c.cents << " cents (" << c.metal << ")";
}

class CoinColourTest : public testing::TestWithParam<CoinCase> {};

TEST_P(CoinColourTest, CentreIsInItsMetal) {
    const CoinCase& c = GetParam();
    // Ring radii are fractions of the width, 0.5 reaching the picture's edge. In a 2 euro coin 256
    // pixels wide, 0.22 to 0.3 is about 56 to 77 pixels from the centre.
    const Engine::RgbaImage& coin = Money(c.cents);
    // The face between the number and the rim (inside the centre of the two-metal coins).
    const MeanColor face =
        c.cents >= 100 ? MeanInRing(coin, 0.22, 0.3) : MeanInRing(coin, 0.34, 0.42);
    EXPECT_TRUE(HueIn(face.Hue(), c.hueFrom, c.hueTo)) << c.metal << " hue " << face.Hue();
    EXPECT_GE(face.Saturation(), c.minSat) << c.metal;
    EXPECT_LE(face.Saturation(), c.maxSat) << c.metal;
    EXPECT_GT(face.coverage, 0.99);
    EXPECT_EQ(coin.At(0, 0).a, 0);  // round: the corners are empty
    EXPECT_EQ(coin.Width(), coin.Height());
}

INSTANTIATE_TEST_SUITE_P(Coins, CoinColourTest, testing::ValuesIn(kCoins),
                         [](const testing::TestParamInfo<CoinCase>& info) {
                             return "cents_" + std::to_string(info.param.cents);
                         });

TEST(CoinArtTest, TwoEuroAndOneEuroHaveOppositeMetals) {
    // The outer metal. With the centres checked through kCoins (1 euro silver, 2 euro gold) this
    // settles both parts of each coin.
    const MeanColor oneRing = MeanInRing(Money(100), 0.41, 0.46);
    const MeanColor twoRing = MeanInRing(Money(200), 0.41, 0.46);
    EXPECT_TRUE(HueIn(oneRing.Hue(), 36, 52)) << oneRing.Hue();  // gold ring
    EXPECT_GT(oneRing.Saturation(), 0.35);
    EXPECT_LT(twoRing.Saturation(), 0.15);  // silver ring
}

TEST(CoinArtTest, SizesFollowTheRealDiameters) {
    // Real diameters (mm): 1c 16.25, 2c 18.75, 10c 19.75, 5c 21.25, 20c 22.25, 1€ 23.25,
    // 50c 24.25, 2€ 25.75.
    const int bySize[] = {1, 2, 10, 5, 20, 100, 50, 200};
    for (size_t i = 1; i < std::size(bySize); ++i) {
        EXPECT_LT(SpriteLibrary::NativeSize(SpriteLibrary::MoneyId(bySize[i - 1])).width,
                  SpriteLibrary::NativeSize(SpriteLibrary::MoneyId(bySize[i])).width)
            << bySize[i];
    }
    const double ratio = double(SpriteLibrary::NativeSize("money_1").width) /
                         SpriteLibrary::NativeSize("money_200").width;
    // 16.25 / 25.75 is about 0.631; with the 2 euro coin 256 pixels wide, the tolerance lets the 1
    // cent coin be 159 to 164 wide, which leaves room for rounding to whole pixels.
    EXPECT_NEAR(ratio, 16.25 / 25.75, 0.01);
}

TEST(CoinArtTest, ValueIsLegible) {
    std::vector<std::vector<bool>> numbers;
    const int coins[] = {1, 2, 5, 10, 20, 50, 100, 200};
    for (int cents : coins) {
        // Coins differ in native size, and DifferentShare compares masks entry by entry, so the
        // masks must come from one common size.
        const Engine::RgbaImage coin = AtSize(Money(cents), 200, 200);
        numbers.push_back(InkMask(coin, 0.25, 0.2, 0.75, 0.62));
        EXPECT_GT(Share(numbers.back()), 0.05) << cents;
        EXPECT_GT(Share(InkMask(coin, 0.3, 0.62, 0.7, 0.78)), 0.04) << cents << " word";
    }
    for (size_t a = 0; a < numbers.size(); ++a) {
        for (size_t b = a + 1; b < numbers.size(); ++b) {
            EXPECT_GT(DifferentShare(numbers[a], numbers[b]), 0.03)
                << coins[a] << " vs " << coins[b];
        }
    }
    // "CENT" and "EURO" differ.
    const auto word = [&](int cents) {
        return InkMask(AtSize(Money(cents), 200, 200), 0.3, 0.62, 0.7, 0.78);
    };
    EXPECT_GT(DifferentShare(word(50), word(200)), 0.03);
}

}  // namespace
