// GetComponent keeps its answers per object (misses included); every change of what an object
// carries must show at once: components added (also from hooks), destroyed, removed at the
// end of the frame, copied by Instantiate, and lookups through bases and interfaces.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/SceneObject.h"

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct Marker : Cloneable<Marker> {
    int value = 0;
};
struct OtherMarker : Cloneable<OtherMarker> {};

// An interface reached by a cross cast: its address differs from the component's.
struct Shape {
    virtual ~Shape() = default;
    virtual int Corners() const = 0;
};
struct Square : Cloneable<Square>, Shape {
    int Corners() const override { return 4; }
};

// Asks for a Marker before and after adding one from its own Awake.
struct AddsMarkerOnAwake : Cloneable<AddsMarkerOnAwake> {
    Marker* before = reinterpret_cast<Marker*>(1);
    Marker* after = nullptr;
    void Awake() override {
        before = GetComponent<Marker>();
        gameObject().AddComponent<Marker>().value = 7;
        after = GetComponent<Marker>();
    }
};

// Reads the object's Marker when it is torn down.
struct ReadsMarkerOnDestroy : Cloneable<ReadsMarkerOnDestroy> {
    Marker** seen = nullptr;
    void OnDestroy() override { *seen = GetComponent<Marker>(); }
};

class ComponentLookupTest : public ::testing::Test {
protected:
    HeadlessDriver driver;
    SceneObject& object = CreateObject("object");
};

TEST_F(ComponentLookupTest, AMissIsForgottenWhenTheComponentArrives) {
    EXPECT_EQ(object.GetComponent<Marker>(), nullptr);
    EXPECT_THAT(object.GetComponents<Marker>(), IsEmpty());
    Marker& m = object.AddComponent<Marker>();
    EXPECT_EQ(object.GetComponent<Marker>(), &m);
    EXPECT_THAT(object.GetComponents<Marker>(), ElementsAre(&m));
    EXPECT_EQ(object.GetComponent<OtherMarker>(), nullptr);
    // Asked again: the first of the kind stays the answer.
    Marker& second = object.AddComponent<Marker>();
    EXPECT_EQ(object.GetComponent<Marker>(), &m);
    EXPECT_THAT(object.GetComponents<Marker>(), ElementsAre(&m, &second));
}

TEST_F(ComponentLookupTest, ComponentsAddedFromHooksAreSeenAtOnce) {
    auto& adder = object.AddComponent<AddsMarkerOnAwake>();
    EXPECT_EQ(adder.before, nullptr);
    ASSERT_NE(adder.after, nullptr);
    EXPECT_EQ(adder.after->value, 7);
    EXPECT_EQ(object.GetComponent<Marker>(), adder.after);
}

TEST_F(ComponentLookupTest, DestroyedComponentsAreSkippedAtOnceAndAfterRemoval) {
    Marker& first = object.AddComponent<Marker>();
    Marker& second = object.AddComponent<Marker>();
    ASSERT_EQ(object.GetComponent<Marker>(), &first);
    Destroy(first);
    EXPECT_EQ(object.GetComponent<Marker>(), &second);
    EXPECT_THAT(object.GetComponents<Marker>(), ElementsAre(&second));
    driver.AdvanceFrame();  // `first` is removed and freed
    ASSERT_EQ(object.Components().size(), 1u);
    EXPECT_EQ(object.GetComponent<Marker>(), &second);
    Destroy(second);
    EXPECT_EQ(object.GetComponent<Marker>(), nullptr);
    driver.AdvanceFrame();
    EXPECT_EQ(object.GetComponent<Marker>(), nullptr);
    Marker& third = object.AddComponent<Marker>();
    EXPECT_EQ(object.GetComponent<Marker>(), &third);
}

