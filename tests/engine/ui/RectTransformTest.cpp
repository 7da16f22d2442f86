// Placement of rectangles: anchors, pivot, size, parent resizes, Transform moves taken over,
// world corners through rotation and scale, canvas placement and scaling, conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Device.h"
#include "engine/ui/Layout.h"

namespace UiTest {
namespace {

// Compares each axis on its own, with a tolerance for values that went through transforms. A
// failure is reported at these lines and not at the caller, and the test goes on.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class RectTransformTest : public UiFixture {
protected:
    // A 400 x 200 panel centred on the overlay canvas.
    RectTransform& panel = [&]() -> RectTransform& {
        // This initialiser runs after the base fixture is built, so the canvas already exists.
        // Tests use the panel's edges, at -200 and 200 in x and -100 and 100 in y, for their
        // expected numbers.
        RectTransform& p = CreateUIObject("Panel", &canvas.gameObject());
        p.SetSizeDelta({400, 200});
        return p;
    }();
};

// The expected rectangle is measured from the element's own pivot, and the expected local position
// is where that pivot lies as seen from the parent's pivot.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedRect;      // local
    Vector2 expectedLocal;  // Transform local x, y
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveRectAndLocalPosition) {
    // Size is the anchor span plus sizeDelta: stretched with margins, 400 - 20 = 380 by 200 - 40 =
    // 160. The pivot lies at the anchor plus anchoredPosition: from the bottom-left, (-200, -100)
    // + (5, 5) = (-195, -95). With the pivot on top the rectangle hangs below it, so y starts at
    // -40, and the pivot sits at 100 - 10 = 90.
    const AnchorCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {50, 30},
         {-25, -15, 50, 30},
         {10, 20}},
        {"bottom-left anchor and pivot",
         {0, 0},
         {0, 0},
         {0, 0},
         {5, 5},
         {50, 30},
         {0, 0, 50, 30},
         {-195, -95}},
        {"top-right anchor, centred pivot",
         {1, 1},
         {1, 1},
         {0.5f, 0.5f},
         {-25, -15},
         {50, 30},
         {-25, -15, 50, 30},
         {175, 85}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {-190, -80, 380, 160},
         {0, 0}},
        {"stretched horizontally, pivot top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -10},
         {0, 40},
         {-200, -40, 400, 40},
         {0, 90}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rt = CreateUIObject(c.name, &panel.gameObject());
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchoredPosition);
        EXPECT_EQ(rt.GetRect(), c.expectedRect);
        Vector3 local = rt.gameObject().transform().localPosition;
        EXPECT_EQ(Vector2(local.x, local.y), c.expectedLocal);
        EXPECT_EQ(rt.AnchoredPosition(), c.anchoredPosition);
    }
}

TEST_F(RectTransformTest, ElementsFollowTheirAnchorsWhenTheParentResizes) {
    RectTransform& corner = CreateUIObject("Corner", &panel.gameObject());
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetSizeDelta({20, 20});
    corner.SetAnchoredPosition({-10, -10});
    RectTransform& fill = CreateUIObject("Fill", &panel.gameObject());
    fill.SetAnchors({0, 0}, {1, 1});
    // With anchors at opposite corners, a zero sizeDelta means exactly the parent's size, so this
    // element has to grow along with the panel.
    fill.SetSizeDelta({0, 0});

    panel.SetSizeDelta({600, 300});
    // The Transform itself follows at once, for code that reads it directly.
    ExpectNear(corner.gameObject().transform().GetPosition(), Vector3(Screen({290, 140})));
    // The top-right corner of the panel is now at (300, 150), so the element moves to (290, 140).
    // Its offset from the anchor is the stored value and must not change with it.
    EXPECT_EQ(corner.AnchoredPosition(), Vector2(-10, -10));
    ExpectNear(corner.Position(), Vector3(Screen({290, 140})));
    EXPECT_EQ(fill.GetRect().Size(), Vector2(600, 300));

    // A new screen size reaches the Transforms by the next frame.
    Engine::Screen::SetSize(kWidth / 2, kHeight / 2);
    driver.AdvanceFrame();
    // The panel is centred on the canvas, so it lands in the middle of the halved screen, a
    // quarter of the old width and height.
    ExpectNear(panel.gameObject().transform().GetPosition(), {kWidth / 4.0f, kHeight / 4.0f, 0});
    Engine::Screen::SetSize(kWidth, kHeight);
}

