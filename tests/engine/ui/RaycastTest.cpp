// Which elements lie under a screen point, and in what order: sibling order, canvas sorting,
// canvas groups, inactive and disabled elements, and world-space canvases seen through a
// moving camera.
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Device.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/Text.h"

namespace UiTest {
namespace {

using ::testing::ElementsAre;

// Lists the hits in the order RaycastAll returns them, topmost first, so an ElementsAre check
// covers both which elements are hit and how they are stacked. A point with nothing under it gives
// an empty list.
std::vector<std::string> NamesAt(Vector2 screen) {
    std::vector<std::string> names;
    for (const auto& hit : Raycaster::RaycastAll(screen)) names.push_back(hit.gameObject->Name());
    return names;
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class RaycastTest : public UiFixture {};

TEST_F(RaycastTest, LaterSiblingsAndChildrenAreOnTop) {
    // Along x, Back covers -100 to 100, BackChild -25 to 25 and Front, centred at 20, -30 to 70.
    // So x = 0 lies in all three, -60 in Back alone and 500 in none.
    Image& back = MakeImage("Back", canvas.gameObject(), {0, 0}, {200, 200});
    MakeImage("BackChild", back.gameObject(), {0, 0}, {50, 50});
    MakeImage("Front", canvas.gameObject(), {20, 0}, {100, 100});
    // Front beats BackChild although BackChild is nested deeper: a later sibling covers the whole
    // subtree of an earlier one.
    EXPECT_THAT(NamesAt(Screen({0, 0})), ElementsAre("Front", "BackChild", "Back"));
    EXPECT_THAT(NamesAt(Screen({-60, 0})), ElementsAre("Back"));
    EXPECT_THAT(NamesAt(Screen({500, 0})), ElementsAre());

    // Reordering siblings reorders hits at once.
    back.gameObject().SetAsLastSibling();
    // Back takes its child along to the top. No frame is advanced in between, so the order has to
    // be read from the tree as it is now.
    EXPECT_THAT(NamesAt(Screen({0, 0})), ElementsAre("BackChild", "Back", "Front"));
    auto hits = Raycaster::RaycastAll(Screen({0, 0}));
    ASSERT_EQ(hits.size(), 3u);
    // The index counts down from the topmost hit, which is 0, while depth runs the other way and
    // is larger nearer the top.
    EXPECT_EQ(hits[0].index, 0);
    EXPECT_EQ(hits[2].index, 2);
    EXPECT_GT(hits[0].depth, hits[1].depth);
}

TEST_F(RaycastTest, EdgesCountAsInside) {
    MakeImage("Box", canvas.gameObject(), {0, 0}, {100, 100});
    // A box 100 wide around the centre has its edges at -50 and 50. Both opposite corners must
    // hit, so neither end of the range may be exclusive; 50.01 is already outside.
    EXPECT_THAT(NamesAt(Screen({50, 50})), ElementsAre("Box"));
    EXPECT_THAT(NamesAt(Screen({-50, -50})), ElementsAre("Box"));
    EXPECT_THAT(NamesAt(Screen({50.01f, 0})), ElementsAre());
}

TEST_F(RaycastTest, CanvasSortingOrderThenOverlayAboveWorld) {
    MakeImage("OnDefault", canvas.gameObject(), {0, 0}, {100, 100});
    Canvas& high = MakeCanvas("High", RenderMode::ScreenSpaceOverlay, 5);
    MakeImage("OnHigh", high.gameObject(), {0, 0}, {100, 100});
    Canvas& low = MakeCanvas("Low", RenderMode::ScreenSpaceOverlay, -1);
    MakeImage("OnLow", low.gameObject(), {0, 0}, {100, 100});
    // The sorting orders 5, 0 and -1 decide here, not the order of creation: Low was made last and
    // still ends up at the bottom.
    EXPECT_THAT(NamesAt(Screen({0, 0})), ElementsAre("OnHigh", "OnDefault", "OnLow"));

    // A camera canvas of the same order sits below the overlay, whatever its creation order.
    SceneObject& camObject = CreateObject("Camera");
    camObject.transform().SetPosition({0, 0, -10});
    Camera& camera = camObject.AddComponent<Camera>();
    Canvas& onCamera = MakeCanvas("CameraCanvas", RenderMode::ScreenSpaceCamera, 0);
    onCamera.worldCamera = &camera;
    onCamera.planeDistance = 5;
    MakeImage("OnCamera", onCamera.gameObject(), {0, 0}, {100, 100});
    // The render mode only breaks the tie at order 0. OnCamera falls below OnDefault but stays
    // above OnLow, whose overlay canvas has the lower order -1.
    EXPECT_THAT(NamesAt(Screen({0, 0})), ElementsAre("OnHigh", "OnDefault", "OnCamera", "OnLow"));

    // A nested canvas with its own sorting order lifts its subtree.
    Image& panel = MakeImage("Panel", low.gameObject(), {0, 0}, {100, 100});
    // The canvas is added to Panel itself, so Panel's own image moves with it: order 10 puts it
    // above High's 5, although its parent canvas Low has -1.
    Canvas& nested = panel.gameObject().AddComponent<Canvas>();
    nested.overrideSorting = true;
    nested.sortingOrder = 10;
    EXPECT_THAT(NamesAt(Screen({0, 0})),
                ElementsAre("Panel", "OnHigh", "OnDefault", "OnCamera", "OnLow"));
    nested.SetEnabled(false);  // a disabled canvas hides its subtree
    // Panel is gone from the list altogether; it does not fall back to the sorting order of Low.
    EXPECT_THAT(NamesAt(Screen({0, 0})), ElementsAre("OnHigh", "OnDefault", "OnCamera", "OnLow"));
}

TEST_F(RaycastTest, CanvasGroupsBlockingAlphaAndIgnoreParent) {
    Image& panel = MakeImage("Panel", canvas.gameObject(), {0, 0}, {300, 300});
    Image& button = MakeImage("Button", panel.gameObject(), {0, 0}, {100, 100});
    CanvasGroup& group = panel.gameObject().AddComponent<CanvasGroup>();

    group.alpha = 0.0f;  // transparent is still hit
    EXPECT_THAT(NamesAt(Screen({0, 0})), ElementsAre("Button", "Panel"));
    // The group sits on Panel, and its alpha of 0 reaches Button's drawn colour as well.
    EXPECT_FLOAT_EQ(button.DrawColor().a, 0.0f);

    group.interactable = false;  // not interactable is still hit
    EXPECT_THAT(NamesAt(Screen({0, 0})), ElementsAre("Button", "Panel"));

    // Unlike alpha and interactable, this flag does decide hits, and it does so for the element
    // with the group and for everything below it.
    group.blocksRaycasts = false;
    EXPECT_THAT(NamesAt(Screen({0, 0})), ElementsAre());

    CanvasGroup& inner = button.gameObject().AddComponent<CanvasGroup>();
    // Button now answers to its own group alone, so it is hit again and is drawn with alpha 1,
    // although Panel's group still has alpha 0 and still lets hits through.
    inner.ignoreParentGroups = true;
    EXPECT_THAT(NamesAt(Screen({0, 0})), ElementsAre("Button"));
    // The static query gives the result after the groups above are taken into account, so parent
    // and child can differ.
    EXPECT_TRUE(CanvasGroup::BlocksRaycasts(button.gameObject()));
    EXPECT_FALSE(CanvasGroup::BlocksRaycasts(panel.gameObject()));
    EXPECT_FLOAT_EQ(button.DrawColor().a, 1.0f);

    group.SetEnabled(false);  // a disabled group has no say
    // Panel is hit again though its group still has blocksRaycasts set to false, which shows that
    // the enabled flag is looked at first.
    EXPECT_THAT(NamesAt(Screen({0, 0})), ElementsAre("Button", "Panel"));
}

TEST_F(RaycastTest, InactiveDisabledAndNonTargetsAreNotHit) {
    // All four images share one rectangle, so whichever of them can still be hit shows up at the
    // centre. Each of the first three is then ruled out in its own way: inactive object, disabled
    // component, no raycast target.
    Image& a = MakeImage("A", canvas.gameObject(), {0, 0}, {100, 100});
    Image& b = MakeImage("B", canvas.gameObject(), {0, 0}, {100, 100});
    Image& c = MakeImage("C", canvas.gameObject(), {0, 0}, {100, 100});
    Image& d = MakeImage("D", canvas.gameObject(), {0, 0}, {100, 100});
    Text& label = CreateUIObject("Label", &d.gameObject()).gameObject().AddComponent<Text>();
    // The label is a child of D and would come before it in the list if it took hits.
    label.raycastTarget = false;
    a.gameObject().SetActive(false);
    b.SetEnabled(false);
    c.raycastTarget = false;
    EXPECT_THAT(NamesAt(Screen({0, 0})), ElementsAre("D"));
    d.transform().localScale = {0, 0, 0};  // a popup shrunk to nothing is not there
    EXPECT_THAT(NamesAt(Screen({0, 0})), ElementsAre());
    // An element needs all its ancestors active: A is switched on next, yet stays unhit while the
    // canvas is off.
    canvas.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    EXPECT_THAT(NamesAt(Screen({0, 0})), ElementsAre());
    canvas.gameObject().SetActive(true);
    // Only A comes back: B is still disabled, C is still no target and D is still scaled to zero.
    EXPECT_THAT(NamesAt(Screen({0, 0})), ElementsAre("A"));
    Destroy(a.gameObject());
    // A destroyed object drops out at once, before the end of the frame at which it is freed.
    EXPECT_THAT(NamesAt(Screen({0, 0})), ElementsAre());
}

// Every kind of change between two raycasts in the same frame is seen by the second one.
TEST_F(RaycastTest, RaycastsSeeChangesMadeSinceTheLastOne) {
    Image& a = MakeImage("A", canvas.gameObject(), {0, 0}, {100, 100});
    // B starts as a bare element without a graphic. The first raycast passes over it, so adding
    // the image later tests an element that was already there.
    SceneObject& b = CreateUIObject("B", &canvas.gameObject()).gameObject();
    RectTransform& bRect = *RectTransform::Of(b);
    bRect.SetSizeDelta({50, 50});
    Vector2 p = Screen({0, 0});
    EXPECT_THAT(NamesAt(p), ElementsAre("A"));

    b.AddComponent<Image>();  // a graphic added to an element already seen
    EXPECT_THAT(NamesAt(p), ElementsAre("B", "A"));
    bRect.SetSizeDelta({10, 10});  // resized: no longer under (30, 0)
    EXPECT_THAT(NamesAt(Screen({30, 0})), ElementsAre("A"));
    b.transform().localPosition = {30, 0, 0};  // moved through the Transform
    // B is 10 wide and now centred at 30, so it covers 25 to 35.
    EXPECT_THAT(NamesAt(Screen({30, 0})), ElementsAre("B", "A"));
    b.transform().localRotation = Quaternion::Euler(0, 90, 0);  // edge-on: no area
    EXPECT_THAT(NamesAt(Screen({30, 0})), ElementsAre("A"));
    b.transform().localRotation = Quaternion::Identity();

    CanvasGroup& group = a.gameObject().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    // The group is on A, and B is A's sibling, so only A lets the hit through.
    EXPECT_THAT(NamesAt(Screen({30, 0})), ElementsAre("B"));
    // The group is set back first, so that the next change is the only thing that can keep A from
    // being hit.
    group.blocksRaycasts = true;
    a.raycastTarget = false;
    EXPECT_THAT(NamesAt(Screen({30, 0})), ElementsAre("B"));
    a.raycastTarget = true;

    SceneObject& c = MakeImage("C", a.gameObject(), {30, 0}, {20, 20}).gameObject();
    // C is A's child, so it lies above A but below B, the later sibling of A.
    EXPECT_THAT(NamesAt(Screen({30, 0})), ElementsAre("B", "C", "A"));
    c.SetParent(&canvas.gameObject(), true);  // reparented on top of everything
    EXPECT_THAT(NamesAt(Screen({30, 0})), ElementsAre("C", "B", "A"));
    Destroy(c);
    driver.AdvanceFrame();  // freed at the end of the frame
    EXPECT_THAT(NamesAt(Screen({30, 0})), ElementsAre("B", "A"));
    // An element made after another was freed must be found too, on top as the last sibling.
    SceneObject& d = MakeImage("D", canvas.gameObject(), {30, 0}, {20, 20}).gameObject();
    EXPECT_THAT(NamesAt(Screen({30, 0})), ElementsAre("D", "B", "A"));
    Engine::Screen::SetSize(kWidth * 2, kHeight * 2);  // the overlay canvas grows
    // With the size doubled, the centre of the screen is at (kWidth, kHeight), so the elements 30
    // to the right of the centre are now under this point.
    EXPECT_THAT(NamesAt(Vector2{kWidth + 30.0f, kHeight + 0.0f}), ElementsAre("D", "B", "A"));
    Engine::Screen::SetSize(kWidth, kHeight);
    (void)d;
}

// A world-space canvas standing in a room, turned away from the z axis.
class WorldCanvasTest : public UiFixture {
protected:
    // References must be bound when the fixture is built, hence the lambdas called on the spot.
    // Members are initialised in the order of declaration, so world has to stay above target,
    // which is made inside it.
    Camera& camera = [&]() -> Camera& {
        SceneObject& o = CreateObject("Main Camera");
        o.SetTag(Camera::MAIN_CAMERA_TAG);
        return o.AddComponent<Camera>();
    }();
    // At a scale of 0.01 the 800 by 600 canvas measures 8 by 6 world units. It is centred at (1,
    // 2, 10) and turned 35 degrees about the vertical axis.
    Canvas& world = [&]() -> Canvas& {
        Canvas& c = MakeCanvas("Laptop", RenderMode::WorldSpace);
        RectTransform& rt = c.rectTransform();
        rt.SetSizeDelta({800, 600});
        c.gameObject().transform().SetPosition({1, 2, 10});
        c.gameObject().transform().SetRotation(Quaternion::Euler(0, 35, 0));
        c.gameObject().transform().localScale = {0.01f, 0.01f, 0.01f};
        return c;
    }();
    // Its half size is 40 by 30 canvas units, which the offsets given to ScreenOf are chosen
    // around. It sits away from the canvas centre, so a mix-up of the two would show.
    Image& target = MakeImage("Target", world.gameObject(), {150, -100}, {80, 60});

    // The roll is multiplied on the right, so it turns the camera about its own viewing axis:
    // lookAt stays in the middle of the view at any roll.
    void PlaceCamera(Vector3 position, Vector3 lookAt, float roll = 0.0f) {
        Transform& t = camera.gameObject().transform();
        t.SetPosition(position);
        t.SetRotation(Quaternion::LookRotation(lookAt - position) * Quaternion::Euler(0, 0, roll));
    }
    // Goes the opposite way to a raycast: from a point on the target to the world and on to the
    // screen. The z of the screen point is dropped, so the caller must use points that are in
    // front of the camera.
    Vector2 ScreenOf(Vector2 localOnTarget) {
        Vector3 w = target.transform().TransformPoint(Vector3(localOnTarget));
        Vector3 s = camera.WorldToScreenPoint(w);
        return {s.x, s.y};
    }
};

TEST_F(WorldCanvasTest, HitThroughTheCameraAtAnyPose) {
    struct Pose {
        const char* name;
        Vector3 position;
        float roll;
    };
    // The cameras stand at different distances and sides and all look at the canvas centre; two of
    // them also roll, so the target appears skewed and tilted.
    const Pose poses[] = {{"in front", {1, 2, 0}, 0.0f},
                          {"from the left, rolled", {-6, 4, 3}, 20.0f},
                          {"close from the right", {5, 1, 6}, -15.0f}};
    for (const auto& pose : poses) {
        SCOPED_TRACE(pose.name);
        PlaceCamera(pose.position, {1, 2, 10}, pose.roll);
        EXPECT_EQ(Top(ScreenOf({0, 0})), &target.gameObject());
        EXPECT_EQ(Top(ScreenOf({38, 28})), &target.gameObject());  // just inside the corner
        // 42 is just past the half width of 40, and -32 in the next check just past the half
        // height of 30.
        EXPECT_EQ(Top(ScreenOf({42, 0})), nullptr);                // just beside it
        EXPECT_EQ(Top(ScreenOf({0, -32})), nullptr);
        auto hits = Raycaster::RaycastAll(ScreenOf({0, 0}));
        // Only the target has a graphic; the canvas around it gives no hit of its own.
        ASSERT_EQ(hits.size(), 1u);
        Vector3 centre = target.rectTransform().WorldCenter();
        EXPECT_NEAR(hits[0].worldPosition.x, centre.x, 1e-3f);
        EXPECT_NEAR(hits[0].worldPosition.z, centre.z, 1e-3f);
        // The distance is the straight line from the camera's position to the point hit, not the
        // depth along the viewing direction. The two differ here because the target lies off the
        // viewing axis.
        EXPECT_NEAR(hits[0].distance,
                    (centre - camera.gameObject().transform().GetPosition()).Magnitude(), 1e-3f);
    }
}

TEST_F(WorldCanvasTest, NothingIsHitBehindTheCamera) {
    PlaceCamera({1, 2, 20}, {1, 2, 30});  // past the canvas, looking away
    // A line through a pixel, extended backwards, could still meet the canvas plane, so a raycast
    // must accept only points in front of the camera. A grid of points 120 pixels apart covers the
    // screen.
    for (float x = 0; x < kWidth; x += 120)
        for (float y = 0; y < kHeight; y += 120) ASSERT_EQ(Top({x, y}), nullptr);
}

TEST(DrawListTest, BackToFrontWithCornersAndGroupAlpha) {
    // The test brings its own driver with a fixed 800 by 600 screen, so the corner positions below
    // can be written as plain numbers.
    HeadlessDriver driver{HeadlessDriver::DEFAULT_STEP, 800, 600};
    RectTransform& rt = CreateUIObject("Canvas");
    rt.gameObject().AddComponent<Canvas>();
    RectTransform& panel = CreateUIObject("Panel", &rt.gameObject());
    panel.SetSizeDelta({200, 100});
    Image& image = panel.gameObject().AddComponent<Image>();
    image.color = Color(1, 0, 0, 0.5f);
    panel.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    RectTransform& child = CreateUIObject("Label", &panel.gameObject());
    child.gameObject().AddComponent<Text>().text = "<b>Hi</b>";
    std::vector<DrawItem> items;
    CollectDrawList(items);
    // The canvas object has no graphic and therefore gives no item. The list runs back to front,
    // so the panel comes before its label, the reverse of the order of raycast hits.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].graphic, &image);
    // The image's own alpha is multiplied by the group's: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.25f);
    // The panel is 200 by 100 around the screen centre (400, 300), so it spans 300 to 500 across
    // and 250 to 350 up. Corner 0 is on the left edge and corner 2 on the top edge.
    EXPECT_NEAR(items[0].worldCorners[0].x, 300, 1e-3f);
    EXPECT_NEAR(items[0].worldCorners[2].y, 350, 1e-3f);
    EXPECT_EQ(items[1].graphic->gameObject().Name(), "Label");
}

// Items of several canvases interleave by sorting order; corners match the elements' own world
// corners whether they are only moved or also turned and scaled.
TEST(DrawListTest, CanvasesInterleaveBySortingOrderWithTrueCorners) {
    HeadlessDriver driver{HeadlessDriver::DEFAULT_STEP, 800, 600};
    auto canvasAt = [](const std::string& name, int order) -> SceneObject& {
        RectTransform& rt = CreateUIObject(name);
        rt.gameObject().AddComponent<Canvas>().sortingOrder = order;
        return rt.gameObject();
    };
    auto image = [](const std::string& name, SceneObject& parent, Vector2 at) -> RectTransform& {
        RectTransform& rt = CreateUIObject(name, &parent);
        rt.SetSizeDelta({40, 20});
        rt.SetAnchoredPosition(at);
        rt.gameObject().AddComponent<Image>();
        return rt;
    };
    SceneObject& front = canvasAt("Front", 5);
    image("F1", front, {-100, 50});
    // Nested belongs to Front in the tree but sorts at -1, below Back at 0. It has no graphic, so
    // only its children appear in the list.
    RectTransform& nested = CreateUIObject("Nested", &front);
    nested.SetAnchoredPosition({30, -20});
    Canvas& nestedCanvas = nested.gameObject().AddComponent<Canvas>();
    nestedCanvas.overrideSorting = true;
    nestedCanvas.sortingOrder = -1;
    // N1 is turned and unevenly scaled, and N1child inherits both without any rotation of its own,
    // so its corners come out right only if the parent's whole transform is applied.
    RectTransform& turned = image("N1", nested.gameObject(), {10, 10});
    turned.gameObject().transform().localRotation = Quaternion::Euler(0, 0, 30);
    turned.gameObject().transform().localScale = {2, 0.5f, 1};
    image("N1child", turned.gameObject(), {5, 0});
    image("F2", front, {100, -50});
    SceneObject& back = canvasAt("Back", 0);
    image("B1", back, {0, 0});

    std::vector<DrawItem> items;
    CollectDrawList(items);
    std::vector<std::string> names;
    for (const DrawItem& item : items) {
        names.push_back(item.graphic->gameObject().Name());
        // The element's own accessor serves as the reference. Corners get a tolerance because they
        // are computed in floating point; the local rectangle below is not affected by the
        // transform and must match exactly.
        const auto expected = item.graphic->rectTransform().GetWorldCorners();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(item.worldCorners[i].x, expected[i].x, 1e-3f) << names.back() << i;
            EXPECT_NEAR(item.worldCorners[i].y, expected[i].y, 1e-3f) << names.back() << i;
            EXPECT_NEAR(item.worldCorners[i].z, expected[i].z, 1e-3f) << names.back() << i;
        }
        const Rect own = item.graphic->rectTransform().GetRect();
        EXPECT_EQ(item.rect.x, own.x) << names.back();
        EXPECT_EQ(item.rect.y, own.y) << names.back();
        EXPECT_EQ(item.rect.width, own.width) << names.back();
        EXPECT_EQ(item.rect.height, own.height) << names.back();
    }
    // The order values are -1, 0 and 5. F2 was made after Nested, yet it stays with F1, since
    // Nested's subtree is taken out of Front and sorted alone.
    EXPECT_THAT(names, ::testing::ElementsAre("N1", "N1child", "B1", "F1", "F2"));
    // Asked again with nothing changed, the same list.
    std::vector<DrawItem> again;
    CollectDrawList(again);
    // Stops the test on a different length, as the loop below indexes both lists.
    ASSERT_EQ(again.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(again[i].graphic, items[i].graphic);
}

// The draw list is walked from a snapshot of the tree (like the raycast): after every kind of
// change to the tree it must still list what a walk of the live tree finds, with the same
// rectangles, corners and colours.
TEST(DrawListTest, FollowsEveryChangeOfTheTree) {
    HeadlessDriver driver{HeadlessDriver::DEFAULT_STEP, 800, 600};
    RectTransform& canvas = CreateUIObject("Canvas");
    Canvas& root = canvas.gameObject().AddComponent<Canvas>();
    auto element = [](const std::string& name, SceneObject& parent, Vector2 at,
                      Vector2 size) -> RectTransform& {
        RectTransform& rt = CreateUIObject(name, &parent);
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(at);
        return rt;
    };
    RectTransform& left = element("Left", canvas.gameObject(), {-150, 0}, {200, 300});
    RectTransform& right = element("Right", canvas.gameObject(), {150, 0}, {200, 300});
    CanvasGroup& group = right.gameObject().AddComponent<CanvasGroup>();
    std::vector<RectTransform*> pieces;
    // Even pieces go to Left and odd ones to Right, so P1, P3 and P5 are under the group that is
    // faded later.
    for (int i = 0; i < 6; ++i) {
        RectTransform& piece = element("P" + std::to_string(i), (i % 2 ? right : left).gameObject(),
                                       {float(i) * 7.0f, float(i) * 11.0f}, {40, 20});
        piece.gameObject().AddComponent<Image>();
        // These pointers do not keep the pieces alive. Once P1 has been destroyed and the frame
        // advanced, no later change may use pieces[1].
        pieces.push_back(&piece);
    }
    // Its size follows Left's, so resizing Left must change its rectangle although nothing is set
    // on the child itself.
    RectTransform& stretched = CreateStretchedUIObject("Stretched", left.gameObject());
    stretched.gameObject().AddComponent<Image>();
    RectTransform& nested = element("Nested", right.gameObject(), {0, -100}, {100, 50});
    // It does not override sorting, and must not: the reference walk below lists plain tree order
    // and knows nothing of sorting orders.
    Canvas& nestedCanvas = nested.gameObject().AddComponent<Canvas>();
    element("InNested", nested.gameObject(), {0, 0}, {30, 30}).gameObject().AddComponent<Image>();

    // What a walk of the live tree lists, through the elements' own accessors.
    std::function<void(const SceneObject&, std::vector<std::string>&)> live =
        [&](const SceneObject& o, std::vector<std::string>& out) {
            // Returning here leaves out the whole subtree. IsDestroyed matters in the check made
            // between Destroy and the end of the frame, while the object is still among its
            // parent's children.
            if (!o.ActiveSelf() || o.IsDestroyed())
                return;
            // A disabled nested canvas hides everything below it as well. The root canvas is
            // exempt from the test and is not disabled by any of the changes.
            if (Canvas* c = o.GetComponent<Canvas>(); c && c != &root && !c->Enabled())
                return;
            // A disabled graphic hides only itself, so the walk still goes on to the children.
            // Adding the parent before its children gives back-to-front order.
            if (Graphic* g = o.GetComponent<Graphic>(); g && g->Enabled())
                out.push_back(o.Name());
            for (const auto& child : o.Children()) live(*child, out);
        };
    // Compares the collected list with the live tree; the text names the change in any failure
    // message.
    auto check = [&](const std::string& what) {
        std::vector<DrawItem> items;
        CollectDrawList(items);
        std::vector<std::string> names, expected;
        live(canvas.gameObject(), expected);
        for (const DrawItem& item : items) {
            names.push_back(item.graphic->gameObject().Name());
            const RectTransform& rt = item.graphic->rectTransform();
            const auto corners = rt.GetWorldCorners();
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(item.worldCorners[i].x, corners[i].x, 1e-3f) << what << names.back();
                EXPECT_NEAR(item.worldCorners[i].y, corners[i].y, 1e-3f) << what << names.back();
            }
            const Rect own = rt.GetRect();
            EXPECT_EQ(item.rect.width, own.width) << what << names.back();
            EXPECT_EQ(item.rect.height, own.height) << what << names.back();
            EXPECT_FLOAT_EQ(item.color.a, item.graphic->DrawColor().a) << what << names.back();
        }
        // Compared as whole lists, so a missing, extra or misplaced element fails here, even
        // though the loop above looks only at items that were collected.
        EXPECT_EQ(names, expected) << what;
    };
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes build on one another: each runs on the tree the earlier ones left behind, so
    // moving or removing an entry alters what the later ones test. Nothing happens while the list
    // is built; the lambdas hold references and run in the loop at the end.
    const std::vector<Change> changes{
        {"a piece moved",
         [&] {
             pieces[0]->SetAnchoredPosition({60, 60});
         }},
        {"moved by its transform",
         [&] { pieces[1]->gameObject().transform().localPosition.y = -40; }},
        {"a piece resized",
         [&] {
             pieces[2]->SetSizeDelta({10, 90});
         }},
        {"a parent resized under a stretched child",
         [&] {
             // Only Left is touched, from 200 by 300 to 260 by 120; Stretched has to follow.
             left.SetSizeDelta({260, 120});
         }},
        {"a piece deactivated", [&] { pieces[3]->gameObject().SetActive(false); }},
        {"activated again", [&] { pieces[3]->gameObject().SetActive(true); }},
        {"an image disabled",
         [&] { pieces[4]->gameObject().GetComponent<Image>()->SetEnabled(false); }},
        {"a piece to the top", [&] { pieces[0]->gameObject().SetAsLastSibling(); }},
        {"a piece reparented",
         [&] { pieces[5]->gameObject().SetParent(&left.gameObject(), false); }},
        {"a piece made",
         [&] {
             // The new element lands behind Nested among Right's children, so it must come after
             // InNested in the list.
             element("New", right.gameObject(), {5, 5}, {25, 25})
                 .gameObject()
                 .AddComponent<Image>();
         }},
        {"a label added to a plain element",
         [&] { left.gameObject().AddComponent<Text>().text = "L"; }},
        {"a group faded", [&] { group.alpha = 0.4f; }},
        {"a nested canvas disabled", [&] { nestedCanvas.SetEnabled(false); }},
        {"and enabled", [&] { nestedCanvas.SetEnabled(true); }},
        {"a piece destroyed, this frame", [&] { Destroy(pieces[1]->gameObject()); }},
        {"and at the end of the frame", [&] { driver.AdvanceFrame(); }},
        {"an image destroyed",
         [&] {
             // Destroys the component and not its object: P2 stays in the tree without a graphic.
             // The frame is advanced within the same change, so the check sees the state after the
             // image has been freed.
             Destroy(*pieces[2]->gameObject().GetComponent<Image>());
             driver.AdvanceFrame();
         }},
    };
    // Collects the list once before anything changes, so that even the first change meets a
    // snapshot already taken.
    check("at first");
    for (const Change& change : changes) {
        // Exactly one change lies between two checks, so each has to be noticed by itself and
        // cannot be covered by a rebuild that another one caused.
        change.make();
        check(change.what);
    }
}

}  // namespace
}  // namespace UiTest
