#pragma once
// Publish/subscribe with integer topics and zero to two arguments. Delivery is synchronous,
// inside Post, in subscription order. A subscriber may subscribe or unsubscribe (itself or
// others) during delivery: those who left are skipped from then on, newcomers are called from
// the next post.
//
// A subscriber receives a post only when its argument types equal the post's (after decay; a
// string literal posts as std::string). A post whose arguments match no subscriber of the
// topic while the topic has subscribers logs an error
// ("Message <topic> posted with arguments its subscribers do not take."), as that is always a
// programming slip.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Engine {

namespace Detail {
template <typename T>
using BusArg = std::conditional_t<std::is_convertible_v<T, const char*> &&
                                      !std::is_same_v<std::decay_t<T>, std::nullptr_t>,
                                  std::string, std::decay_t<T>>;
}

class MessageBus {
public:
    using Token = std::uint64_t;

    // Subscribe<std::string>(topic, [](std::string name) { ... });
    template <typename... Args>
    static Token Subscribe(int topic, std::type_identity_t<std::function<void(Args...)>> handler) {
        static_assert(sizeof...(Args) <= 2, "the bus carries at most two arguments");
        return SubscribeErased(
            topic, typeid(Signature<std::decay_t<Args>...>),
            std::any(std::function<void(std::decay_t<Args>...)>(
                [h = std::move(handler)](std::decay_t<Args>... a) { h(a...); })));
    }
    static void Unsubscribe(Token token);

    template <typename... Args>
    static void Post(int topic, Args&&... args) {
        static_assert(sizeof...(Args) <= 2, "the bus carries at most two arguments");
        using Fn = std::function<void(Detail::BusArg<Args>...)>;
        std::tuple<Detail::BusArg<Args>...> values{Detail::BusArg<Args>(args)...};
        PostErased(topic, typeid(Signature<Detail::BusArg<Args>...>),
                   [&](const std::any& fn) { std::apply(*std::any_cast<Fn>(&fn), values); });
    }

    static int SubscriberCount(int topic);
    // Drops every subscription (world reset).
    static void Clear();

private:
    template <typename... A>
    struct Signature {};
    static Token SubscribeErased(int topic, const std::type_info& signature, std::any handler);
    static void PostErased(int topic, const std::type_info& signature,
                           const std::function<void(const std::any&)>& call);
};

}  // namespace Engine