TEST_F(RectTransformTest, StretchedAndSizedElementsTakeTheirPlaceInTheParent) {
    // The right three quarters of the panel's upper half, whatever the panel's size.
    RectTransform& part =
        CreateStretchedUIObject("Part", panel.gameObject(), {0.25f, 0.5f}, {1.0f, 1.0f});
    // The anchors span 0.75 of 400 and 0.5 of 200. That area runs from -100 to 200 in x and from 0
    // to 100 in y, so its centre is (50, 50).
    EXPECT_EQ(part.GetRect().Size(), Vector2(300, 100));
    ExpectNear(part.Position(), Vector3(Screen({50, 50})));
    RectTransform& sized = CreateSizedUIObject("Sized", panel.gameObject(), {40, 20}, {30, -10});
    EXPECT_EQ(sized.GetRect().Size(), Vector2(40, 20));
    ExpectNear(sized.Position(), Vector3(Screen({30, -10})));
    // Stretching an element placed before drops its size and offset.
    StretchOver(sized);
    EXPECT_EQ(sized.AnchoredPosition(), Vector2(0, 0));

    panel.SetSizeDelta({600, 300});
    EXPECT_EQ(part.GetRect().Size(), Vector2(450, 150));
    // Shows that the old size is gone and not merely hidden: a leftover sizeDelta of (40, 20)
    // would give 640 x 320.
    EXPECT_EQ(sized.GetRect().Size(), Vector2(600, 300));
}

TEST_F(RectTransformTest, MovingTheTransformIsTakenOverAsTheAnchoredPosition) {
    RectTransform& slot = CreateUIObject("Slot", &panel.gameObject());
    // Anchored to the panel's bottom-left corner, the slot sits at (-200 + 50, -100 + 50) = (-150,
    // -50) from the centre of the screen.
    slot.SetAnchors({0, 0}, {0, 0});
    slot.SetAnchoredPosition({50, 50});
    RectTransform& piece = CreateUIObject("Piece", &canvas.gameObject());
    piece.SetAnchoredPosition({300, 300});

    // As the wallet does: reparent keeping the world pose, then zero the local position.
    piece.gameObject().SetParent(&slot.gameObject(), true);
    ExpectNear(piece.Position(), Vector3(Screen({300, 300})));
    // A direct write to the Transform has to come back as the anchored position. The numbers are
    // the same because the piece is anchored at the centre of the slot, which is also the slot's
    // pivot.
    piece.gameObject().transform().localPosition = {0, 10, 0};
    EXPECT_EQ(piece.AnchoredPosition(), Vector2(0, 10));
    ExpectNear(piece.Position(), Vector3(Screen({-200 + 50, -100 + 50 + 10})));

    piece.gameObject().transform().SetPosition(Vector3(Screen({1, 2})));
    ExpectNear(piece.Position(), Vector3(Screen({1, 2})));
    // A world position is taken over in the same way: x = 1 on screen, less the slot's -150, gives
    // 151.
    EXPECT_NEAR(piece.AnchoredPosition().x, 1 - (-150), 1e-3f);
}

TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchors) {
    RectTransform& rt = CreateUIObject("R", &panel.gameObject());
    rt.SetAnchors({0, 0}, {1, 1});
    // Offsets are the distances of the rectangle's corners from their anchors. The corners come to
    // (-190, -80) and (170, 60), which makes 360 x 140. The rect is measured from the centred
    // pivot, so it reads -180, -70 although the element itself is off centre.
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    EXPECT_EQ(rt.GetRect(), Rect(-180, -70, 360, 140));
    EXPECT_EQ(rt.OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt.OffsetMax(), Vector2(-30, -40));
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_EQ(rt.GetRect().width, 100);
    // The anchors stay put and still span 400, so a width of 100 has to be stored as 100 - 400 =
    // -300.
    EXPECT_EQ(rt.SizeDelta().x, -300);
}

