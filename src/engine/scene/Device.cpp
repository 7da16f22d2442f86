/*
 * Keeps the screen size, sleep time-out, prefetch queue and quit request in one process-wide
 * DeviceState, created on first use. Screen and Application are static fronts to it, and each
 * resets only its own part.
 */
#include "engine/scene/Device.h"

#include <iterator>
#include <utility>

namespace Engine {

namespace {
struct DeviceState {
    int width = 1920;
    int height = 1080;
    int sleepTimeout = Screen::SYSTEM_SETTING;
    bool quitRequested = false;
    std::vector<std::string> prefetch;
};
DeviceState& D() {
    static DeviceState d;
    return d;
}
}  // namespace

int Screen::Width() {
    return D().width;
}
int Screen::Height() {
    return D().height;
}
void Screen::SetSize(int width, int height) {
    // Sizes below 1 become 1, so Camera::Aspect never divides by a zero screen height.
    D().width = width > 0 ? width : 1;
    D().height = height > 0 ? height : 1;
}
int Screen::SleepTimeout() {
    return D().sleepTimeout;
}
void Screen::SetSleepTimeout(int value) {
    D().sleepTimeout = value;
}
void Screen::Prefetch(std::vector<std::string> ids) {
    auto& queue = D().prefetch;
    // Requests add up in call order, duplicates included, until they are taken.
    queue.insert(queue.end(), std::make_move_iterator(ids.begin()),
                 std::make_move_iterator(ids.end()));
}
std::vector<std::string> Screen::TakePrefetch() {
    // The exchange leaves an empty queue behind, so each request is handed out once.
    return std::exchange(D().prefetch, {});
}

// A pending quit request survives this; Application::Reset clears it.
void Screen::Reset() {
    D().width = 1920;
    D().height = 1080;
    D().sleepTimeout = SYSTEM_SETTING;
    D().prefetch.clear();
}

void Application::Quit() {
    D().quitRequested = true;
}
bool Application::IsQuitRequested() {
    return D().quitRequested;
}
void Application::Reset() {
    D().quitRequested = false;
}

}  // namespace Engine
