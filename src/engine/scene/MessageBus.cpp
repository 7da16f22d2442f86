/*
 * Handlers are kept per topic in order of subscription, type-erased together with a signature that
 * says which argument types they take. Post's template packs the arguments into a callback, and
 * PostErased runs it on each living handler whose signature is equal. Entries are shared, so a
 * delivery in progress can hold one that has just been unsubscribed.
 */
#include "engine/scene/MessageBus.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

namespace {
struct Entry {
    MessageBus::Token token;
    std::type_index signature;
    std::any handler;
    bool alive = true;
};

struct Bus {
    std::map<int, std::vector<std::shared_ptr<Entry>>> topics;
    // Lets Unsubscribe find the topic from the token alone.
    std::map<MessageBus::Token, int> topicOfToken;
    MessageBus::Token lastToken = 0;
};

// Never destroyed: objects torn down at program exit may still unsubscribe in destructors.
Bus& TheBus() {
    static Bus* bus = new Bus;
    return *bus;
}
}  // namespace

MessageBus::Token MessageBus::SubscribeErased(int topic, const std::type_info& signature,
                                              std::any handler) {
    Bus& bus = TheBus();
    // Counting starts at 1, so a token of 0 is never handed out and can mean "not subscribed".
    Token token = ++bus.lastToken;
    bus.topics[topic].push_back(
        std::make_shared<Entry>(Entry{token, std::type_index(signature), std::move(handler)}));
    bus.topicOfToken[token] = topic;
    return token;
}

void MessageBus::Unsubscribe(Token token) {
    Bus& bus = TheBus();
    auto t = bus.topicOfToken.find(token);
    if (t == bus.topicOfToken.end())
        return;
    auto& list = bus.topics[t->second];
    for (auto it = list.begin(); it != list.end(); ++it) {
        // The flag is cleared as well as the entry erased, because a running delivery still holds
        // it in its snapshot.
        if ((*it)->token == token) {
            (*it)->alive = false;
            list.erase(it);
            break;
        }
    }
    if (list.empty())
        bus.topics.erase(t->second);
    bus.topicOfToken.erase(t);
}

void MessageBus::PostErased(int topic, const std::type_info& signature,
                            const std::function<void(const std::any&)>& call) {
    Bus& bus = TheBus();
    auto t = bus.topics.find(topic);
    if (t == bus.topics.end() || t->second.empty())
        return;
    // A snapshot: subscribers may join or leave while we deliver.
    auto snapshot = t->second;
    std::type_index sig(signature);
    bool matched = false;
    for (const auto& e : snapshot) {
        if (e->signature != sig)
            continue;
        // Set before the alive check: a fitting subscriber that left during delivery is no type
        // mismatch.
        matched = true;
        if (e->alive)
            call(e->handler);
    }
    if (!matched)
        LogError("Message " + std::to_string(topic) +
                 " posted with arguments its subscribers do not take.");
}

int MessageBus::SubscriberCount(int topic) {
    auto& topics = TheBus().topics;
    auto t = topics.find(topic);
    return t == topics.end() ? 0 : static_cast<int>(t->second.size());
}

// lastToken keeps counting, so a token from before the clear cannot remove a later subscription.
void MessageBus::Clear() {
    Bus& bus = TheBus();
    for (auto& [topic, list] : bus.topics)
        for (auto& e : list) e->alive = false;
    bus.topics.clear();
    bus.topicOfToken.clear();
}

}  // namespace Engine
