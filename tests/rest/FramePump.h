#pragma once
// Drives the headless frame loop while a backend call is on the network: one frame, then a
// short wait for network activity on the transport, until the condition holds or a generous
// deadline passes (a failing test ends instead of hanging).
#include <chrono>
#include <functional>

#include "engine/scene/HeadlessDriver.h"
#include "rest/RestUtil.h"

namespace RestTest {

inline bool PumpUntil(Engine::HeadlessDriver& driver, Corvex::Rest::RestUtil* transport,
                      const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(15)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        driver.AdvanceFrame();
        if (transport != nullptr) {
            transport->WaitForNetwork(std::chrono::milliseconds(5));
        }
    }
    return true;
}

}  // namespace RestTest
