#pragma once
// What every real-window test shares: screen points read from the game's log lines, and a
// base fixture that finds Xvfb and xdotool or skips the test with the package to install.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "Processes.h"
#include "support/TempDir.h"

namespace E2e {

struct Point {
    int x = 0, y = 0;
};

// "Gallery piece money_2000 at 445,156 size 153x77" -> {445, 156}
inline std::optional<Point> PointIn(const std::string& line) {
    const auto at = line.find(" at ");
    Point p;
    if (at == std::string::npos || std::sscanf(line.c_str() + at + 4, "%d,%d", &p.x, &p.y) != 2)
        return std::nullopt;
    return p;
}

class WindowTest : public ::testing::Test {
protected:
    // Finds both programs; skips the test when either is missing. Callers return when
    // IsSkipped() is true afterwards.
    void RequireXTools() {
        xvfb = FindProgram("Xvfb");
        xdotool = FindProgram("xdotool");
        if (!xvfb)
            GTEST_SKIP() << "Xvfb is not installed, so there is no display to open the game's "
                            "window on (Debian package xvfb)";
        if (!xdotool)
            GTEST_SKIP() << "xdotool is not installed, so nothing can move the mouse (Debian "
                            "package xdotool)";
    }

    std::optional<std::filesystem::path> xvfb;
    std::optional<std::filesystem::path> xdotool;
};

// A window test on a plain virtual display of 1280x720 whose screen can be read back.
class DisplayWindowTest : public WindowTest {
protected:
    void SetUp() override {
        RequireXTools();
        if (IsSkipped())
            return;
        display = VirtualDisplay::Start(1280, 720, screenFolder.Path());
        ASSERT_TRUE(display.has_value()) << "Xvfb did not start";
    }

    // Reads the screen until three reads in a row are the same (the game has gone quiet),
    // or nothing at the deadline.
    std::optional<Engine::RgbaImage> SettledScreen(std::chrono::milliseconds deadline) {
        const auto until = std::chrono::steady_clock::now() + deadline;
        std::optional<Engine::RgbaImage> last;
        int same = 0;
        while (std::chrono::steady_clock::now() < until) {
            auto now = display->Screen();
            same = now && last && now->Pixels() == last->Pixels() ? same + 1 : 0;
            if (same == 2)
                return now;
            last = std::move(now);
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        return std::nullopt;
    }

    TestSupport::TempDir screenFolder;
    std::optional<VirtualDisplay> display;
};

}  // namespace E2e