TEST_F(RectTransformTest, WorldCornersHonourRotationAndScale) {
    RectTransform& rt = CreateUIObject("R", &panel.gameObject());
    rt.SetSizeDelta({100, 50});
    rt.gameObject().transform().localScale = {2, 2, 1};
    rt.gameObject().transform().localRotation = Quaternion::Euler(0, 0, 90);
    auto corners = rt.GetWorldCorners();
    Vector3 c = Vector3(Screen({0, 0}));
    // Scaled by two the bottom-left corner lies at (-100, -50); a quarter turn
    // anticlockwise takes it to (50, -100).
    ExpectNear(corners[0], c + Vector3(50, -100, 0));
    // Corners run from bottom-left to top-left, top-right and bottom-right in the element's own
    // frame, and keep that order when it is turned. The top-left at (-100, 50) goes to (-50,
    // -100), so on screen it ends up at the lower left.
    ExpectNear(corners[1], c + Vector3(-50, -100, 0));
    ExpectNear(corners[2], c + Vector3(-50, 100, 0));
    ExpectNear(corners[3], c + Vector3(50, 100, 0));
    // Scale and turn both work about the pivot, here the centre, which therefore stays where it
    // was.
    ExpectNear(rt.WorldCenter(), c);
}

TEST_F(RectTransformTest, OverlayCanvasCoversTheScreenAtItsScaleFactor) {
    canvas.scaleMode = ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {3840, 2160};
    // Until the match value is set the width decides, and the screen is half as wide as the
    // reference.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    canvas.matchWidthOrHeight = 1.0f;
    Engine::Screen::SetSize(1920, 2160);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);  // matched on height
    canvas.matchWidthOrHeight = 0.5f;             // halfway in log space: sqrt(0.5 * 1)
    // A plain average of the two factors would be 0.75 instead of about 0.707.
    EXPECT_NEAR(canvas.ScaleFactor(), std::sqrt(0.5f), 1e-5f);
    Engine::Screen::SetSize(kWidth, kHeight);
    canvas.matchWidthOrHeight = 0.0f;
    auto corners = canvas.rectTransform().GetWorldCorners();
    ExpectNear(corners[0], {0, 0, 0});
    ExpectNear(corners[2], {kWidth, kHeight, 0});
    // The corners are in pixels but the rect is in reference units, twice as many at a scale of
    // 0.5.
    EXPECT_EQ(canvas.rectTransform().GetRect().Size(), Vector2(3840, 2160));
    // A new reference resolution counts at once, as does going back to a constant size.
    canvas.referenceResolution = {960, 540};
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2.0f);
    EXPECT_EQ(canvas.rectTransform().GetRect().Size(), Vector2(960, 540));
    canvas.scaleMode = ScaleMode::ConstantPixelSize;
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
    EXPECT_EQ(canvas.rectTransform().GetRect().Size(), Vector2(kWidth, kHeight));
}

