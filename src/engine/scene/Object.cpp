/*
 * Objects get their id and life token here, and weak references follow that token instead of the
 * object's memory. While a CloneContext is active, references being constructed or assigned
 * register with it, and FixUp later points them at the copies. The active context is one global,
 * and contexts nest by remembering the one before.
 */
#include "engine/scene/Object.h"

#include <limits>

#include "engine/scene/CloneContext.h"

namespace Engine {

namespace {
std::int32_t nextInstanceId = 0;

std::int32_t NewInstanceId() {
    // Ids only need to be unique among live objects and ordered by creation; a run would need
    // two billion objects to wrap.
    if (nextInstanceId == std::numeric_limits<std::int32_t>::max())
        nextInstanceId = 0;
    return ++nextInstanceId;
}

Detail::CloneContext* activeContext = nullptr;
}  // namespace

Object::Object() : instanceId_(NewInstanceId()), token_(std::make_shared<Detail::LifeToken>()) {}

Object::Object(const Object&)
    : instanceId_(NewInstanceId()), token_(std::make_shared<Detail::LifeToken>()) {}

// References may outlive the object; they share the token and read null from here on.
Object::~Object() {
    token_->alive = false;
}

// --- RefBase -------------------------------------------------------------------------------

namespace {
void Register(RefBase* r) {
    if (activeContext)
        activeContext->Register(r);
}
}  // namespace

RefBase::RefBase(const Object* target)
    : token_(target ? target->token_ : nullptr), target_(const_cast<Object*>(target)) {
    Register(this);
}

RefBase::RefBase(const RefBase& other) : token_(other.token_), target_(other.target_) {
    Register(this);
}

// A move registers too, since the context tracks references by address and this is a new one.
RefBase::RefBase(RefBase&& other) noexcept
    : token_(std::move(other.token_)), target_(std::exchange(other.target_, nullptr)) {
    Register(this);
}

RefBase& RefBase::operator=(const RefBase& other) {
    token_ = other.token_;
    target_ = other.target_;
    Register(this);
    return *this;
}

RefBase& RefBase::operator=(RefBase&& other) noexcept {
    token_ = std::move(other.token_);
    target_ = std::exchange(other.target_, nullptr);
    Register(this);
    return *this;
}

// Without this, FixUp could write through the address of a dead reference.
RefBase::~RefBase() {
    if (activeContext)
        activeContext->Unregister(this);
}

void RefBase::Reset() {
    token_.reset();
    target_ = nullptr;
}

void RefBase::Retarget(const Object* target) {
    token_ = target ? target->token_ : nullptr;
    target_ = const_cast<Object*>(target);
}

// --- CloneContext ---------------------------------------------------------------------------

namespace Detail {

CloneContext::CloneContext() : outer_(activeContext) {
    activeContext = this;
}

CloneContext::~CloneContext() {
    if (activeContext == this)
        activeContext = outer_;
}

CloneContext* CloneContext::Active() {
    return activeContext;
}

// Registration stops before the references are walked. One whose target has no copy, being outside
// the copied tree, keeps its target.
void CloneContext::FixUp() {
    if (activeContext == this)
        activeContext = outer_;
    for (RefBase* r : refs_) {
        if (Object* copy = CopyOf(r->GetObject()))
            r->Retarget(copy);
    }
    refs_.clear();
}

}  // namespace Detail
}  // namespace Engine
