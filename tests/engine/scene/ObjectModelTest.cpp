// Hierarchy, transforms, component lookup, weak handles, copying and finding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace Engine;
using ::testing::ElementsAre;
using TestScene::Recorder;
using TestScene::TakeJournal;

namespace {

// Compares each axis with an absolute tolerance, since rotations and scales computed in floats
// rarely give exact values.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Lists the names in the order of Children(), so one match checks both sibling order and
// membership.
std::vector<std::string> ChildNames(const SceneObject& o) {
    std::vector<std::string> out;
    for (const auto& c : o.Children()) out.push_back(c->Name());
    return out;
}

// Shares the journal with the Recorder components, hence the same emptying before each test.
class ObjectModelTest : public ::testing::Test {
protected:
    void SetUp() override { TakeJournal(); }
    HeadlessDriver driver;
};

// Carries one plain value and two handles, one to a component and one to an object, so that the
// copy tests can tell copied data from re-aimed references.
struct Marker : Cloneable<Marker> {
    int value = 0;
    Ref<Marker> partner;
    Ref<SceneObject> target;
};
// A second component type with no data, used to show that lookups go by type.
struct OtherMarker : Cloneable<OtherMarker> {};

TEST_F(ObjectModelTest, SiblingOrderCanBeReadAndChanged) {
    SceneObject& p = CreateObject("p");
    SceneObject& a = CreateObject("a", &p);
    SceneObject& b = CreateObject("b", &p);
    SceneObject& c = CreateObject("c", &p);
    EXPECT_THAT(ChildNames(p), ElementsAre("a", "b", "c"));
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    a.SetAsLastSibling();
    EXPECT_THAT(ChildNames(p), ElementsAre("b", "c", "a"));
    // Moves c from the middle to the front: b, c, a becomes c, b, a.
    c.SetAsFirstSibling();
    EXPECT_THAT(ChildNames(p), ElementsAre("c", "b", "a"));
    // Only three children exist, so index 99 ends up as 2, the last place.
    b.SetSiblingIndex(99);  // clamped
    EXPECT_THAT(ChildNames(p), ElementsAre("c", "a", "b"));
    EXPECT_EQ(p.Find("a"), &a);
    EXPECT_EQ(p.Find("missing"), nullptr);
}

// Children leaving one after another (a pool taking pieces back) from the front, the middle
// and the end, with lookups, reorders, destruction and new children in between: the order,
// the indices and the counts stay those of the children that remain.
TEST_F(ObjectModelTest, ChildrenLeavingInAnyOrderKeepTheOthersInOrder) {
    SceneObject& from = CreateObject("from");
    SceneObject& to = CreateObject("to");
    std::vector<SceneObject*> kids;
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"})
        kids.push_back(&CreateObject(name, &from));
    kids[0]->SetParent(&to);  // front
    kids[3]->SetParent(&to);  // middle
    kids[6]->SetParent(&to);  // end
    kids[1]->SetParent(&to);  // front again, behind a gap
    // Of a to g, the children a, d, g and b have left. What remains is c, e, f, so e has index 1.
    EXPECT_EQ(kids[4]->GetSiblingIndex(), 1);
    EXPECT_THAT(ChildNames(from), ElementsAre("c", "e", "f"));
    // The new parent keeps its children in order of arrival, not in the order they had before.
    EXPECT_THAT(ChildNames(to), ElementsAre("a", "d", "g", "b"));

    kids[2]->SetParent(&to);
    SceneObject& h = CreateObject("h", &from);  // added while a gap is open
    EXPECT_EQ(from.ChildCount(), 3);
    // With c gone as well, e and f remain, so the new child is the third, at index 2. GetChild and
    // GetSiblingIndex must agree on that.
    EXPECT_EQ(&from.GetChild(2), &h);
    EXPECT_EQ(h.GetSiblingIndex(), 2);

    kids[4]->SetParent(&to);
    // With e gone too, the list is f, h, and this turns it into h, f.
    h.SetAsFirstSibling();
    EXPECT_THAT(ChildNames(from), ElementsAre("h", "f"));
    Destroy(kids[3]);  // a child of `to` behind the ones that left `from`
    // The destroyed child d is dropped by the end of the frame, and the others keep their order:
    // a, g, b, c, e.
    driver.AdvanceFrame();
    EXPECT_THAT(ChildNames(to), ElementsAre("a", "g", "b", "c", "e"));
    // Coming back puts g at the end, not at its old place. Lookups by name must find it under the
    // new parent and no longer under the old one.
    kids[6]->SetParent(&from);
    EXPECT_THAT(ChildNames(from), ElementsAre("h", "f", "g"));
    EXPECT_EQ(from.Find("g"), kids[6]);
    EXPECT_EQ(to.Find("g"), nullptr);
}

TEST_F(ObjectModelTest, FindByPathWalksNames) {
    SceneObject& root = CreateObject("root");
    SceneObject& panel = CreateObject("Panel", &root);
    SceneObject& title = CreateObject("Title", &panel);
    // Each part of the path names a direct child of the object found so far; a part that is not
    // found makes the whole lookup null.
    EXPECT_EQ(root.Find("Panel/Title"), &title);
    EXPECT_EQ(root.Find("Panel/Nope"), nullptr);
}

TEST_F(ObjectModelTest, SetParentKeepsWorldPoseOrLocalPoseAsAsked) {
    SceneObject& parent = CreateObject("parent");
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().localRotation = Quaternion::Euler(0, 90, 0);
    parent.transform().localScale = {2, 2, 2};

    SceneObject& keepWorld = CreateObject("kw");
    keepWorld.transform().localPosition = {1, 2, 3};
    // Keeping the world pose means new local values are worked out against the parent. With the
    // parent scaled by 2, for example, the local scale has to become 0.5 for the world scale to
    // stay 1.
    keepWorld.SetParent(&parent, true);
    ExpectNear(keepWorld.transform().GetPosition(), {1, 2, 3});
    EXPECT_NEAR(Quaternion::Angle(keepWorld.transform().GetRotation(), Quaternion::Identity()),
                0.0f, 1e-2f);
    ExpectNear(keepWorld.transform().GetLossyScale(), {1, 1, 1});

    SceneObject& keepLocal = CreateObject("kl");
    keepLocal.transform().localPosition = {1, 0, 0};
    // Here the local values stay as they are, so the object jumps in the world to wherever the
    // parent's pose puts it.
    keepLocal.SetParent(&parent, false);
    ExpectNear(keepLocal.transform().localPosition, {1, 0, 0});
    // One unit along the parent's x: turned 90 degrees about y (x -> -z), scaled by 2.
    ExpectNear(keepLocal.transform().GetPosition(), {10, 0, -2});
    // The inverse path: (10, 0, -2) less the parent's position is (0, 0, -2), turned back it is
    // (2, 0, 0), and divided by the scale of 2 it is (1, 0, 0).
    ExpectNear(parent.transform().InverseTransformPoint(keepLocal.transform().GetPosition()),
               {1, 0, 0});

    // Without a parent, local and world position are the same, so the world position becomes the
    // local one.
    keepLocal.SetParent(nullptr, true);
    EXPECT_EQ(keepLocal.Parent(), nullptr);
    ExpectNear(keepLocal.transform().localPosition, {10, 0, -2});
}

TEST_F(ObjectModelTest, RotateTranslateAndLookAtUseOwnOrWorldAxes) {
    SceneObject& parent = CreateObject("parent");
    parent.transform().localRotation = Quaternion::Euler(0, 90, 0);
    SceneObject& o = CreateObject("o", &parent);
    o.transform().Translate({0, 0, 1});  // own forward is the world's +x here
    ExpectNear(o.transform().GetPosition(), {1, 0, 0});
    // In world space the parent's turn is left out of the step, so z grows by 1 and x stays.
    o.transform().Translate({0, 0, 1}, Space::World);
    ExpectNear(o.transform().GetPosition(), {1, 0, 1});
    // Sixty frames of 1.8 degrees about the own z: a 108 degree turn.
    for (int i = 0; i < 60; ++i) o.transform().Rotate({0, 0, 1.8f});
    // Compares the angle between the two rotations in degrees; the tolerance leaves room for the
    // rounding that sixty small steps add up.
    EXPECT_NEAR(Quaternion::Angle(o.transform().localRotation, Quaternion::Euler(0, 0, 108)), 0.0f,
                0.05f);
    // The target lies 5 units along the world's -z. Forward and Up are world directions, so the
    // parent's 90 degree turn does not show in them, and the 108 degree roll from before must be
    // gone for Up to be +y again.
    o.transform().LookAt(o.transform().GetPosition() + Vector3{0, 0, -5});
    ExpectNear(o.transform().Forward(), {0, 0, -1});
    ExpectNear(o.transform().Up(), {0, 1, 0});
}

TEST_F(ObjectModelTest, SetParentUnderOwnDescendantIsRefused) {
    LogCapture log;
    SceneObject& a = CreateObject("a");
    SceneObject& b = CreateObject("b", &a);
    // Would close a loop, since b is already a child of a. The call leaves both links as they were
    // and logs one error.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(ObjectModelTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    SceneObject& off = CreateObject("off");
    off.SetActive(false);
    SceneObject& o = CreateObject("o");
    o.AddComponent<Recorder>("o");
    // The object's own flag stays on; only its state in the hierarchy changes. That is enough to
    // run OnDisable here and OnEnable on the way back, without a second Awake.
    o.SetParent(&off);
    EXPECT_FALSE(o.ActiveInHierarchy());
    o.SetParent(nullptr);
    EXPECT_TRUE(o.ActiveInHierarchy());
    EXPECT_THAT(TakeJournal(), ElementsAre("o.Awake", "o.OnEnable", "o.OnDisable", "o.OnEnable"));
}

TEST_F(ObjectModelTest, ComponentLookupsFollowTraversalOrderAndActiveFlags) {
    SceneObject& root = CreateObject("root");
    SceneObject& hidden = CreateObject("hidden", &root);
    SceneObject& shown = CreateObject("shown", &root);
    // The hidden child comes first in the hierarchy, so a search that includes inactive objects
    // returns its marker ahead of those of the shown one.
    hidden.SetActive(false);
    auto& h = hidden.AddComponent<Marker>();
    auto& s1 = shown.AddComponent<Marker>();
    auto& s2 = shown.AddComponent<Marker>();
    // GetComponent looks only at the object itself, not at its children.
    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &s1);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &h);
    EXPECT_THAT(root.GetComponentsInChildren<Marker>(), ElementsAre(&s1, &s2));
    EXPECT_THAT(root.GetComponentsInChildren<Marker>(true), ElementsAre(&h, &s1, &s2));
    EXPECT_THAT(shown.GetComponents<Marker>(), ElementsAre(&s1, &s2));
    auto& top = root.AddComponent<OtherMarker>();
    EXPECT_EQ(s1.GetComponentInParent<OtherMarker>(), &top);
    // The search upwards starts at the inactive object itself and still goes on to the active
    // root.
    EXPECT_EQ(h.GetComponentInParent<OtherMarker>(), &top);  // ancestors may be active
    // The object's own marker is passed over because the object is inactive; the next line asks
    // for inactive ones too and gets it.
    EXPECT_EQ(hidden.GetComponentInParent<Marker>(), nullptr);
    EXPECT_EQ(hidden.GetComponentInParent<Marker>(true), &h);
}

