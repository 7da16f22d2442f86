/*
 * Checks the scene helpers by building small object trees, calling a helper and reading the tree
 * back. The spawn test follows copies of one template, the pivot test compares world corners
 * before and after, and the last test listens on the message bus. The driver held by the fixture
 * exists before a test body makes its first object.
 */
#include "app/SceneExtensions.h"

#include <gtest/gtest.h>

#include "app/MessageType.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/MessageBus.h"
#include "engine/ui/Canvas.h"

namespace {

using Corvex::Utils::SceneExtensions;

// Carries one number, so a copy (7) can be told from a freshly made component (0).
class Marker : public Engine::Cloneable<Marker> {
public:
    int value = 0;
};

class SceneExtensionsTest : public ::testing::Test {
protected:
    Engine::HeadlessDriver driver;
};

TEST_F(SceneExtensionsTest, SpawnCopiesTheTemplateAndReturnsItsComponent) {
    auto& prefab = Engine::CreateObject("Piece");
    prefab.AddComponent<Marker>().value = 7;
    prefab.transform().localPosition = {3, 4, 5};
    prefab.transform().localScale = {2, 2, 2};
    auto& parent = Engine::CreateObject("Parent");
    parent.transform().localPosition = {10, 0, 0};

    Marker* loose = SceneExtensions::Spawn<Marker>(prefab);
    ASSERT_NE(loose, nullptr);
    EXPECT_NE(&loose->gameObject(), &prefab);
    EXPECT_EQ(loose->value, 7);

    // The parent sits 10 along x, so a copy that kept its world place would read {-7, 4, 5} here;
    // the template's local values must come through unchanged.
    Marker* kept = SceneExtensions::Spawn<Marker>(prefab, &parent, false);
    EXPECT_EQ(kept->gameObject().Parent(), &parent);
    EXPECT_EQ(kept->transform().localPosition, (Engine::Vector3{3, 4, 5}));

    Marker* reset = SceneExtensions::Spawn<Marker>(prefab, &parent, true);
    EXPECT_EQ(reset->gameObject().Parent(), &parent);
    EXPECT_EQ(reset->transform().localPosition, Engine::Vector3::Zero());
    EXPECT_EQ(reset->transform().localScale, Engine::Vector3::One());

    // The template was given no Canvas, so there is none to return.
    EXPECT_EQ(SceneExtensions::Spawn<Engine::UI::Canvas>(prefab), nullptr);
}

TEST_F(SceneExtensionsTest, SetPivotKeepsTheRectangleInPlace) {
    auto& canvas = Engine::UI::CreateUIObject("Canvas");
    canvas.gameObject().AddComponent<Engine::UI::Canvas>();
    auto& rect = Engine::UI::CreateUIObject("Panel", &canvas.gameObject());
    rect.SetSizeDelta({200, 100});
    rect.SetAnchoredPosition({30, -20});
    // Taken once, before the loop, so each pivot is measured against the first placement and
    // errors cannot build up unseen over the three changes.
    const auto before = rect.GetWorldCorners();
    for (Engine::Vector2 pivot :
         {Engine::Vector2{0, 0}, Engine::Vector2{1, 1}, Engine::Vector2{0.25f, 0.75f}}) {
        SceneExtensions::SetPivot(&rect, pivot);
        EXPECT_EQ(rect.Pivot(), pivot);
        const auto after = rect.GetWorldCorners();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(after[i].x, before[i].x, 1e-3f);
            EXPECT_NEAR(after[i].y, before[i].y, 1e-3f);
        }
    }
    SceneExtensions::SetPivot(nullptr, {0, 0});  // nothing happens
    auto& plain = Engine::CreateObject("Plain");
    SceneExtensions::SetPivot(plain.transform(), {0, 0});  // not a rectangle: nothing happens
}

TEST_F(SceneExtensionsTest, SetActiveAndSetLayerReachEverythingGiven) {
    auto& a = Engine::CreateObject("A");
    auto& b = Engine::CreateObject("B", &a);
    auto& c = Engine::CreateObject("C", &b);
    Engine::SceneObject* list[] = {&b, nullptr, &c};
    SceneExtensions::SetActive(list, false);
    EXPECT_FALSE(b.ActiveSelf());
    EXPECT_FALSE(c.ActiveSelf());
    SceneExtensions::SetActive({}, true);  // a missing list: nothing
    auto& marker = a.AddComponent<Marker>();
    SceneExtensions::SetActive(marker, false);
    EXPECT_FALSE(a.ActiveSelf());

    // Only a is passed; b and c get the layer through the tree, two levels down, although all
    // three were switched off above.
    SceneExtensions::SetLayer(a, 5);
    EXPECT_EQ(a.Layer(), 5);
    EXPECT_EQ(b.Layer(), 5);
    EXPECT_EQ(c.Layer(), 5);
}

TEST_F(SceneExtensionsTest, ChangeScenePostsTheRequest) {
    std::string asked;
    Engine::MessageBus::Subscribe<std::string>(Corvex::Framework::MessageType::ChangeScene,
                                               [&](std::string name) { asked = name; });
    // asked is read straight after this call, so the message has to be delivered during it, to a
    // handler subscribed beforehand.
    SceneExtensions::ChangeScene("Game");
    EXPECT_EQ(asked, "Game");
}

}  // namespace
