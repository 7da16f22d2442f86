// The snapshot answers "what is topmost here?" as the raycast does: on a screen of overlapping
// overlay canvases, groups that let hits through, nested canvases sorted on their own, turned
// and scaled elements, and a world canvas seen through a turned camera, at points all over.
#include <gtest/gtest.h>

#include <random>

#include "UiFixture.h"
#include "engine/scene/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RaycastSnapshot.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/Text.h"

namespace UiTest {
namespace {

class RaycastSnapshotTest : public UiFixture {
protected:
    void ExpectSameAnswersEverywhere() {
        RaycastSnapshot snapshot;
        snapshot.Build();
        std::mt19937 random(3);
        std::uniform_real_distribution<float> x(0.0f, kWidth), y(0.0f, kHeight);
        int hits = 0;
        for (int i = 0; i < 4000; ++i) {
            // Half the points on a coarse lattice, where edges meet exactly.
            const Vector2 p = i % 2 == 0 ? Vector2{x(random), y(random)}
                                         : Vector2{std::floor(x(random) / 10.0f) * 10.0f,
                                                   std::floor(y(random) / 10.0f) * 10.0f};
            SceneObject* expected = Top(p);
            ASSERT_EQ(snapshot.Topmost(p), expected) << p.x << "," << p.y;
            hits += expected != nullptr ? 1 : 0;
        }
        EXPECT_GT(hits, 1000);
        // The screen's corners and edges.
        for (Vector2 p :
             {Vector2{0, 0}, Vector2{kWidth, kHeight}, Vector2{kWidth, 0}, Vector2{0, kHeight}})
            EXPECT_EQ(snapshot.Topmost(p), Top(p));
    }
};

TEST_F(RaycastSnapshotTest, AnswersAsTheRaycastOnABusyScreen) {
    SceneObject& root = canvas.gameObject();
    for (int i = 0; i < 30; ++i) {
        Image& panel =
            MakeImage("Panel" + std::to_string(i), root,
                      {-800.0f + 57.0f * float(i), -300.0f + 23.0f * float(i % 9)}, {220, 160});
        if (i % 4 == 0)
            panel.raycastTarget = false;
        if (i % 5 == 0)
            panel.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
        Image& inner =
            MakeImage("Inner" + std::to_string(i), panel.gameObject(), {20, 10}, {90, 60});
        if (i % 10 == 0)
            inner.gameObject().AddComponent<CanvasGroup>().ignoreParentGroups = true;
        if (i % 3 == 0)
            inner.transform().localRotation = Quaternion::Euler(0, 0, 25.0f * float(i));
        if (i % 7 == 0)
            inner.transform().localScale = {1.5f, 0.5f, 1.0f};
        if (i % 6 == 0)
            inner.SetEnabled(false);
        Text& label =
            CreateUIObject("Label", &inner.gameObject()).gameObject().AddComponent<Text>();
        label.rectTransform().SetSizeDelta({40, 20});
        label.text = "x";
    }
    // A second overlay above, with a nested canvas that sorts itself below everything.
    Canvas& top = MakeCanvas("Top", RenderMode::ScreenSpaceOverlay, 5);
    MakeImage("Banner", top.gameObject(), {0, 200}, {900, 120});
    Image& sunk = MakeImage("Sunk", top.gameObject(), {300, 0}, {400, 400});
    Canvas& nested = sunk.gameObject().AddComponent<Canvas>();
    nested.overrideSorting = true;
    nested.sortingOrder = -10;
    MakeImage("SunkChild", sunk.gameObject(), {0, 0}, {100, 100});
    Image& off = MakeImage("Off", top.gameObject(), {-300, 0}, {200, 200});
    off.gameObject().AddComponent<Canvas>().SetEnabled(false);

    // A world canvas through a camera looking at it from the side.
    SceneObject& camObject = CreateObject("Main Camera");
    camObject.SetTag(Camera::MAIN_CAMERA_TAG);
    Camera& camera = camObject.AddComponent<Camera>();
    Canvas& world = MakeCanvas("World", RenderMode::WorldSpace);
    world.rectTransform().SetSizeDelta({800, 600});
    world.gameObject().transform().SetPosition({1, 2, 10});
    world.gameObject().transform().SetRotation(Quaternion::Euler(0, 35, 0));
    world.gameObject().transform().localScale = {0.01f, 0.01f, 0.01f};
    world.worldCamera = &camera;
    MakeImage("Wall", world.gameObject(), {0, 0}, {800, 600});
    MakeImage("Picture", world.gameObject(), {150, -100}, {80, 60});
    Transform& t = camera.gameObject().transform();
    t.SetPosition({-6, 4, 3});
    t.SetRotation(Quaternion::LookRotation(Vector3{1, 2, 10} - Vector3{-6, 4, 3}) *
                  Quaternion::Euler(0, 0, 20.0f));
    driver.AdvanceFrame();

    ExpectSameAnswersEverywhere();
}

TEST_F(RaycastSnapshotTest, NothingOnScreenAnswersNothing) {
    RaycastSnapshot snapshot;
    EXPECT_EQ(snapshot.Topmost({10, 10}), nullptr);
    snapshot.Build();
    EXPECT_EQ(snapshot.Count(), 0u);
    EXPECT_EQ(snapshot.Topmost({10, 10}), nullptr);
}

}  // namespace
}  // namespace UiTest
