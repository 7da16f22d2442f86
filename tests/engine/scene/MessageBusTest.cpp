// The message bus: argument matching, order, changes during delivery.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/MessageBus.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

// The handlers in these tests capture locals by reference, so no subscription may be delivered to
// once its test has returned.
class MessageBusTest : public ::testing::Test {
protected:
    HeadlessDriver driver;  // resets the bus
};

TEST_F(MessageBusTest, DeliversZeroOneAndTwoArgumentsInSubscriptionOrder) {
    std::vector<std::string> got;
    MessageBus::Subscribe(50, [&] { got.push_back("none"); });
    MessageBus::Subscribe<std::string>(10, [&](std::string s) { got.push_back("first " + s); });
    MessageBus::Subscribe<std::string>(10, [&](std::string s) { got.push_back("second " + s); });
    // The template arguments state the parameter types a handler takes; a post has to match them
    // in number and type.
    MessageBus::Subscribe<std::string, bool>(
        15, [&](std::string s, bool ok) { got.push_back(s + (ok ? " true" : " false")); });
    MessageBus::Post(50);
    MessageBus::Post(10, "Menu");  // a literal posts as a string
    MessageBus::Post(15, std::string("Shop"), true);
    EXPECT_THAT(got, ElementsAre("none", "first Menu", "second Menu", "Shop true"));
}

TEST_F(MessageBusTest, MismatchedArgumentsReachNobodyAndAreLogged) {
    int calls = 0;
    MessageBus::Subscribe<std::string>(10, [&](std::string) { ++calls; });
    LogCapture log;
    // An int posted to a string subscriber: the handler is not called and one error is logged.
    MessageBus::Post(10, 42);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "Message 10 posted with arguments its subscribers do not take."));
    // Adds no error, so the count below stays at the one from topic 10.
    MessageBus::Post(99, 1);  // a topic nobody listens to is fine
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(MessageBusTest, UnsubscribingDuringDeliverySkipsTheLeaverAndNewcomersWaitForTheNextPost) {
    std::vector<std::string> got;
    // Declared ahead of the handler that captures it by reference; the real token is stored once
    // the second Subscribe returns, before anything is posted.
    MessageBus::Token second = 0;
    MessageBus::Subscribe<int>(1, [&](int v) {
        got.push_back("a" + std::to_string(v));
        MessageBus::Unsubscribe(second);  // removes the next one before it is reached
        MessageBus::Subscribe<int>(1, [&](int w) { got.push_back("new" + std::to_string(w)); });
    });
    second = MessageBus::Subscribe<int>(1, [&](int v) { got.push_back("b" + std::to_string(v)); });
    MessageBus::Token self = 0;
    self = MessageBus::Subscribe<int>(1, [&](int v) {
        got.push_back("c" + std::to_string(v));
        MessageBus::Unsubscribe(self);  // leaves while being called
    });
    // The first handler removes "b" and adds a newcomer, then "c" runs and removes itself, which
    // leaves a1 and c1.
    MessageBus::Post(1, 1);
    EXPECT_THAT(got, ElementsAre("a1", "c1"));
    got.clear();
    // Now the first handler and one newcomer are subscribed. The first unsubscribes a token that
    // is already gone and adds another newcomer, which again has to wait, so new2 appears once.
    MessageBus::Post(1, 2);
    EXPECT_THAT(got, ElementsAre("a2", "new2"));
}

TEST_F(MessageBusTest, ClearDropsEverySubscription) {
    int calls = 0;
    MessageBus::Subscribe(3, [&] { ++calls; });
    EXPECT_EQ(MessageBus::SubscriberCount(3), 1);
    MessageBus::Clear();
    MessageBus::Post(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(MessageBus::SubscriberCount(3), 0);
}

}  // namespace
