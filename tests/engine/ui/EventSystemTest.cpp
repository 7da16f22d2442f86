// Pointer events from injected input: drags that follow the pointer at any canvas scale and
// camera pose, bubbling to ancestors, drop targets, clicks and their listeners, hover.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace UiTest {
namespace {

using ::testing::ElementsAre;

// Drags itself the way the game's money pieces do: to the top of its canvas on begin, then
// by the pointer's movement divided by the canvas scale factor. While dragged it lets hits
// pass, so the drop reaches what lies below.
struct DragPiece : Cloneable<DragPiece>, IBeginDragHandler, IDragHandler, IEndDragHandler {
    // Must be set before a drag starts: the piece moves under this canvas and divides by its scale
    // factor.
    Ref<Canvas> canvas;
    // A run of drag events is logged as one entry, so the expected log does not depend on the
    // number of steps.
    std::vector<std::string> log;
    // The movement carried by the begin event, kept so that a test can compare it with the
    // distance from the press.
    Vector2 firstDelta;

    // The true keeps the piece in place on screen while its parent changes, so its anchored
    // position is rewritten relative to the canvas. As last sibling it lies above the canvas's
    // other children.
    void OnBeginDrag(PointerEventData& e) override {
        log.push_back("begin");
        firstDelta = e.delta;
        gameObject().SetParent(&canvas->gameObject(), true);
        gameObject().SetAsLastSibling();
        group().blocksRaycasts = false;
    }
    void OnDrag(PointerEventData& e) override {
        if (log.empty() || log.back() != "drag")
            log.push_back("drag");
        RectTransform& rt = *RectTransform::Of(gameObject());
        // The delta is in screen pixels, the anchored position in canvas units. At a scale factor
        // of 0.5 a move of 10 pixels becomes 20 units, which shows as 10 pixels again.
        rt.SetAnchoredPosition(rt.AnchoredPosition() + e.delta / canvas->ScaleFactor());
    }
    // Unless hits are switched back on, the piece could not be picked up a second time.
    void OnEndDrag(PointerEventData&) override {
        log.push_back("end");
        group().blocksRaycasts = true;
    }
    // The first call adds a group if the piece has none and later calls find it, so begin and end
    // switch the same component.
    CanvasGroup& group() {
        if (auto* g = GetComponent<CanvasGroup>())
            return *g;
        return gameObject().AddComponent<CanvasGroup>();
    }
};

struct DropZone : Cloneable<DropZone>, IDropHandler {
    std::vector<std::string> dropped;
    // pointerDrag is the object whose handler takes the drag, not the one pressed: a drag begun on
    // a piece's label still logs the piece's name.
    void OnDrop(PointerEventData& e) override { dropped.push_back(e.pointerDrag->Name()); }
};

// Logs events in the order they arrive, so a test can compare whole sequences and also see what
// must not come, such as a click after a drag.
struct Recorder : Cloneable<Recorder>,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IPointerEnterHandler,
                  IPointerExitHandler {
    std::vector<std::string> log;
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
};

class EventSystemTest : public UiFixture {
protected:
    // The parent may be another object on the canvas, but the piece is tied to the fixture's
    // canvas. The world canvas test therefore sets its piece up by hand.
    DragPiece& MakePiece(const std::string& name, SceneObject& parent, Vector2 centre) {
        Image& image = MakeImage(name, parent, centre, {60, 40});
        DragPiece& piece = image.gameObject().AddComponent<DragPiece>();
        piece.canvas = &canvas;
        return piece;
    }
};

TEST_F(EventSystemTest, DraggedPieceFollowsThePointerAtAnyScaleFactor) {
    for (float reference : {1920.0f, 3840.0f, 960.0f}) {
        SCOPED_TRACE(reference);
        canvas.scaleMode = ScaleMode::ScaleWithScreenSize;
        canvas.referenceResolution = {reference, reference * 9 / 16};
        float factor = canvas.ScaleFactor();
        Image& wallet = MakeImage("Wallet", canvas.gameObject(), {-300, 0}, {300, 300});
        DragPiece& piece = MakePiece("Coin", wallet.gameObject(), {20, 10});
        Vector2 start = *UiDriver::ScreenCenter(piece.gameObject());
        // Measured against the wallet, while the later reading is against the canvas. At a factor
        // of 1 the piece goes from 20 in the wallet to -280 on the canvas and ends at 20, so
        // moved.x is 0; taking off the wallet's -300 gives the 300 dragged.
        Vector2 before = RectTransform::Of(piece.gameObject())->AnchoredPosition();

        ui.Drag(start, start + Vector2{300, 200}, 12);

        EXPECT_THAT(piece.log, ElementsAre("begin", "drag", "end"));
        EXPECT_EQ(piece.gameObject().Parent(), &canvas.gameObject());
        Vector2 end = *UiDriver::ScreenCenter(piece.gameObject());
        EXPECT_NEAR(end.x, start.x + 300, 1e-2f);
        EXPECT_NEAR(end.y, start.y + 200, 1e-2f);
        // In canvas units the piece moved by the pointer's pixels over the scale factor.
        Vector2 moved = RectTransform::Of(piece.gameObject())->AnchoredPosition() - before;
        Vector2 walletOffset{-300, 0};  // it left the wallet for the canvas
        EXPECT_NEAR(moved.x - walletOffset.x, 300 / factor, 1e-2f);
        EXPECT_NEAR(moved.y - walletOffset.y, 200 / factor, 1e-2f);
        Destroy(wallet.gameObject());
        // The drag took the piece out of the wallet, so it has to be destroyed separately.
        Destroy(piece.gameObject());
        driver.AdvanceFrame();
    }
}

TEST_F(EventSystemTest, DragStartsAfterTheThresholdWithTheMovementSoFar) {
    DragPiece& piece = MakePiece("Coin", canvas.gameObject(), {0, 0});
    Recorder& recorder = piece.gameObject().AddComponent<Recorder>();
    ui.PointerDown(Screen({0, 0}));
    ui.PointerMove(Screen({4, 3}));  // 5 px: below the 10 px threshold
    EXPECT_TRUE(piece.log.empty());
    ui.PointerMove(Screen({8, 6}));  // 10 px: the drag begins
    EXPECT_THAT(piece.log, ElementsAre("begin", "drag"));
    // The begin event carries all the movement since the press, not just the last step of (4, 3),
    // so the piece does not trail the pointer by the threshold.
    EXPECT_EQ(piece.firstDelta, Vector2(8, 6));
    ui.PointerUp(Screen({8, 6}));
    EXPECT_THAT(piece.log, ElementsAre("begin", "drag", "end"));
    // Released over itself, but it was a drag: no click. (While dragged it let hits pass,
    // so the pointer left it.)
    EXPECT_THAT(recorder.log, ElementsAre("enter", "down", "exit", "up"));

    recorder.log.clear();
    ui.Click(Screen({8, 6}));
    // The pointer left the piece during the drag, so this click begins with a new enter. The mouse
    // then stays over it, and no exit follows.
    EXPECT_THAT(recorder.log, ElementsAre("enter", "down", "up", "click"));
}

TEST_F(EventSystemTest, DropReachesTheZoneBelowAndDragsBubbleToAncestors) {
    Image& zoneImage = MakeImage("Zone", canvas.gameObject(), {300, 0}, {200, 200});
    DropZone& zone = zoneImage.gameObject().AddComponent<DropZone>();
    DragPiece& piece = MakePiece("Note", canvas.gameObject(), {-300, 0});
    Text& label = CreateUIObject("Value", &piece.gameObject()).gameObject().AddComponent<Text>();
    label.text = "5 €";
    // Pressing the label (a raycast target of its own) drags the piece it belongs to.
    ASSERT_EQ(Top(Screen({-300, 0})), &label.gameObject());
    // The label has no drag handler, so its parent, the piece, takes the drag. The piece's group
    // covers the label too; otherwise the label would take the hit at the release point and the
    // zone would get no drop.
    ui.Drag(Screen({-300, 0}), Screen({300, 0}), 6);
    EXPECT_THAT(piece.log, ElementsAre("begin", "drag", "end"));
    EXPECT_THAT(zone.dropped, ElementsAre("Note"));
    EXPECT_EQ(Top(Screen({300, 0})), &label.gameObject());  // hits again after the drag
}

TEST_F(EventSystemTest, ButtonClicksReachListenersUntilRemoved) {
    Image& background = MakeImage("Pay", canvas.gameObject(), {0, 0}, {200, 80});
    Button& button = background.gameObject().AddComponent<Button>();
    Text& label =
        CreateUIObject("Label", &background.gameObject()).gameObject().AddComponent<Text>();
    int clicks = 0, others = 0;
    button.onClick.AddListener([&] { ++clicks; });
    button.onClick.AddListener([&] { ++others; });

    ui.Click(Screen({0, 0}));  // lands on the label, bubbles to the button
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(others, 1);
    // This click counts for both listeners, which is why others is 2 further down.
    EXPECT_TRUE(ui.Click(label.gameObject()));
    EXPECT_EQ(clicks, 2);

    // Pressed on the button, released beside it: no click.
    ui.PointerDown(Screen({0, 0}));
    // The button reaches 100 units from its middle, so the release at 400 is outside it.
    ui.PointerUp(Screen({400, 0}));
    EXPECT_EQ(clicks, 2);

    button.onClick.RemoveAllListeners();
    int after = 0;
    button.onClick.AddListener([&] { ++after; });
    ui.Click(Screen({0, 0}));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(others, 2);
    EXPECT_EQ(after, 1);
}

TEST_F(EventSystemTest, NonInteractableButtonsIgnoreClicksButStillBlock) {
    Image& below = MakeImage("Below", canvas.gameObject(), {0, 0}, {400, 400});
    int belowClicks = 0;
    below.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++belowClicks; });
    Image& top = MakeImage("Top", canvas.gameObject(), {0, 0}, {200, 80});
    Button& button = top.gameObject().AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    button.interactable = false;
    ui.Click(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(belowClicks, 0);  // the disabled button still covers what is below
    // interactable is set as a plain field, so a frame runs to pick the change up before the tint
    // is compared.
    driver.AdvanceFrame();
    EXPECT_EQ(top.Tint(), button.colors.disabledColor);

    button.interactable = true;
    CanvasGroup& group = top.gameObject().AddComponent<CanvasGroup>();
    // The button's own flag is true again here; a group that is not interactable is enough to
    // disable it.
    group.interactable = false;
    EXPECT_FALSE(button.IsInteractable());
    ui.Click(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);
    group.interactable = true;
    ui.Click(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, HoverAndPressTintTheTargetGraphic) {
    Image& image = MakeImage("Button", canvas.gameObject(), {0, 0}, {200, 80});
    // No target graphic is assigned: the button tints the Image on its own object.
    Button& button = image.gameObject().AddComponent<Button>();
    Recorder& recorder = image.gameObject().AddComponent<Recorder>();
    EXPECT_EQ(image.Tint(), button.colors.normalColor);
    ui.PointerMove(Screen({0, 0}));
    EXPECT_EQ(image.Tint(), button.colors.highlightedColor);
    ui.PointerDown(Screen({0, 0}));
    EXPECT_EQ(image.Tint(), button.colors.pressedColor);
    ui.PointerUp(Screen({0, 0}));
    ui.PointerMove(Screen({500, 0}));
    EXPECT_FALSE(button.IsPointerInside());
    EXPECT_THAT(recorder.log, ElementsAre("enter", "down", "up", "click", "exit"));
}

TEST_F(EventSystemTest, TouchesClickAndLeaveWhenLifted) {
    Image& image = MakeImage("Button", canvas.gameObject(), {0, 0}, {200, 80});
    Recorder& recorder = image.gameObject().AddComponent<Recorder>();
    // The 0 makes this a touch. A lifted finger is no longer over anything, so an exit follows the
    // click, which a mouse click does not bring.
    ui.Click(Screen({0, 0}), 0);
    EXPECT_THAT(recorder.log, ElementsAre("enter", "down", "up", "click", "exit"));
}

TEST_F(EventSystemTest, PressingElsewhereClearsTheSelection) {
    Image& a = MakeImage("A", canvas.gameObject(), {-200, 0}, {100, 100});
    Button& button = a.gameObject().AddComponent<Button>();
    MakeImage("Plain", canvas.gameObject(), {200, 0}, {100, 100});
    ui.Click(Screen({-200, 0}));
    EXPECT_EQ(events.CurrentSelectedGameObject(), &a.gameObject());
    EXPECT_TRUE(button.HasSelection());
    ui.Click(Screen({200, 0}));
    EXPECT_EQ(events.CurrentSelectedGameObject(), nullptr);
    EXPECT_FALSE(button.HasSelection());
}

TEST_F(EventSystemTest, DraggingOnAWorldCanvasFollowsThePointerFromAMovedCamera) {
    SceneObject& camObject = CreateObject("Main Camera");
    camObject.SetTag(Camera::MAIN_CAMERA_TAG);
    Camera& camera = camObject.AddComponent<Camera>();
    Canvas& world = MakeCanvas("Desk", RenderMode::WorldSpace);
    world.rectTransform().SetSizeDelta({1000, 600});
    world.gameObject().transform().SetPosition({4, 1, 8});
    Quaternion turn = Quaternion::Euler(0, -40, 0);
    world.gameObject().transform().SetRotation(turn);
    // At this scale the 1000 by 600 units make a desk of 5 by 3 world units.
    world.gameObject().transform().localScale = {0.005f, 0.005f, 0.005f};
    // The camera faces the desk squarely from a moved and turned pose.
    camObject.transform().SetPosition(Vector3{4, 1, 8} - (turn * Vector3::Forward()) * 4.0f);
    camObject.transform().SetRotation(turn);

    Image& image = MakeImage("Coin", world.gameObject(), {-200, 0}, {80, 80});
    DragPiece& piece = image.gameObject().AddComponent<DragPiece>();
    piece.canvas = &world;
    Vector2 start = *UiDriver::ScreenCenter(image.gameObject());
    ASSERT_EQ(Top(start), &image.gameObject());
    Vector2 target = start + Vector2{250, -120};
    ui.Drag(start, target, 10);
    EXPECT_THAT(piece.log, ElementsAre("begin", "drag", "end"));
    Vector2 end = *UiDriver::ScreenCenter(image.gameObject());
    // OnDrag divides by ScaleFactor here too, so the piece lands on the target only if that gives
    // the pixels per canvas unit as the camera sees them. Facing the desk squarely keeps this
    // ratio the same all over it.
    EXPECT_NEAR(end.x, target.x, 0.5f);
    EXPECT_NEAR(end.y, target.y, 0.5f);
    EXPECT_EQ(Top(target), &image.gameObject());
    (void)camera;
}

}  // namespace
}  // namespace UiTest
