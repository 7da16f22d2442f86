// The gallery as the renderer draws it on a software surface, the way --headless screenshots
// are made. Each note and coin must be drawn in its own colours with its value legible: the
// region of the picture where a piece lies is compared with the piece's own artwork scaled to
// that size (and with every other denomination's artwork), never byte for byte with a stored
// picture.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "art/SpriteLibrary.h"
#include "engine/math/Rect.h"
#include "engine/paint/RgbaImage.h"
#include "engine/sdl/UiRenderer.h"
#include "scenes/GalleryFixture.h"
#include "scenes/SceneKit.h"

namespace GalleryTest {
namespace {

using Engine::RgbaImage;

constexpr std::array<int, 15> VALUES{1,   2,    5,    10,   20,    50,    100,  200,
                                     500, 1000, 2000, 5000, 10000, 20000, 50000};

struct Region {
    int x = 0, y = 0, w = 0, h = 0;  // picture pixels, from the top left
};

struct Rgb {
    float r = 0, g = 0, b = 0;
};

// The artwork as it should appear where it is laid over `placed` (picture pixels from the
// top left, fractional), over the gallery's ground colour, sampled for the pixels of
// `region`: 4 x 4 samples per pixel.
std::vector<Rgb> Reference(const RgbaImage& art, const Engine::Rect& placed, Region region) {
    const Engine::Color ground = Launch::Kit::Palette::Night;
    std::vector<Rgb> out;
    for (int y = region.y; y < region.y + region.h; ++y) {
        for (int x = region.x; x < region.x + region.w; ++x) {
            Rgb sum;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const float u = (x + (sx + 0.5f) / 4.0f - placed.x) / placed.width;
                    const float v = (y + (sy + 0.5f) / 4.0f - placed.y) / placed.height;
                    const int ax = std::clamp(int(u * art.Width()), 0, art.Width() - 1);
                    const int ay = std::clamp(int(v * art.Height()), 0, art.Height() - 1);
                    const Engine::Rgba8 p = art.At(ax, ay);
                    const float a = p.a / 255.0f;
                    sum.r += p.r * a + ground.r * 255.0f * (1 - a);
                    sum.g += p.g * a + ground.g * 255.0f * (1 - a);
                    sum.b += p.b * a + ground.b * 255.0f * (1 - a);
                }
            }
            out.push_back({sum.r / 16, sum.g / 16, sum.b / 16});
        }
    }
    return out;
}

std::vector<Rgb> Crop(const RgbaImage& shot, Region r) {
    std::vector<Rgb> out;
    for (int y = 0; y < r.h; ++y) {
        for (int x = 0; x < r.w; ++x) {
            const Engine::Rgba8 p = shot.At(r.x + x, r.y + y);
            out.push_back({float(p.r), float(p.g), float(p.b)});
        }
    }
    return out;
}

Rgb Mean(const std::vector<Rgb>& v) {
    Rgb m;
    for (const Rgb& p : v) {
        m.r += p.r;
        m.g += p.g;
        m.b += p.b;
    }
    const float n = float(v.size());
    return {m.r / n, m.g / n, m.b / n};
}

// Zero-mean normalised correlation of the luminance: 1 for the same picture, low when the
// shapes (the value's digits, the note's design) differ.
float Correlation(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
    auto lum = [](const Rgb& p) { return 0.299f * p.r + 0.587f * p.g + 0.114f * p.b; };
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        ma += lum(a[i]);
        mb += lum(b[i]);
    }
    ma /= double(a.size());
    mb /= double(b.size());
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double da = lum(a[i]) - ma, db = lum(b[i]) - mb;
        sab += da * db;
        saa += da * da;
        sbb += db * db;
    }
    return saa > 0 && sbb > 0 ? float(sab / std::sqrt(saa * sbb)) : 0.0f;
}

