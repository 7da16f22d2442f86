#pragma once
// A member that a copy of its component does not take over. Instantiate copies components with
// their copy constructors; state that belongs to one running instance (a started task, a bus
// subscription, a busy flag) must start fresh in the copy, as if the copy had just been made.
#include <utility>

namespace Corvex::Utils {

template <typename T>
class Transient {
public:
    Transient() = default;
    Transient(T value) : value_(std::move(value)) {}
    Transient(const Transient&) : value_() {}
    Transient& operator=(const Transient&) { return *this; }
    Transient& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }

    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    operator const T&() const { return value_; }

private:
    T value_{};
};

}  // namespace Corvex::Utils