TEST_F(ObjectModelTest, InstanceIdsAreUniqueAndRefsEqualByTarget) {
    SceneObject& a = CreateObject("a");
    SceneObject& b = CreateObject("b");
    auto& m = a.AddComponent<Marker>();
    EXPECT_NE(a.InstanceId(), b.InstanceId());
    // Objects and components draw on one set of ids, so an object and its own component differ as
    // well.
    EXPECT_NE(a.InstanceId(), m.InstanceId());
    // A handle can be built from a reference or a pointer; two handles are equal when they point
    // at the same target.
    Ref<Marker> r1(m), r2(&m);
    EXPECT_TRUE(r1 == r2);
    // A handle to a derived component converts to a handle to its base and still reaches the same
    // instance.
    Ref<Component> asBase = r1;
    EXPECT_EQ(asBase.Get(), &m);
    EXPECT_FALSE(Ref<Marker>());
}

TEST_F(ObjectModelTest, RefReadsNullAfterDestroyEverywhere) {
    SceneObject& a = CreateObject("a");
    SceneObject& child = CreateObject("child", &a);
    auto& m = child.AddComponent<Marker>();
    Ref<Marker> ref(m);
    Ref<SceneObject> childRef(child);
    // Destroying the parent reaches its whole subtree at once: handles to the child and its
    // component read null, and finds skip them, before any frame has ended.
    Destroy(a);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(FindFirstObjectOfType<Marker>(), nullptr);
    driver.AdvanceFrame();
    EXPECT_FALSE(ref);  // also after the memory is gone
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(ObjectModelTest, InstantiateCopiesChildrenComponentsAndReaimsInnerRefs) {
    SceneObject& outside = CreateObject("outside");
    SceneObject& tmpl = CreateObject("template");
    tmpl.SetActive(false);  // a template kept off
    tmpl.transform().localPosition = {1, 2, 3};
    SceneObject& child = CreateObject("child", &tmpl);
    auto& rootMarker = tmpl.AddComponent<Marker>();
    auto& childMarker = child.AddComponent<Marker>();
    child.AddComponent<Recorder>("copy");
    rootMarker.value = 7;
    rootMarker.partner = childMarker;  // inside: re-aimed
    rootMarker.target = outside;       // outside: kept
    childMarker.target = child;        // inside, an object

    SceneObject& parent = CreateObject("parent");
    SceneObject& copy = Instantiate(tmpl, &parent);
    EXPECT_THAT(TakeJournal(), ::testing::IsEmpty());  // inactive copy: no Awake yet
    EXPECT_EQ(copy.Parent(), &parent);
    EXPECT_EQ(copy.Name(), "template");
    EXPECT_FALSE(copy.ActiveSelf());
    ExpectNear(copy.transform().localPosition, {1, 2, 3});
    // Stops the test here if the child is missing, since the lines below would otherwise use a
    // child that does not exist.
    ASSERT_EQ(copy.ChildCount(), 1);
    SceneObject& copyChild = copy.GetChild(0);
    auto* copyRootMarker = copy.GetComponent<Marker>();
    auto* copyChildMarker = copyChild.GetComponent<Marker>();
    ASSERT_NE(copyRootMarker, nullptr);
    ASSERT_NE(copyChildMarker, nullptr);
    EXPECT_NE(copyRootMarker, &rootMarker);
    EXPECT_EQ(copyRootMarker->value, 7);
    // Handles to something inside the copied tree must point at its counterpart in the copy,
    // whether it is a component or an object. A handle to something outside keeps its target.
    EXPECT_EQ(copyRootMarker->partner.Get(), copyChildMarker);
    EXPECT_EQ(copyRootMarker->target.Get(), &outside);
    EXPECT_EQ(copyChildMarker->target.Get(), &copyChild);
    EXPECT_EQ(rootMarker.partner.Get(), &childMarker);  // the original is untouched
    EXPECT_NE(copy.InstanceId(), tmpl.InstanceId());

    // The copy has taken over the template's switched-off state, so its components wake only on
    // this first activation.
    copy.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("copy.Awake", "copy.OnEnable"));
}

