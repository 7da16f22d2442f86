#pragma once
// Facts about the device: screen size, the screen sleep time-out, and the request to quit.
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

    static void Reset();  // 1920 x 1080, SYSTEM_SETTING
};

class Application {
public:
    // Asks the frame loop to end after the current frame.
    static void Quit();
    static bool IsQuitRequested();
    static void Reset();
};

}  // namespace Engine
