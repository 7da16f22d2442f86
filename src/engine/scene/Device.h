#pragma once
// Facts about the device: screen size, the screen sleep time-out, and the request to quit.
#include <string>
#include <vector>

namespace Engine {

class Screen {
public:
    static int Width();
    static int Height();
    // Set by the platform when the window (or the headless surface) changes size.
    static void SetSize(int width, int height);

    // Seconds of inactivity before the screen dims; NEVER_SLEEP keeps it on.
    static constexpr int NEVER_SLEEP = -1;
    static constexpr int SYSTEM_SETTING = -2;
    static int SleepTimeout();
    static void SetSleepTimeout(int value);

    // Pictures (sprite ids) a scene will show soon, out of view now (a place the camera will
    // travel to): a window has its picture source prepare them in quiet moments, so that the
    // frame first showing them need not wait for them to be painted. TakePrefetch hands the
    // requests over once.
    static void Prefetch(std::vector<std::string> ids);
    static std::vector<std::string> TakePrefetch();

    static void Reset();  // 1920 x 1080, SYSTEM_SETTING, nothing to prefetch
};

class Application {
public:
    // Asks the frame loop to end after the current frame.
    static void Quit();
    static bool IsQuitRequested();
    static void Reset();
};

}  // namespace Engine
