#pragma once
// A type-keyed registry of single instances, made on first request. A requested type is
// served by a concrete type registered for it; resolve<T>() makes the instance on first use
// (a scene component on a new scene object named after the type, anything else by its
// default constructor) and hands the same one out afterwards.
//
// In the C++ form a concrete type must derive from (or be) the type it serves; that is
// checked when it is registered, so resolve can never hand out an object of another type.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"

class LocatorKit {
public:
    // T is served by T itself.
    template <typename T>
    static void registerSingleton() {
        registerSingleton<T, T>();
    }

    // TInterface is served by TConcrete.
    template <typename TInterface, typename TConcrete>
    static void registerSingleton() {
        static_assert(std::is_base_of_v<TInterface, TConcrete>,
                      "the concrete type must be a TInterface");
        static_assert(std::is_base_of_v<Engine::Component, TConcrete> ||
                          std::is_default_constructible_v<TConcrete>,
                      "the concrete type needs a public constructor without arguments");
        Entry& entry = Entries()[std::type_index(typeid(TInterface))];
        // A registration replaces the earlier one; an instance made for another concrete type
        // would no longer be what the registration promises, so it goes with it.
        if (entry.concrete != std::type_index(typeid(TConcrete)))
            entry.instance = {};
        entry.concrete = std::type_index(typeid(TConcrete));
        entry.create = &Create<TInterface, TConcrete>;
    }

    // TConcrete is served by itself, and `instance` is its one instance (replacing an earlier
    // one). The locator shares ownership of it.
    template <typename TConcrete>
    requires(!std::is_base_of_v<Engine::Component, TConcrete>) static void registerSingleton(
        std::shared_ptr<TConcrete> instance) {
        registerSingleton<TConcrete, TConcrete>();
        Entry& entry = Entries()[std::type_index(typeid(TConcrete))];
        entry.instance.pointer = instance.get();
        entry.instance.owner = std::move(instance);
        entry.instance.component = {};
        entry.instance.isComponent = false;
    }

    // The same for a scene component: the locator refers to it without owning it.
    template <typename TConcrete>
    requires std::is_base_of_v<Engine::Component, TConcrete>
    static void registerSingleton(TConcrete& instance) {
        registerSingleton<TConcrete, TConcrete>();
        Entry& entry = Entries()[std::type_index(typeid(TConcrete))];
        entry.instance.pointer = &instance;
        entry.instance.owner = nullptr;
        entry.instance.component = Engine::RefBase(&instance);
        entry.instance.isComponent = true;
    }

    // The instance serving T, made on first request; null when T was never registered (then
    // nothing is made). A component instance that has been destroyed reads as absent (null),
    // like every other reference to a destroyed object.
    template <typename T>
    static T* resolve() {
        auto it = Entries().find(std::type_index(typeid(T)));
        if (it == Entries().end())
            return nullptr;
        Entry& entry = it->second;
        if (!entry.instance.pointer)
            entry.instance = entry.create();
        if (entry.instance.isComponent && entry.instance.component.GetObject() == nullptr)
            return nullptr;
        // The pointer was stored as a T* for this key (see Create and registerSingleton).
        return static_cast<T*>(entry.instance.pointer);
    }

    // Forgets every registration and instance.
    static void reset() { Entries().clear(); }

    // The name a made component's scene object gets: T's full type name ("Money::Wallet").
    static std::string FullTypeName(const std::type_info& type);

private:
    struct Instance {
        void* pointer = nullptr;      // as the requested type
        std::shared_ptr<void> owner;  // plain instances: kept alive by the locator
        Engine::RefBase component;    // component instances: their liveness
        bool isComponent = false;
    };
    struct Entry {
        std::type_index concrete = std::type_index(typeid(void));
        Instance (*create)() = nullptr;
        Instance instance;
    };

    template <typename TInterface, typename TConcrete>
    static Instance Create() {
        Instance made;
        if constexpr (std::is_base_of_v<Engine::Component, TConcrete>) {
            Engine::SceneObject& object = Engine::CreateObject(FullTypeName(typeid(TInterface)));
            TConcrete& component = object.AddComponent<TConcrete>();
            made.pointer = static_cast<TInterface*>(&component);
            made.component = Engine::RefBase(&component);
            made.isComponent = true;
        } else {
            auto owned = std::make_shared<TConcrete>();
            made.pointer = static_cast<TInterface*>(owned.get());
            made.owner = std::move(owned);
        }
        return made;
    }

    static std::unordered_map<std::type_index, Entry>& Entries();
};