// A stage of fixed proportions: whatever the window, the root keeps the reference size and is
// fitted whole into the window, centred; on a camera canvas it lands on the same pixels.
TEST_F(RectTransformTest, AReferenceSizedRootIsFittedWholeAndCentred) {
    canvas.scaleMode = ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1920, 1080};
    // The smaller of the two ratios is used so that the whole root fits. At 800 x 600 that is 800
    // / 1920, giving 800 x 450 with 75 left above and below. At 2560 x 1080 it is 1, leaving 320
    // on either side.
    canvas.keepReferenceSize = true;
    SceneObject& camObject = CreateObject("Camera");
    camObject.transform().SetPosition({0, 0, -10});
    Camera& camera = camObject.AddComponent<Camera>();
    struct Case {
        int width, height;
        Rect onScreen;  // the root's screen rectangle
    };
    for (const Case& c : {Case{800, 600, {0, 75, 800, 450}}, Case{2560, 1080, {320, 0, 1920, 1080}},
                          Case{3840, 2160, {0, 0, 3840, 2160}}}) {
        Engine::Screen::SetSize(c.width, c.height);
        for (const bool onCamera : {false, true}) {
            canvas.renderMode =
                onCamera ? RenderMode::ScreenSpaceCamera : RenderMode::ScreenSpaceOverlay;
            canvas.worldCamera = onCamera ? &camera : nullptr;
            // The camera passed here has to match the canvas mode. For the overlay it is null, as
            // world positions there are already pixels.
            const Rect r = RectTransformUtility::ScreenRect(canvas.rectTransform(),
                                                            onCamera ? &camera : nullptr);
            EXPECT_EQ(canvas.rectTransform().GetRect().Size(), Vector2(1920, 1080));
            EXPECT_NEAR(r.x, c.onScreen.x, 0.05f) << c.width << "x" << c.height;
            EXPECT_NEAR(r.y, c.onScreen.y, 0.05f) << c.width << "x" << c.height;
            EXPECT_NEAR(r.width, c.onScreen.width, 0.05f) << c.width << "x" << c.height;
            EXPECT_NEAR(r.height, c.onScreen.height, 0.05f) << c.width << "x" << c.height;
        }
    }
    Engine::Screen::SetSize(kWidth, kHeight);
}

TEST_F(RectTransformTest, ScreenPointConversionsOnOverlayAndCameraCanvases) {
    RectTransform& rt = CreateUIObject("R", &panel.gameObject());
    rt.SetSizeDelta({100, 100});
    rt.SetAnchoredPosition({100, 0});
    Vector2 local;
    // The result is measured from the element's pivot at (100, 0), so (120, 30) becomes (20, 30).
    // The assert stops the test before local is read if the conversion fails.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, Screen({120, 30}),
                                                                         nullptr, local));
    EXPECT_NEAR(local.x, 20, 1e-3f);
    EXPECT_NEAR(local.y, 30, 1e-3f);
    // Exactly the top-right corner, since the element ends at x = 150 and y = 50, and edges belong
    // to it. One pixel further is outside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, Screen({150, 50})));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, Screen({151, 0})));

    // The same element on a camera canvas lands on the same pixels.
    SceneObject& camObject = CreateObject("Camera");
    // The camera is moved and tilted, so the canvas lands on the same pixels only if it follows
    // the camera's pose.
    camObject.transform().SetPosition({3, 4, -10});
    camObject.transform().SetRotation(Quaternion::Euler(10, 20, 0));
    Camera& camera = camObject.AddComponent<Camera>();
    canvas.renderMode = RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    canvas.planeDistance = 5;
    Vector2 screen = RectTransformUtility::WorldToScreenPoint(&camera, rt.WorldCenter());
    EXPECT_NEAR(screen.x, Screen({100, 0}).x, 0.05f);
    EXPECT_NEAR(screen.y, Screen({100, 0}).y, 0.05f);
    // These points keep 5 pixels clear of the edge at 150, since projecting through the camera
    // brings small rounding errors.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, Screen({145, 45}), &camera));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, Screen({155, 0}), &camera));
}

TEST_F(RectTransformTest, CopiesKeepTheirPlacement) {
    RectTransform& rt = CreateUIObject("Template", &panel.gameObject());
    // Anchors, size and offset are all set to particular values, so a copy that lost one of them
    // and fell back to a default would show.
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetSizeDelta({30, 40});
    rt.SetAnchoredPosition({15, -20});
    SceneObject& copy = Instantiate(rt.gameObject(), &panel.gameObject());
    RectTransform* copyRect = RectTransform::Of(copy);
    ASSERT_NE(copyRect, nullptr);
    EXPECT_EQ(copyRect->AnchoredPosition(), Vector2(15, -20));
    EXPECT_EQ(copyRect->GetRect(), rt.GetRect());
    // The copy goes under the same parent, so an equal placement must also give the same world
    // position.
    ExpectNear(copyRect->Position(), rt.Position());
}

}  // namespace
}  // namespace UiTest
