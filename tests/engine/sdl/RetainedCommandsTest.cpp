// The renderer keeps what each image and label made last frame and gives it again while what
// it is made from stands. Every kind of change must still show: after each change in the table
// the renderer that has kept its commands (and its picture, drawing only what changed) is
// compared, pixel for pixel, with a renderer made afresh for the comparison, which has nothing
// kept and draws everything whole.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Camera.h"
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

// Both targets and the headless driver take this size, and Compare walks exactly W by H pixels of
// the two pictures, so they must stay equal.
constexpr int W = 320, H = 240;

// The constructor builds one scene with a world canvas, a canvas before the camera and an overlay,
// and keeps raw pointers to the parts the test changes. `ui` and `kept` live for the whole test
// and so carry state from frame to frame, while Compare makes its own second renderer and target
// on each call. Both renderers draw the same live scene and look pictures up through the same
// `source`, so a difference can only come from how they draw.
class RetainedCommandsTest : public ::testing::Test {
protected:
    RetainedCommandsTest() {
        // Red rises with x (40 to 228) and green falls with y (200 to 85), so no two pixels are
        // alike and a shifted, cropped or stretched copy shows up in the comparison.
        RgbaImage note(48, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 48; ++x)
                note.Set(x, y, {uint8_t(40 + x * 4), uint8_t(200 - y * 5), 90, 255});
        pictures["note"] = std::make_unique<RgbaImage>(note);
        // The three leftmost columns are half-transparent (alpha 90), so blending with what lies
        // beneath matters and the left side can be told from the right.
        RgbaImage coin(24, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                coin.Set(x, y, {230, uint8_t(150 + y * 3), 40, uint8_t(x < 3 ? 90 : 255)});
        pictures["coin"] = std::make_unique<RgbaImage>(coin);
        // The default member initialisers have run by now, so the pointers Build stores are not
        // reset to null afterwards.
        Build();
    }

    void Build() {
        // At scale 0.005 the 400 x 300 canvas covers 2 x 1.5 world units, 10 units in front of the
        // camera.
        const SdlTest::CameraAndWorldCanvas placed = SdlTest::WorldCanvasBeforeCamera(0.005f);
        camera = placed.camera;
        world = placed.canvas;
        SdlTest::AddImage(placed.canvas->gameObject(), {-60, 20}, {150, 90},
                          Color(0.3f, 0.8f, 0.4f, 1.0f), "note");
        wall = &Label(placed.canvas->gameObject(), {0, 90}, "Wall");

        // A canvas placed before the same camera: its pieces go through the camera too.
        RectTransform& near = CreateUIObject("Near");
        Canvas& nearCanvas = near.gameObject().AddComponent<Canvas>();
        nearCanvas.renderMode = RenderMode::ScreenSpaceCamera;
        nearCanvas.worldCamera = camera;
        // Half the distance of the world canvas, which lies 10 units from the camera.
        nearCanvas.planeDistance = 5.0f;
        nearCanvas.sortingOrder = 1;
        seen = &SdlTest::AddImage(near.gameObject(), {100, -80}, {60, 30}, Color::White(), "coin");

        Canvas& overlay = SdlTest::Overlay(2);
        SceneObject& root = overlay.gameObject();
        // The two sides are 150 wide with centres 140 apart, so they overlap by 10 units in the
        // middle.
        left = &CreateUIObject("Left", &root);
        left->SetSizeDelta({150, 200});
        left->SetAnchoredPosition({-70, 0});
        right = &CreateUIObject("Right", &root);
        right->SetSizeDelta({150, 200});
        right->SetAnchoredPosition({70, 0});
        // Only the right side has a group, so the fade in the table leaves the left side's pieces
        // as they were.
        group = &right->gameObject().AddComponent<CanvasGroup>();
        // Even pieces go left and odd ones right; `i / 2` is an integer division, so x runs -14,
        // -14, 0, 0, 14, 14 while y climbs by 9. Neighbours on one side are 14 by 18 apart but 48
        // by 24 in size, so they overlap and sibling order is visible. Pieces 2 and 5 are coins.
        for (int i = 0; i < 6; ++i) {
            SceneObject& side = i % 2 == 0 ? left->gameObject() : right->gameObject();
            pieces.push_back(
                &SdlTest::AddImage(side, {float(i / 2) * 14.0f - 14.0f, float(i) * 9.0f}, {48, 24},
                                   Color::White(), i % 3 == 2 ? "coin" : "note"));
        }
        // No sprite is given, which covers the path of a rectangle filled with colour alone.
        plain = &SdlTest::AddImage(left->gameObject(), {0, -60}, {70, 30}, Color::Red());
        price = &Label(right->gameObject(), {0, -60}, "12.50 €");
    }

    Text& Label(SceneObject& parent, Vector2 centre, std::string text) {
        RectTransform& rt = CreateUIObject("Label", &parent);
        rt.SetSizeDelta({120, 30});
        rt.SetAnchoredPosition(centre);
        Text& label = rt.gameObject().AddComponent<Text>();
        label.text = std::move(text);
        label.fontSize = 18;
        label.color = Color::White();
        label.alignment = TextAnchor::MiddleCenter;
        return label;
    }

    // The kept renderer's picture against a fresh one's; true when they match.
    void Compare(const std::string& what) {
        // The frame advances once, before either renderer prepares, so both draw the same state of
        // the scene.
        driver.AdvanceFrame();
        ui.Prepare();
        ui.Draw();
        // Declared before `fresh` so that it is destroyed after it, since the renderer draws
        // through this target's SDL renderer.
        SdlTest::SoftwareTarget freshTarget{W, H};
        UiRenderer fresh{freshTarget.Renderer(), source};
        fresh.SetDrawingPath(UiRenderer::DrawingPath::Accelerated);
        fresh.Prepare();
        fresh.Draw();
        const RgbaImage a = kept.Picture(), b = freshTarget.Picture();
        // `differing++` runs only for pixels that differ, so the count is exact and the first
        // position, in row order, is kept for the message. There is no tolerance: one unequal
        // pixel fails.
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (!(a.At(x, y) == b.At(x, y)) && differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        EXPECT_EQ(differing, 0) << what << ": first at " << firstX << "," << firstY;
    }

    HeadlessDriver driver{HeadlessDriver::DEFAULT_STEP, W, H};
    std::map<std::string, std::unique_ptr<RgbaImage>> pictures;
    // An id not in the map gives null, which the "an unknown sprite" row relies on. The returned
    // pointer stays owned by `pictures`.
    SpriteSource source = [this](std::string_view id) {
        auto it = pictures.find(std::string(id));
        return it == pictures.end() ? nullptr : it->second.get();
    };
    // Must stay above `ui`, whose initialiser calls `kept.Renderer()`; members are built in
    // declaration order and destroyed in reverse.
    SdlTest::SoftwareTarget kept{W, H};
    UiRenderer ui{kept.Renderer(), source};
    Camera* camera = nullptr;
    RectTransform* world = nullptr;
    RectTransform *left = nullptr, *right = nullptr;
    CanvasGroup* group = nullptr;
    // Not owning: after the row that destroys `pieces[4]`, that entry must not be used until the
    // next row replaces it.
    std::vector<Image*> pieces;
    Image *plain = nullptr, *seen = nullptr;
    Text *price = nullptr, *wall = nullptr;
};

TEST_F(RetainedCommandsTest, EveryKindOfChangeShowsAsInAPictureDrawnAfresh) {
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // Adds to the present position, so repeated moves of one piece add up.
    auto move = [](Image* image, Vector2 by) {
        RectTransform& rt = image->rectTransform();
        rt.SetAnchoredPosition(rt.AnchoredPosition() + by);
    };
    // The rows run in order on one scene and nothing is undone between them, so some depend on
    // earlier ones: "the fill grows" needs the Filled type set just before it, and "the label
    // shown again" needs the label hidden. Take care when moving or removing a row.
    const std::vector<Change> changes{
        {"a piece moves",
         [&] {
             move(pieces[0], {3, 1});
         }},
        {"a piece moves by part of a pixel",
         [&] {
             // Less than a pixel each way, so commands kept under a position rounded to whole
             // pixels would be caught.
             move(pieces[1], {0.4f, -0.3f});
         }},
        {"a piece moves by its transform",
         [&] { pieces[2]->gameObject().transform().localPosition.x += 5.0f; }},
        {"a piece turns",
         [&] {
             pieces[2]->gameObject().transform().SetLocalEulerAngles({0, 0, 20});
         }},
        {"a piece is scaled",
         [&] {
             pieces[3]->gameObject().transform().localScale = {1.5f, 1.5f, 1.0f};
         }},
        {"a piece is resized",
         [&] {
             pieces[4]->rectTransform().SetSizeDelta({40, 30});
         }},
        {"the parent of pieces moves",
         [&] {
             // Pieces 0, 2 and 4 and `plain` shift on screen though none of their own fields
             // change, so comparing an image's own values alone would miss this.
             left->SetAnchoredPosition(left->AnchoredPosition() + Vector2{6, -4});
         }},
        {"a sprite changes", [&] { pieces[0]->sprite = "coin"; }},
        {"a sprite goes", [&] { pieces[0]->sprite.clear(); }},
        {"an unknown sprite", [&] { pieces[1]->sprite = "nothing"; }},
        {"a sprite comes back", [&] { pieces[1]->sprite = "note"; }},
        {"a colour changes", [&] { pieces[3]->color = Color(0.9f, 0.4f, 0.2f, 1.0f); }},
        {"an alpha changes", [&] { pieces[3]->color.a = 0.5f; }},
        {"a tint", [&] { pieces[4]->SetTint(Color(0.5f, 0.5f, 1.0f, 1.0f)); }},
        {"a plain rectangle's colour", [&] { plain->color = Color::Blue(); }},
        {"part of the picture shown",
         [&] {
             // Shows the left half of the coin, which includes its half-transparent columns.
             pieces[5]->uvRect = {0.0f, 0.0f, 0.5f, 1.0f};
         }},
        {"the aspect kept", [&] { pieces[4]->preserveAspect = true; }},
        {"a fill",
         [&] {
             pieces[5]->type = ImageType::Filled;
             pieces[5]->fillAmount = 0.6f;
         }},
        {"the fill grows", [&] { pieces[5]->fillAmount = 0.8f; }},
        {"the fill from the other side", [&] { pieces[5]->fillOrigin = 1; }},
        {"a radial fill", [&] { pieces[5]->fillMethod = FillMethod::Radial360; }},
        {"a group fades", [&] { group->alpha = 0.5f; }},
        {"a piece to the top", [&] { pieces[0]->gameObject().SetAsLastSibling(); }},
        {"a piece to the bottom", [&] { pieces[5]->gameObject().SetAsFirstSibling(); }},
        {"an image disabled", [&] { pieces[2]->SetEnabled(false); }},
        {"an image enabled", [&] { pieces[2]->SetEnabled(true); }},
        {"a piece deactivated", [&] { pieces[3]->gameObject().SetActive(false); }},
        {"a piece activated", [&] { pieces[3]->gameObject().SetActive(true); }},
        {"a piece reparented",
         [&] { pieces[1]->gameObject().SetParent(&left->gameObject(), false); }},
        {"a piece destroyed", [&] { Destroy(pieces[4]->gameObject()); }},
        {"another made where it was",
         [&] {
             // A new object can be allocated at the address of the one just destroyed, so anything
             // kept by address alone could wrongly be given to it. The destruction has its own
             // row, so a frame is drawn between the two.
             pieces[4] = &SdlTest::AddImage(right->gameObject(), {10, 10}, {30, 30}, Color::Green(),
                                            "coin");
         }},
        {"a label's words", [&] { price->text = "99.00 €"; }},
        {"a label's colour", [&] { price->color = Color(1.0f, 0.8f, 0.2f, 1.0f); }},
        {"a label's size", [&] { price->fontSize = 24; }},
        {"a label's style", [&] { price->fontStyle = FontStyle::Bold; }},
        {"a label's alignment", [&] { price->alignment = TextAnchor::UpperLeft; }},
        {"a label moves",
         [&] {
             RectTransform& rt = price->rectTransform();
             rt.SetAnchoredPosition(rt.AnchoredPosition() + Vector2{2, 2});
         }},
        {"label pictures let go, the labels kept", [&] { ui.ReleaseUnused(); }},
        {"a label hidden", [&] { price->gameObject().SetActive(false); }},
        {"its picture let go", [&] { ui.ReleaseUnused(); }},
        {"the label shown again", [&] { price->gameObject().SetActive(true); }},
        {"a label on the world canvas", [&] { wall->text = "Wall 2"; }},
        {"the camera moves", [&] { camera->gameObject().transform().localPosition.x += 0.05f; }},
        {"the camera turns",
         [&] {
             // Nothing on the camera-facing canvases is edited here; only the view they are seen
             // through changes.
             camera->gameObject().transform().SetLocalEulerAngles({0, 3, 0});
         }},
        {"a piece before the camera moves",
         [&] {
             move(seen, {-8, 4});
         }},
        {"the world canvas moves",
         [&] { world->gameObject().transform().localPosition.y += 0.1f; }},
        {"the world canvas turns",
         [&] {
             world->gameObject().transform().SetLocalEulerAngles({0, 0, 4});
         }},
        {"the world canvas grows",
         [&] {
             // Only the width changes, from 400 to 420, which is 0.1 world units at the canvas's
             // scale.
             world->SetSizeDelta({420, 300});
         }},
        {"the camera looks away",
         [&] { camera->gameObject().transform().localPosition.x += 40.0f; }},
        {"and back", [&] { camera->gameObject().transform().localPosition.x -= 40.0f; }},
        {"nothing", [] {}},
    };
    // Gives `ui` something to keep before the first change; without it the first row would be
    // drawn with nothing retained and would prove little.
    Compare("the first frame");
    for (const Change& change : changes) {
        change.make();
        Compare(change.what);
        // Stops at the first row that fails, because the changes add up and a wrong kept picture
        // could make later rows fail for the same cause.
        if (HasFailure())
            return;
    }
}

}  // namespace
