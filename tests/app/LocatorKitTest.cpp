/*
 * Registers types or instances with a static locator and resolves them by type. Registration
 * decides what a type resolves to, the first request makes the instance, and later requests return
 * the same one. Plain classes, interfaces and scene components go through the same calls, but a
 * component lives on a scene object and can be destroyed from outside, after which it resolves to
 * null.
 */
#include "app/LocatorKit.h"

#include <gtest/gtest.h>

#include "engine/scene/Find.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/World.h"

namespace LocatorTest {

struct Service {
    virtual ~Service() = default;
    virtual int Answer() const { return 1; }
};
struct BetterService : Service {
    int Answer() const override { return 2; }
};
struct Counter {
    int count = 0;
};
// Kept out of the unnamed namespace because the test for new components expects the exact name
// "LocatorTest::Tracker".
class Tracker : public Engine::Cloneable<Tracker> {};

}  // namespace LocatorTest

namespace {

using namespace LocatorTest;

class LocatorKitTest : public ::testing::Test {
protected:
    // Registrations are static and would leak from one test into the next, so they are cleared on
    // both sides. The clearing in TearDown still runs while the driver exists.
    void SetUp() override { LocatorKit::reset(); }
    void TearDown() override { LocatorKit::reset(); }
    Engine::HeadlessDriver driver;
};

TEST_F(LocatorKitTest, AnUnregisteredTypeResolvesToNothingAndMakesNothing) {
    const int objects = Engine::World::ObjectCount();
    EXPECT_EQ(LocatorKit::resolve<Counter>(), nullptr);
    EXPECT_EQ(LocatorKit::resolve<Tracker>(), nullptr);
    // The same count as before shows that no scene object was made in passing for the component
    // type.
    EXPECT_EQ(Engine::World::ObjectCount(), objects);
}

TEST_F(LocatorKitTest, ResolvesOneInstanceMadeOnFirstRequest) {
    LocatorKit::registerSingleton<Counter>();
    Counter* first = LocatorKit::resolve<Counter>();
    ASSERT_NE(first, nullptr);
    // Leaves a mark on the instance, which a freshly made one would not carry.
    first->count = 5;
    EXPECT_EQ(LocatorKit::resolve<Counter>(), first);
    EXPECT_EQ(LocatorKit::resolve<Counter>()->count, 5);
}

TEST_F(LocatorKitTest, AnInterfaceIsServedByItsRegisteredConcreteType) {
    LocatorKit::registerSingleton<Service, BetterService>();
    ASSERT_NE(LocatorKit::resolve<Service>(), nullptr);
    EXPECT_EQ(LocatorKit::resolve<Service>()->Answer(), 2);
    EXPECT_EQ(LocatorKit::resolve<BetterService>(), nullptr);  // only the interface is known
}

TEST_F(LocatorKitTest, ReRegisteringAnotherConcreteTypeReplacesTheInstance) {
    LocatorKit::registerSingleton<Service>();
    // Resolving here matters: an instance of the old type already exists when the second
    // registration replaces it.
    EXPECT_EQ(LocatorKit::resolve<Service>()->Answer(), 1);
    LocatorKit::registerSingleton<Service, BetterService>();
    EXPECT_EQ(LocatorKit::resolve<Service>()->Answer(), 2);
    // The same registration again keeps the instance.
    Service* kept = LocatorKit::resolve<Service>();
    LocatorKit::registerSingleton<Service, BetterService>();
    EXPECT_EQ(LocatorKit::resolve<Service>(), kept);
}

TEST_F(LocatorKitTest, AGivenInstanceIsServedAndReplacesAnEarlierOne) {
    auto a = std::make_shared<Counter>();
    auto b = std::make_shared<Counter>();
    // The test keeps its own shared pointers, so both counters stay alive and their addresses can
    // be compared after the replacement.
    LocatorKit::registerSingleton(a);
    EXPECT_EQ(LocatorKit::resolve<Counter>(), a.get());
    LocatorKit::registerSingleton(b);
    EXPECT_EQ(LocatorKit::resolve<Counter>(), b.get());
}

TEST_F(LocatorKitTest, AComponentIsMadeOnANewObjectNamedAfterItsType) {
    LocatorKit::registerSingleton<Tracker>();
    Tracker* tracker = LocatorKit::resolve<Tracker>();
    ASSERT_NE(tracker, nullptr);
    // The locator had no object to put the component on, so it made one and took the name from the
    // type, namespace included.
    EXPECT_EQ(tracker->gameObject().Name(), "LocatorTest::Tracker");
    EXPECT_EQ(Engine::FindFirstObjectOfType<Tracker>(), tracker);
    EXPECT_EQ(LocatorKit::resolve<Tracker>(), tracker);
}

TEST_F(LocatorKitTest, ADestroyedComponentReadsAsAbsent) {
    auto& given = Engine::CreateObject("Given").AddComponent<Tracker>();
    LocatorKit::registerSingleton(given);
    EXPECT_EQ(LocatorKit::resolve<Tracker>(), &given);
    Engine::Destroy(given.gameObject());
    // Absent at once, in the same frame as the Destroy call, and no new component is made in its
    // place.
    EXPECT_EQ(LocatorKit::resolve<Tracker>(), nullptr);
    driver.AdvanceFrame();  // the memory goes; the locator must not touch it
    EXPECT_EQ(LocatorKit::resolve<Tracker>(), nullptr);
}

TEST_F(LocatorKitTest, ResetForgetsEverything) {
    LocatorKit::registerSingleton<Counter>();
    ASSERT_NE(LocatorKit::resolve<Counter>(), nullptr);
    LocatorKit::reset();
    // The registration is gone along with the instance; otherwise this request would make a new
    // counter.
    EXPECT_EQ(LocatorKit::resolve<Counter>(), nullptr);
}

}  // namespace