TEST_F(ObjectModelTest, InstantiateByComponentReturnsTheCopysComponent) {
    SceneObject& tmpl = CreateObject("t");
    tmpl.AddComponent<OtherMarker>();
    auto& m = tmpl.AddComponent<Marker>();
    m.value = 3;
    // Copying through a component gives back the matching component of the new object, so the
    // caller needs no lookup. With no parent given, the copy is a root in the active scene.
    Marker& copy = Instantiate(m);
    EXPECT_NE(&copy, &m);
    EXPECT_EQ(copy.value, 3);
    EXPECT_EQ(copy.gameObject().Parent(), nullptr);
    EXPECT_EQ(copy.gameObject().GetScene(), &Scenes::Active());
}

TEST_F(ObjectModelTest, InstantiateWithWorldPositionStaysKeepsTheWorldPose) {
    SceneObject& tmpl = CreateObject("t");
    tmpl.transform().localPosition = {5, 0, 0};
    SceneObject& parent = CreateObject("p");
    parent.transform().localPosition = {1, 1, 1};
    // Keeps the world position at (5, 0, 0), which under a parent at (1, 1, 1) means a local
    // position of (4, -1, -1).
    SceneObject& stays = Instantiate(tmpl, &parent, true);
    ExpectNear(stays.transform().GetPosition(), {5, 0, 0});
    // Keeps the local position instead, so the parent's offset is added: (5, 0, 0) plus (1, 1, 1)
    // gives (6, 1, 1).
    SceneObject& local = Instantiate(tmpl, &parent, false);
    ExpectNear(local.transform().GetPosition(), {6, 1, 1});
}

