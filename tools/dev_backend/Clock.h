#pragma once
// The server's notion of now, in whole seconds since the Unix epoch. Token lifetimes are
// judged against it; tests hand in a clock they move by hand.
#include <chrono>
#include <cstdint>

namespace DevBackend {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t NowSeconds() const = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t NowSeconds() const override {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace DevBackend