TEST_F(ComponentLookupTest, ALiveComponentAddedAfterADestroyedOneOfItsKindIsFound) {
    Marker& first = object.AddComponent<Marker>();
    ASSERT_EQ(object.GetComponent<Marker>(), &first);
    Destroy(first);
    EXPECT_EQ(object.GetComponent<Marker>(), nullptr);
    // Still in the list until the frame ends, ahead of the new one.
    Marker& second = object.AddComponent<Marker>();
    EXPECT_EQ(object.GetComponent<Marker>(), &second);
    driver.AdvanceFrame();
    EXPECT_EQ(object.GetComponent<Marker>(), &second);
}

TEST_F(ComponentLookupTest, TeardownHooksSeeWhatIsStillAlive) {
    Marker* seen = reinterpret_cast<Marker*>(1);
    auto& reader = object.AddComponent<ReadsMarkerOnDestroy>();
    reader.seen = &seen;
    Marker& marker = object.AddComponent<Marker>();
    ASSERT_EQ(object.GetComponent<Marker>(), &marker);
    // Only the reader goes: the marker is still there.
    Destroy(reader);
    driver.AdvanceFrame();
    EXPECT_EQ(seen, &marker);

    // The whole object goes: everything on it is destroyed before any hook runs.
    auto& second = object.AddComponent<ReadsMarkerOnDestroy>();
    second.seen = &seen;
    ASSERT_EQ(object.GetComponent<Marker>(), &marker);
    SceneObject& parent = CreateObject("parent");
    object.SetParent(&parent);
    ASSERT_EQ(parent.GetComponentInChildren<Marker>(), &marker);
    Destroy(parent);
    EXPECT_EQ(object.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(parent.GetComponentInChildren<Marker>(true), nullptr);
    driver.AdvanceFrame();
    EXPECT_EQ(seen, nullptr);
}

TEST_F(ComponentLookupTest, CopiesAnswerWithTheirOwnComponents) {
    Marker& gone = object.AddComponent<Marker>();
    gone.value = 1;
    Marker& kept = object.AddComponent<Marker>();
    kept.value = 2;
    SceneObject& child = CreateObject("child", &object);
    Marker& childMarker = child.AddComponent<Marker>();
    childMarker.value = 3;
    // Answers cached on the original before it is copied.
    ASSERT_EQ(object.GetComponent<Marker>(), &gone);
    ASSERT_EQ(object.GetComponent<OtherMarker>(), nullptr);
    ASSERT_EQ(child.GetComponent<Marker>(), &childMarker);
    Destroy(gone);

    SceneObject& copy = Instantiate(object);
    Marker* copied = copy.GetComponent<Marker>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, &kept);
    EXPECT_EQ(&copied->gameObject(), &copy);
    EXPECT_EQ(copied->value, 2);  // the destroyed one was not copied
    EXPECT_THAT(copy.GetComponents<Marker>(), ElementsAre(copied));
    ASSERT_EQ(copy.ChildCount(), 1);
    Marker* copiedChild = copy.GetChild(0).GetComponent<Marker>();
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_EQ(&copiedChild->gameObject(), &copy.GetChild(0));
    EXPECT_EQ(copiedChild->value, 3);
    OtherMarker& added = copy.AddComponent<OtherMarker>();
    EXPECT_EQ(copy.GetComponent<OtherMarker>(), &added);
    EXPECT_EQ(object.GetComponent<OtherMarker>(), nullptr);
    EXPECT_EQ(object.GetComponent<Marker>(), &kept);
}

TEST_F(ComponentLookupTest, BasesAndInterfacesAnswerWithTheirOwnAddress) {
    EXPECT_EQ(object.GetComponent<Shape>(), nullptr);
    Square& square = object.AddComponent<Square>();
    const Shape* expected = &square;
    for (int ask = 0; ask < 2; ++ask) {  // computed, then cached
        Shape* shape = object.GetComponent<Shape>();
        ASSERT_EQ(shape, expected);
        EXPECT_EQ(shape->Corners(), 4);
        EXPECT_EQ(object.GetComponent<const Square>(), &square);
        EXPECT_EQ(object.GetComponent<Component>(), &square);
    }
}

}  // namespace