TEST_F(ObjectModelTest, FindsSearchLoadedScenesThenPersistentInOrderSkippingInactive) {
    SceneObject& a = CreateObject("a");
    SceneObject& b = CreateObject("b");
    SceneObject& off = CreateObject("off");
    off.SetActive(false);
    SceneObject& kept = CreateObject("kept");
    auto& mk = kept.AddComponent<Marker>();
    // Moves the object to the persistent scene. Its marker was added first, yet it comes last in
    // the results below, because the order follows scenes and objects, not the time a component
    // was added.
    DontDestroyOnLoad(kept);
    auto& ma = a.AddComponent<Marker>();
    auto& mb = b.AddComponent<Marker>();
    auto& moff = off.AddComponent<Marker>();
    mb.SetEnabled(false);  // disabled components are still found
    EXPECT_EQ(FindFirstObjectOfType<Marker>(), &ma);
    EXPECT_THAT(FindObjectsOfType<Marker>(), ElementsAre(&ma, &mb, &mk));
    // Asking for inactive ones adds the marker of the switched-off object at its place in the
    // scene, before the persistent one.
    EXPECT_THAT(FindObjectsOfType<Marker>(true), ElementsAre(&ma, &mb, &moff, &mk));
    EXPECT_EQ(FindObjectByName("b"), &b);
    EXPECT_EQ(FindObjectByName("off"), nullptr);
    // No frame follows, so this shows that finds skip a destroyed object at once. The next hit is
    // a disabled component, which still counts.
    Destroy(a);
    EXPECT_EQ(FindFirstObjectOfType<Marker>(), &mb);
}

