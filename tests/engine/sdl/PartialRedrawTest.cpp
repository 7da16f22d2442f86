// Drawing only what changed, and only what is not hidden under opaque pictures, must give the
// same picture as drawing everything. A scene with every kind of piece the renderer draws
// (filled rectangles, scaled and flipped pictures, a radial fill, labels, a faded canvas above,
// a world canvas seen through a camera), or a pile of opaque notes and coins, changes at random
// over many frames; after each frame the partly redrawn picture is compared, pixel for pixel,
// with a second target drawn as an accelerated renderer draws: whole, everything, pictures
// scaled as they are drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/Camera.h"
#include "engine/scene/Find.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/SoftwareTarget.h"
#include "engine/sdl/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace Engine;
using namespace Engine::UI;
using SdlTest::Overlay;

constexpr int W = 320, H = 240;

class PartialRedrawTest : public ::testing::Test {
protected:
    PartialRedrawTest() {
        RgbaImage ramp(64, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                ramp.Set(x, y,
                         {uint8_t(x * 4), uint8_t(y * 8), uint8_t(255 - x * 2), uint8_t(x * 4)});
        pictures["ramp"] = std::make_unique<RgbaImage>(ramp);
        // A note: opaque within, a half-transparent rim and cut-off corners, like the money's.
        RgbaImage note(48, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 48; ++x) {
                const bool corner = (x < 2 || x >= 46) && (y < 2 || y >= 22);
                const bool rim = x == 0 || y == 0 || x == 47 || y == 23;
                note.Set(x, y,
                         {uint8_t(40 + x * 4), uint8_t(200 - y * 5), 90,
                          uint8_t(corner ? 0
                                  : rim  ? 128
                                         : 255)});
            }
        pictures["note"] = std::make_unique<RgbaImage>(note);
        RgbaImage coin(24, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const float dx = float(x) - 11.5f, dy = float(y) - 11.5f;
                const float r = std::sqrt(dx * dx + dy * dy);
                coin.Set(x, y,
                         {230, uint8_t(150 + y * 3), 40,
                          uint8_t(r < 11.0f   ? 255
                                  : r < 12.0f ? 120
                                              : 0)});
            }
        pictures["coin"] = std::make_unique<RgbaImage>(coin);
        // The reference takes the path of an accelerated renderer: every frame whole, nothing
        // left out, pictures scaled as they are drawn.
        whole.SetDrawingPath(UiRenderer::DrawingPath::Accelerated);
        EXPECT_FALSE(whole.PartialRedraw());
        EXPECT_FALSE(whole.Occlusion());
        EXPECT_TRUE(ui.PartialRedraw());  // on by default for a software renderer
        EXPECT_TRUE(ui.Occlusion());
    }

    RectTransform& AddImage(SceneObject& parent, Vector2 centre, Vector2 size, Color color,
                            std::string sprite = "") {
        RectTransform& rt =
            SdlTest::AddImage(parent, centre, size, color, std::move(sprite)).rectTransform();
        pieces.push_back(&rt);
        return rt;
    }
    Text& AddLabel(SceneObject& parent, Vector2 centre, std::string text) {
        RectTransform& rt = CreateUIObject("Label", &parent);
        rt.SetSizeDelta({120, 30});
        rt.SetAnchoredPosition(centre);
        Text& label = rt.gameObject().AddComponent<Text>();
        label.text = std::move(text);
        label.fontSize = 18;
        label.color = Color::White();
        pieces.push_back(&rt);
        return label;
    }

    // The whole scene: a backdrop standing in for the clear, pieces of every kind, a faded
    // canvas on top and a world canvas behind the overlay's pieces.
    void Build() {
        const SdlTest::CameraAndWorldCanvas placed = SdlTest::WorldCanvasBeforeCamera(0.005f);
        camera = placed.camera;
        RectTransform& world = *placed.canvas;
        AddImage(world.gameObject(), {-60, 20}, {150, 90}, Color(0.3f, 0.8f, 0.4f, 1.0f));
        AddImage(world.gameObject(), {70, -40}, {110, 60}, Color::White(), "ramp");
        AddLabel(world.gameObject(), {0, 90}, "Wall 1");

        Canvas& low = Overlay(1);
        AddImage(low.gameObject(), {0, 0}, {W, H}, Color(0.1f, 0.15f, 0.25f, 1.0f));
        pieces.pop_back();  // the backdrop stays
        AddImage(low.gameObject(), {-100, 60}, {40, 20}, Color::Red());
        AddImage(low.gameObject(), {-40, 70}, {101, 37}, Color::White(), "ramp");
        AddImage(low.gameObject(), {60, 60}, {77, 41}, Color(1.0f, 0.5f, 0.8f, 0.6f), "ramp");
        RectTransform& flipped =
            AddImage(low.gameObject(), {-90, -40}, {64, 48}, Color::White(), "ramp");
        flipped.gameObject().transform().localScale = {-1.0f, 1.0f, 1.0f};
        RectTransform& radial = AddImage(low.gameObject(), {20, -50}, {60, 60}, Color::Blue());
        Image& fill = *radial.gameObject().GetComponent<Image>();
        fill.type = ImageType::Filled;
        fill.fillMethod = FillMethod::Radial360;
        fill.fillAmount = 0.7f;
        AddImage(low.gameObject(), {110, -70}, {50, 50}, Color(0.9f, 0.9f, 0.2f, 0.5f));
        labels.push_back(&AddLabel(low.gameObject(), {-20, 0}, "12.50 €"));

        Canvas& high = Overlay(3);
        high.gameObject().AddComponent<CanvasGroup>().alpha = 0.6f;
        AddImage(high.gameObject(), {100, 20}, {60, 80}, Color::Green());
        labels.push_back(&AddLabel(high.gameObject(), {90, -20}, "Pay"));
    }

    // A pile of notes and coins as a wallet and a full tray hold them: overlapping in steps,
    // several exactly on one another, some drawn smaller than their pictures, with opaque
    // rectangles and a half-transparent piece among them.
    void BuildPile() {
        Canvas& canvas = Overlay(1);
        AddImage(canvas.gameObject(), {0, 0}, {W, H}, Color(0.2f, 0.15f, 0.1f, 1.0f));
        pieces.clear();  // the backdrop stays
        for (int i = 0; i < 60; ++i) {
            const bool coin = i % 4 == 3;
            const float x = float(i % 6) * 31.0f - 80.0f, y = float(i / 6 % 5) * 6.0f - 40.0f;
            const Vector2 size = coin         ? Vector2{24, 24}
                                 : i % 5 == 0 ? Vector2{38, 19}
                                              : Vector2{48, 24};
            AddImage(canvas.gameObject(), {x, y}, size, Color::White(), coin ? "coin" : "note");
        }
        AddImage(canvas.gameObject(), {40, 60}, {70, 40}, Color(0.9f, 0.3f, 0.3f, 1.0f));
        AddImage(canvas.gameObject(), {60, 70}, {48, 24}, Color(1.0f, 1.0f, 1.0f, 0.7f), "note");
        AddImage(canvas.gameObject(), {-60, 70}, {48, 24}, Color(0.6f, 0.8f, 1.0f, 1.0f), "note");
        // A card over part of the pile hides some pieces wholly.
        AddImage(canvas.gameObject(), {-50, -30}, {90, 50}, Color(0.95f, 0.95f, 0.9f, 1.0f));
    }

    // Draws with both renderers and compares the pictures. `repaint`: the whole redraw paints
    // every canvas afresh, so a canvas picture kept too long by `ui` shows.
    void DrawBoth(const std::string& what, bool repaint = false) {
        driver.AdvanceFrame();
        ui.Prepare();
        ui.Draw();
        if (repaint)
            whole.Invalidate();
        whole.Prepare();
        whole.Draw();
        const RgbaImage a = partTarget.Picture(), b = wholeTarget.Picture();
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (!(a.At(x, y) == b.At(x, y))) {
                    if (differing++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                }
            }
        ASSERT_EQ(differing, 0) << "after " << what << ": first at " << firstX << "," << firstY;
    }

    HeadlessDriver driver{HeadlessDriver::DEFAULT_STEP, W, H};
    std::map<std::string, std::unique_ptr<RgbaImage>> pictures;
    SpriteSource source = [this](std::string_view id) {
        auto it = pictures.find(std::string(id));
        return it == pictures.end() ? nullptr : it->second.get();
    };
    SdlTest::SoftwareTarget partTarget{W, H}, wholeTarget{W, H};
    UiRenderer ui{partTarget.Renderer(), source};
    UiRenderer whole{wholeTarget.Renderer(), source};
    Camera* camera = nullptr;
    std::vector<RectTransform*> pieces;
    std::vector<Text*> labels;
};

TEST_F(PartialRedrawTest, GivesThePictureOfAWholeRedrawThroughRandomChanges) {
    ui.InstallTextMeasure();
    Build();
    DrawBoth("the first frame");
    std::mt19937 random(20261223);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    auto piece = [&]() -> RectTransform& { return *pieces[size_t(pick(int(pieces.size())))]; };
    int partly = 0;
    for (int frame = 0; frame < 160; ++frame) {
        std::string what;
        for (int change = pick(3); change >= 0; --change) {
            switch (pick(8)) {
                case 0: {  // a drag, by whole or part pixels
                    RectTransform& rt = piece();
                    const Vector2 at = rt.AnchoredPosition();
                    rt.SetAnchoredPosition(
                        {at.x + float(pick(41) - 20) * 0.75f, at.y + float(pick(41) - 20) * 0.5f});
                    what += "move ";
                    break;
                }
                case 1: {
                    RectTransform& rt = piece();
                    if (auto* g = rt.gameObject().GetComponent<Graphic>())
                        g->color = Color(float(pick(256)) / 255.0f, 0.5f, 0.2f,
                                         pick(3) == 0 ? 0.5f : 1.0f);
                    what += "colour ";
                    break;
                }
                case 2: {
                    SceneObject& o = piece().gameObject();
                    o.SetActive(!o.ActiveSelf());
                    what += "toggle ";
                    break;
                }
                case 3:
                    labels[size_t(pick(int(labels.size())))]->text =
                        std::to_string(pick(1000)) + ".00 €";
                    what += "text ";
                    break;
                case 4: {
                    RectTransform& rt = piece();
                    const Vector2 size = rt.SizeDelta();
                    rt.SetSizeDelta({std::max(4.0f, size.x + float(pick(21) - 10)),
                                     std::max(4.0f, size.y + float(pick(11) - 5))});
                    what += "resize ";
                    break;
                }
                case 5:
                    piece().gameObject().SetAsLastSibling();
                    what += "reorder ";
                    break;
                case 6: {
                    Transform& t = camera->gameObject().transform();
                    t.localPosition = {t.localPosition.x + float(pick(5) - 2) * 0.05f,
                                       t.localPosition.y, t.localPosition.z};
                    what += "camera ";
                    break;
                }
                default:
                    what += "nothing ";
                    break;
            }
        }
        DrawBoth("frame " + std::to_string(frame) + ": " + what);
        if (HasFatalFailure())
            return;
        partly += ui.LastDraw().whole ? 0 : 1;
    }
    EXPECT_GT(partly, 100);  // the comparison was mostly of partial redraws
}

TEST_F(PartialRedrawTest, APileDrawnWithoutWhatIsHiddenGivesThePictureOfAllOfIt) {
    BuildPile();
    DrawBoth("the first frame");
    EXPECT_GT(ui.LastDraw().unitsLeftOut, 5) << ui.LastDraw().unitsLeftOut;  // not drawn at all
    std::mt19937 random(20261224);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    for (int frame = 0; frame < 150; ++frame) {
        RectTransform& rt = *pieces[size_t(pick(int(pieces.size())))];
        std::string what;
        switch (pick(5)) {
            case 0:  // a drag, by whole or part pixels
                rt.SetAnchoredPosition(rt.AnchoredPosition() +
                                       Vector2{float(pick(21) - 10) * 0.75f, float(pick(9) - 4)});
                what = "move";
                break;
            case 1:
                rt.gameObject().SetAsLastSibling();
                what = "to the top";
                break;
            case 2:
                rt.gameObject().SetActive(!rt.gameObject().ActiveSelf());
                what = "toggle";
                break;
            case 3:
                rt.gameObject().GetComponent<Graphic>()->color.a = pick(2) == 0 ? 0.5f : 1.0f;
                what = "alpha";
                break;
            default:
                rt.SetSizeDelta(rt.SizeDelta() + Vector2{float(pick(7) - 3), 0.0f});
                what = "resize";
                break;
        }
        DrawBoth("frame " + std::to_string(frame) + ": " + what);
        if (HasFatalFailure())
            return;
    }
    ui.Invalidate();
    DrawBoth("a whole picture at the end");
}

TEST_F(PartialRedrawTest, DrawsOnlyAroundWhatMovedAndNothingWhenStill) {
    Build();
    DrawBoth("the first frame");
    EXPECT_TRUE(ui.LastDraw().whole);

    DrawBoth("a still frame");
    EXPECT_FALSE(ui.LastDraw().whole);
    EXPECT_EQ(ui.LastDraw().pixels, 0);

    RectTransform& red = *pieces[3];  // the 40 x 20 red rectangle
    red.SetAnchoredPosition(red.AnchoredPosition() + Vector2{3.0f, 0.0f});
    DrawBoth("a small move");
    EXPECT_FALSE(ui.LastDraw().whole);
    EXPECT_EQ(ui.LastDraw().rects, 1);
    EXPECT_LE(ui.LastDraw().pixels, (40 + 3 + 4) * (20 + 4));

    // Two far-apart changes are two small rectangles, not the space between them.
    red.SetAnchoredPosition(red.AnchoredPosition() + Vector2{-3.0f, 0.0f});
    labels.back()->text = "Paid";
    DrawBoth("two changes apart");
    EXPECT_EQ(ui.LastDraw().rects, 2);
    EXPECT_LT(ui.LastDraw().pixels, W * H / 8);
    ASSERT_EQ(ui.LastDrawnRects().size(), 2u);  // what a window sends to the screen
    EXPECT_EQ(ui.LastDrawnRects()[0].Area() + ui.LastDrawnRects()[1].Area(), ui.LastDraw().pixels);

    ui.Invalidate();
    DrawBoth("an invalidated picture");
    EXPECT_TRUE(ui.LastDraw().whole);
    EXPECT_TRUE(ui.LastDrawnRects().empty());

    // The backdrop is the clear: changing its colour changes every pixel.
    for (auto* image : FindObjectsOfType<Image>()) {
        if (image->rectTransform().SizeDelta() == Vector2{float(W), float(H)})
            image->color = Color(0.4f, 0.1f, 0.1f, 1.0f);
    }
    DrawBoth("a new backdrop colour");
    EXPECT_TRUE(ui.LastDraw().whole);
}

TEST_F(PartialRedrawTest, AWorldCanvasIsPaintedAgainOnlyWhenWhatIsOnItChanges) {
    Build();
    DrawBoth("the first frame", true);
    EXPECT_EQ(ui.CanvasesPainted(), 1);

    // A pan moves the canvas's finished picture.
    for (int frame = 0; frame < 12; ++frame) {
        Transform& t = camera->gameObject().transform();
        t.localPosition = {t.localPosition.x + 0.0137f, t.localPosition.y, t.localPosition.z};
        DrawBoth("pan frame " + std::to_string(frame), true);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(ui.CanvasesPainted(), 0) << "pan frame " << frame;
    }

    // What is on it changes: painted again, once.
    Image& green = *pieces[0]->gameObject().GetComponent<Image>();
    green.color = Color(0.8f, 0.2f, 0.4f, 1.0f);
    DrawBoth("a colour on the canvas", true);
    EXPECT_EQ(ui.CanvasesPainted(), 1);
    DrawBoth("the frame after", true);
    EXPECT_EQ(ui.CanvasesPainted(), 0);

    // A picture on the canvas gets new pixels under the same texture (a live view): told so,
    // the renderer paints the canvas again.
    // Every copy of the ramp (the smaller ones are for drawing it small) turns blue.
    for (UiRenderer* r : {&ui, &whole}) {
        for (int level = 0; level < 5; ++level) {
            SDL_Texture* ramp =
                r->Sprites().Get("ramp", float(64 >> level), float(32 >> level)).texture;
            ASSERT_NE(ramp, nullptr);
            int w = 0, h = 0;
            SDL_QueryTexture(ramp, nullptr, nullptr, &w, &h);
            const RgbaImage blue = SdlTest::Solid(w, h, {20, 40, 230, 255});
            SDL_UpdateTexture(ramp, nullptr, blue.Pixels().data(), w * 4);
            r->TextureChanged(ramp);
        }
    }
    driver.AdvanceFrame();
    EXPECT_TRUE(ui.Prepare());
    DrawBoth("new pixels in a picture", true);
    EXPECT_EQ(ui.CanvasesPainted(), 1);
}

TEST_F(PartialRedrawTest, AtRestWhatThePictureDoesNotShowIsLetGo) {
    ui.InstallTextMeasure();
    Build();
    DrawBoth("the first frame");
    // Labels shown before, and the world canvas seen before the camera turned away.
    labels[0]->text = "99.99 €";
    labels[1]->text = "Paid";
    Transform& t = camera->gameObject().transform();
    t.localPosition = {t.localPosition.x + 50.0f, t.localPosition.y, t.localPosition.z};
    DrawBoth("new labels, the world canvas out of view");
    EXPECT_EQ(ui.TextTextureCount(), 5u);  // the old and new labels, and the canvas's
    ui.ReleaseUnused();
    EXPECT_EQ(ui.TextTextureCount(), 2u);  // only the labels in view
    DrawBoth("a frame after letting go");
    // Back in view, painted afresh.
    t.localPosition = {t.localPosition.x - 50.0f, t.localPosition.y, t.localPosition.z};
    labels[0]->text = "12.50 €";
    DrawBoth("the old view again", true);
    EXPECT_EQ(ui.CanvasesPainted(), 1);
}

TEST_F(PartialRedrawTest, ASpritePictureNotDrawnForSomeSecondsIsLetGoAndComesBackRight) {
    int asked = 0;
    source = [this, &asked](std::string_view id) {
        ++asked;
        auto it = pictures.find(std::string(id));
        return it == pictures.end() ? nullptr : it->second.get();
    };
    UiRenderer counted{partTarget.Renderer(), source};
    Build();
    driver.AdvanceFrame();
    counted.Prepare();
    counted.Draw();
    ASSERT_GT(counted.Sprites().TextureCount(), 0u);
    const int askedAtFirst = asked;

    // Every piece showing the ramp hidden, the world canvas out of view.
    std::vector<SceneObject*> hidden;
    for (RectTransform* piece : pieces) {
        Image* image = piece->gameObject().GetComponent<Image>();
        if (image != nullptr && image->sprite == "ramp") {
            piece->gameObject().SetActive(false);
            hidden.push_back(&piece->gameObject());
        }
    }
    Transform& t = camera->gameObject().transform();
    t.localPosition = {t.localPosition.x + 50.0f, t.localPosition.y, t.localPosition.z};
    for (int frame = 0; frame < 3 * 60 + 1; ++frame) {
        driver.AdvanceFrame();
        counted.Prepare();
        counted.Draw();
    }
    EXPECT_EQ(counted.Sprites().TextureCount(), 0u);

    // Back: made again from the source, and the picture is what a fresh renderer draws.
    for (SceneObject* piece : hidden) piece->SetActive(true);
    t.localPosition = {t.localPosition.x - 50.0f, t.localPosition.y, t.localPosition.z};
    driver.AdvanceFrame();
    counted.Prepare();
    counted.Draw();
    EXPECT_GT(asked, askedAtFirst);
    UiRenderer fresh{wholeTarget.Renderer(), source};
    fresh.SetPartialRedraw(false);
    fresh.Prepare();
    fresh.Draw();
    EXPECT_EQ(partTarget.Picture().Pixels(), wholeTarget.Picture().Pixels());
}

}  // namespace
