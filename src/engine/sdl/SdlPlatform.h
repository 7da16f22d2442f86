#pragma once
// Runs the engine's frame loop on SDL: in a window (drawing, input, sound) or headless on a
// software surface for screenshots. The scenes to show are requested by the caller before
// Run (Scenes::Load); the first frame loads them.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/sdl/SpriteTextures.h"

namespace Engine {

struct PlatformOptions {
    std::string title = "eurobudget";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    Color clearColor = Color::FromBytes(30, 36, 48);
    SpriteSource sprites;
    // The same pictures when they are ready without painting (packed), else none: what may
    // be unpacked ahead of need on another thread.
    SpriteSource readySprites;
    // Headless: written after the last frame. Window: written when the window closes.
    std::optional<std::filesystem::path> screenshot;
    // Window only: open the audio device (the game stays silent without one).
    bool sound = true;
    // Window only: pictures to prepare in quiet frames before they are needed.
    std::vector<std::string> prefetch;
    // Window only: called at the start of the frame after one that asked pictures of the
    // sprite source (and when the game has gone quiet after that); the source may free its
    // pictures then, the renderer having made its own copies.
    std::function<void()> releasePictures;
};

// The picture of the current frame as RGBA, alpha opaque.
class RgbaImage;

class SdlPlatform {
public:
    // Opens a window and runs until the game quits or the window is closed. Returns the
    // process exit code (0, or 1 when no window could be opened).
    static int RunWindow(const PlatformOptions& options);

    // Runs `frames` frames of 1/60 s without a display and writes options.screenshot.
    // Returns 0, or 1 when the picture could not be made or written.
    static int RunHeadless(const PlatformOptions& options, int frames);

    // Seconds since the process started (from the kernel's record of the start), for the
    // "first frame" log line that start-up measurements read.
    static double SecondsSinceProcessStart();

    // For a window, before any thread is started (it may change the environment): when the
    // D-Bus library could find no session bus but by launching one with a dbus-launch that is
    // not installed, it is told there is none. SDL's video start-up then skips a fork and a
    // search of every PATH folder that could only fail (some milliseconds).
    static void PrepareEnvironment();
};

// True when a D-Bus client asked for the session bus would have nothing to try but starting
// dbus-launch, and there is none: no bus address given, no user bus socket "bus" in the
// runtime folder, no executable dbus-launch in `binDir` (the library's own choice) nor in a
// folder of `path`. Null arguments are unset variables.
bool SessionBusUnfindable(const char* address, const char* runtimeDir, const char* path,
                          const std::filesystem::path& binDir = "/usr/bin");

}  // namespace Engine