TEST_F(ObjectModelTest, InstantiateReaimsRefsHeldInContainers) {
    struct Listing : Cloneable<Listing> {
        // Handles stored in a container have to be re-aimed one by one, just like handles that are
        // direct members.
        std::vector<Ref<Marker>> items;
    };
    SceneObject& tmpl = CreateObject("list");
    auto& listing = tmpl.AddComponent<Listing>();
    for (int i = 0; i < 3; ++i)
        listing.items.push_back(CreateObject("item", &tmpl).AddComponent<Marker>());
    // The template is a root with three "item" children, so entry i of the copied list must point
    // at the marker on child i of the copy.
    SceneObject& copy = Instantiate(tmpl);
    auto* copied = copy.GetComponent<Listing>();
    ASSERT_EQ(copied->items.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(copied->items[i].Get(), copy.GetChild(i).GetComponent<Marker>());
}

TEST_F(ObjectModelTest, ParentChangeIsAnnouncedToTheWholeMovedSubtree) {
    // Counts the two notifications separately, so the test can tell the moved objects from the
    // parents that gain or lose a child.
    struct Watcher : Cloneable<Watcher> {
        int parentChanges = 0;
        int childChanges = 0;
        void OnTransformParentChanged() override { ++parentChanges; }
        void OnTransformChildrenChanged() override { ++childChanges; }
    };
    SceneObject& a = CreateObject("a");
    SceneObject& b = CreateObject("b");
    SceneObject& moved = CreateObject("moved");
    SceneObject& below = CreateObject("below", &moved);
    auto& wa = a.AddComponent<Watcher>();
    auto& wb = b.AddComponent<Watcher>();
    auto& wm = moved.AddComponent<Watcher>();
    auto& wbelow = below.AddComponent<Watcher>();
    moved.SetParent(&a);
    // The second move tells the old parent as well as the new one: a goes from 1 to 2 and b from 0
    // to 1. The object below keeps its direct parent but is still told of both moves.
    moved.SetParent(&b);
    EXPECT_EQ(wm.parentChanges, 2);
    EXPECT_EQ(wbelow.parentChanges, 2);
    EXPECT_EQ(wa.childChanges, 2);  // gained, then lost
    EXPECT_EQ(wb.childChanges, 1);
}

TEST_F(ObjectModelTest, DontDestroyOnLoadOfAChildKeepsItsWholeRoot) {
    SceneObject& root = CreateObject("root");
    SceneObject& child = CreateObject("child", &root);
    // Called on a child, it moves the whole tree from the root down, so the child keeps its parent
    // and both share the persistent scene.
    DontDestroyOnLoad(child);
    EXPECT_TRUE(root.GetScene()->IsPersistent());
    EXPECT_EQ(child.GetScene(), root.GetScene());
    EXPECT_EQ(child.Parent(), &root);
}

}  // namespace
