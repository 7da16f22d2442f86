/*
 * Gathers the lines of one navigation step in a single shared string between BeginStep and
 * EndStep, so that they reach the log together; steps cannot be nested, as BeginStep empties the
 * string.
 */
#include "pointer_navigation/PointerNavigationDebug.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Valdrin::PointerNavigation {

std::string& PointerNavigationDebug::Builder() {
    static std::string builder;
    return builder;
}

void PointerNavigationDebug::BeginStep(std::string_view header) {
    if (!Enabled)
        return;
    std::string& b = Builder();
    b.clear();
    b.append(header);
    b.push_back('\n');
}

void PointerNavigationDebug::Log(std::string_view message) {
    if (!Enabled)
        return;
    std::string& b = Builder();
    b.append(message);
    b.push_back('\n');
}

void PointerNavigationDebug::EndStep() {
    if (!Enabled)
        return;
    std::string& b = Builder();
    if (b.empty())
        return;
    // Each line was closed with a line break; the last one is dropped from the entry.
    if (b.back() == '\n')
        b.pop_back();
    Engine::LogInfo(b);
    b.clear();
}

std::string PointerNavigationDebug::Point(Engine::Vector2 point) {
    return fmt::format("({:.1f}, {:.1f})", point.x, point.y);
}

}  // namespace Valdrin::PointerNavigation