class GalleryScreenshot : public GalleryFixture {
protected:
    void SetUp() override {
        GalleryFixture::SetUp();
        surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    RgbaImage Shoot() {
        Engine::UiRenderer ui(renderer, [](std::string_view id) { return art->Get(id); });
        ui.InstallTextMeasure();
        driver.AdvanceFrame();
        ui.Prepare();
        ui.Draw();
        return Engine::FromSurface(surface);
    }

    // Where the piece lies, in picture pixels from the top left.
    Engine::Rect Placed(const Engine::SceneObject& piece) {
        const Engine::Rect r = *ui.ScreenRect(piece);
        return {r.x, HEIGHT - (r.y + r.height), r.width, r.height};
    }
    // The whole pixels inside it, less one all round so that the filtered edge does not count.
    static Region Inside(const Engine::Rect& p) {
        Region out;
        out.x = int(std::ceil(p.x)) + 1;
        out.y = int(std::ceil(p.y)) + 1;
        out.w = int(std::floor(p.x + p.width)) - 1 - out.x;
        out.h = int(std::floor(p.y + p.height)) - 1 - out.y;
        return out;
    }

    static void SetUpTestSuite() { art = new Art::SpriteLibrary(); }
    static void TearDownTestSuite() {
        delete art;
        art = nullptr;
    }
    // Shared by the tests: the pictures are the same every time and slow to draw.
    static inline Art::SpriteLibrary* art = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(GalleryScreenshot, EachDenominationIsDrawnInItsOwnColoursWithItsValue) {
    const RgbaImage shot = Shoot();
    ASSERT_EQ(shot.Width(), WIDTH);
    for (int cents : VALUES) {
        const std::string id = Art::SpriteLibrary::MoneyId(cents);
        SCOPED_TRACE(id);
        Engine::SceneObject* piece = RowPiece(id);
        ASSERT_NE(piece, nullptr);
        const Engine::Rect placed = Placed(*piece);
        const Region region = Inside(placed);
        ASSERT_GT(region.w, 40);
        const std::vector<Rgb> drawn = Crop(shot, region);
        const std::vector<Rgb> expected = Reference(*art->Get(id), placed, region);

        const Rgb md = Mean(drawn), me = Mean(expected);
        EXPECT_NEAR(md.r, me.r, 10.0f);
        EXPECT_NEAR(md.g, me.g, 10.0f);
        EXPECT_NEAR(md.b, me.b, 10.0f);

        const float ownMatch = Correlation(drawn, expected);
        EXPECT_GT(ownMatch, 0.95f);
        // The value makes the difference to every other note or coin of the same shape.
        for (int other : VALUES) {
            if (other == cents)
                continue;
            const RgbaImage& otherArt = *art->Get(Art::SpriteLibrary::MoneyId(other));
            const bool sameShape = (other >= 500) == (cents >= 500);
            if (!sameShape)
                continue;
            EXPECT_GT(ownMatch, Correlation(drawn, Reference(otherArt, placed, region)))
                << "looks more like " << other;
        }
    }
}

TEST_F(GalleryScreenshot, ANoteLaidOnTheTrayIsDrawnThereAboveTheTray) {
    DragFromRow("money_2000", TrayCentre());
    const RgbaImage shot = Shoot();
    Engine::SceneObject* onTray = nullptr;
    for (auto* piece : Engine::FindObjectsOfType<Launch::GalleryPiece>())
        if (piece->OnTray())
            onTray = &piece->gameObject();
    ASSERT_NE(onTray, nullptr);
    const Region region = Inside(Placed(*onTray));
    const std::vector<Rgb> drawn = Crop(shot, region);
    const Rgb m = Mean(drawn);
    // The twenty's blue, not the tray's green.
    EXPECT_GT(m.b, m.g + 20.0f);
    EXPECT_GT(m.b, m.r + 40.0f);
}

TEST_F(GalleryScreenshot, TheTotalIsWrittenWithTheEuroSign) {
    DragFromRow("money_2000", TrayCentre());
    const RgbaImage shot = Shoot();
    const Engine::Rect label = *ui.ScreenRect(Zone().totalLabel->gameObject());
    // White lettering on the dark ground: count the light pixels of the label's box, then of
    // the part where "€" stands (right of the digits).
    auto light = [&](int x0, int x1) {
        int n = 0;
        const int y0 = int(HEIGHT - (label.y + label.height)), y1 = int(HEIGHT - label.y);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Engine::Rgba8 p = shot.At(x, y);
                n += (p.r > 200 && p.g > 200 && p.b > 200) ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(light(int(label.x), int(label.x + label.width)), 500);
    // "Total: 20.00 €" at 50 units: the sign is the last glyph, about 0.6 em wide.
    Engine::UiRenderer measure(renderer, {});
    measure.InstallTextMeasure();
    const Engine::Vector2 whole = Zone().totalLabel->PreferredSize();
    Engine::UI::Text probe;
    probe.fontSize = Zone().totalLabel->fontSize;
    probe.fontStyle = Zone().totalLabel->fontStyle;
    probe.text = "Total: 20.00";
    const float scale = label.width / Zone().totalLabel->rectTransform().GetRect().width;
    const float signStart = label.x + probe.PreferredSize().x * scale;
    const float signEnd = label.x + whole.x * scale;
    ASSERT_GT(signEnd - signStart, 10.0f);
    EXPECT_GT(light(int(signStart) + 2, int(signEnd)), 40);
}

}  // namespace
}  // namespace GalleryTest
