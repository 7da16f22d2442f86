#pragma once
// The base of everything that lives in a scene (scene objects and components): a unique
// instance id and a shared lifetime token that weak handles (Ref<T>) look at.
//
// Lifetime rules of the object model:
//  - Destroy() marks an object destroyed at once: IsDestroyed() is true, every Ref to it and
//    to its components reads as null, finds skip it. The memory stays valid until the end of
//    the frame, so a raw pointer held on the current call stack is safe for the rest of the
//    frame; keep a Ref for anything that must outlive a frame.
//  - Ref<T> never dangles: it shares a small token with the object, cleared on destruction.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace Engine {

class Object;

namespace Detail {
struct LifeToken {
    bool alive = true;
};
class CloneContext;
struct Access;
struct Cloner;
}  // namespace Detail

class Object {
public:
    virtual ~Object();

    // Signed, unique among every object made during this run; only its order means anything.
    std::int32_t InstanceId() const { return instanceId_; }
    // True from the moment Destroy() was called (or the scene went away).
    bool IsDestroyed() const { return !token_->alive; }

protected:
    Object();
    // A copy is a new object: new id, new token.
    Object(const Object&);
    Object& operator=(const Object&) = delete;

private:
    friend class RefBase;
    friend class SceneObject;
    friend class Component;
    friend class World;
    friend struct Detail::Access;
    void MarkDestroyed() { token_->alive = false; }

    std::int32_t instanceId_;
    std::shared_ptr<Detail::LifeToken> token_;
};

// Untyped part of Ref<T>. While an object is being copied by Instantiate, the Refs made by
// the copy register here so that those pointing into the copied tree can be re-aimed at the
// corresponding copies afterwards.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* target);
    RefBase(const RefBase& other);
    RefBase(RefBase&& other) noexcept;
    RefBase& operator=(const RefBase& other);
    RefBase& operator=(RefBase&& other) noexcept;
    ~RefBase();

    // The object, or null when it was never set or has been destroyed.
    Object* GetObject() const { return token_ && token_->alive ? target_ : nullptr; }
    void Reset();

private:
    friend class Detail::CloneContext;
    void Retarget(const Object* target);

    std::shared_ptr<const Detail::LifeToken> token_;
    Object* target_ = nullptr;
};

// A weak handle to a component or scene object (T derives from Object). Reads as null after
// the target is destroyed. Refs inside a template are re-aimed by Instantiate: a Ref that
// pointed into the template points into the copy.
template <typename T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target) {}
    Ref(T& target) : RefBase(&target) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : RefBase(other.Get()) {}

    T* Get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
};

// True when the pointer is null or names a destroyed object.
inline bool IsAbsent(const Object* o) {
    return o == nullptr || o->IsDestroyed();
}

}  // namespace Engine
