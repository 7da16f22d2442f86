#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdlib>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/paint/RgbaImage.h"
#include "engine/scene/Audio.h"
#include "engine/scene/Device.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/FullScreenSwitch.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/UiRenderer.h"
#include "engine/sdl/WindowRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace Engine {

namespace {

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// With EB_FRAME_STATS=<file>, the window loop writes a line for every frame it draws: the
// world's frame number, the main thread's CPU milliseconds for the whole loop pass (the tick,
// preparing, drawing and sending the picture), the wall clock and the pixels drawn. For the
// benchmarks in bench/; the file is written as the game goes and closed when it ends.
struct FrameStats {
    FrameStats() {
        const char* path = std::getenv("EB_FRAME_STATS");
        if (path != nullptr && *path != '\0')
            file = std::fopen(path, "w");
        // Line by line: a benchmark reads the file while the game runs, and counts the
        // frames drawn over a stretch of time from it.
        if (file != nullptr)
            std::setvbuf(file, nullptr, _IOLBF, 0);
    }
    ~FrameStats() {
        if (file != nullptr)
            std::fclose(file);
    }
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;
    void Write(std::int64_t frame, double cpuMs, double wall, std::int64_t pixels) {
        if (file != nullptr)
            std::fprintf(file, "frame %lld cpu_ms %.3f wall %.6f pixels %lld\n",
                         static_cast<long long>(frame), cpuMs, wall,
                         static_cast<long long>(pixels));
    }
    std::FILE* file = nullptr;
};

// Hands memory freed by the program back to the system. The C library keeps freed pictures
// (a whole screen is a few megabytes) for later allocations, so a screen at rest would go
// on holding the largest it ever drew.
void ReturnFreeMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void LogFirstFrame() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    LogInfo(fmt::format("First frame drawn at {0}.{1:06} ({2:.3f} s after start)",
                        static_cast<long long>(ts.tv_sec), ts.tv_nsec / 1000,
                        SdlPlatform::SecondsSinceProcessStart()));
}

RgbaImage ReadPixels(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    RgbaImage image(w, h);
    if (w <= 0 || h <= 0 ||
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.Pixels().data(),
                             w * 4) != 0) {
        LogError(fmt::format("Cannot read the picture back: {0}", SDL_GetError()));
        return {};
    }
    auto& px = image.Pixels();
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return image;
}

bool WriteScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file) {
    const RgbaImage image = ReadPixels(renderer);
    if (image.Empty())
        return false;
    if (!SavePng(image, file))
        return false;
    LogInfo(fmt::format("Screenshot written to {0}", file.string()));
    return true;
}

void UpdateGeometry(SDL_Window* window, SDL_Renderer* renderer, SdlInputTranslator& input) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    input.SetGeometry(ww, wh, pw, ph);
    Screen::SetSize(pw, ph);
}

bool InputFieldFocused() {
    const UI::EventSystem* events = UI::EventSystem::Current();
    const SceneObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
    const UI::InputField* field = selected ? selected->GetComponent<UI::InputField>() : nullptr;
    return field != nullptr && field->IsFocused();
}

bool IsPressOrRelease(const SDL_Event& e) {
    return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
           e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP;
}

bool IsPointerEvent(const SDL_Event& e) {
    return IsPressOrRelease(e) || e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERMOTION;
}

// True when a GPU render node is there to be used. Without one, OpenGL would be a software
// rasteriser: no faster than SDL's own software renderer and some hundred megabytes larger.
bool GpuAvailable() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 && access(entry.path().c_str(), R_OK | W_OK) == 0)
            return true;
    }
    return false;
}

// True when the renderer draws through OpenGL that turns out to be a software rasteriser
// (a virtual display, or a GPU without a driver).
bool IsSoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::string_view(info.name).rfind("opengl", 0) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr)
        return false;
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01;
    const unsigned char* name = getString(GL_RENDERER_NAME);
    if (name == nullptr)
        return false;
    const std::string_view text(reinterpret_cast<const char*>(name));
    for (const char* software :
         {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader"}) {
        if (text.find(software) != std::string_view::npos)
            return true;
    }
    return false;
}

void PreferSoftwareRenderer() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

struct WindowAndRenderer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

WindowAndRenderer OpenWindow(const PlatformOptions& options) {
    WindowAndRenderer w;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (w.window == nullptr) {
        LogError(fmt::format("Cannot open a window: {0}", SDL_GetError()));
        return w;
    }
    SDL_SetWindowMinimumSize(w.window, 480, 270);
    w.renderer = CreateWindowRenderer(w.window);
    if (w.renderer == nullptr) {
        LogError(fmt::format("Cannot draw into the window: {0}", SDL_GetError()));
        SDL_DestroyWindow(w.window);
        w.window = nullptr;
    }
    return w;
}

// A software renderer draws into the window's own surface; after a partial draw only the
// rectangles drawn again need to reach the screen, not the whole surface.
void Present(SDL_Window* window, SDL_Renderer* renderer, const UiRenderer& ui, bool software) {
    if (software && !ui.LastDraw().whole) {
        std::vector<SDL_Rect> rects;
        for (const PixelRect& r : ui.LastDrawnRects())
            rects.push_back({r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0});
        if (rects.empty())
            return;  // nothing on screen changed
        if (SDL_RenderFlush(renderer) == 0 &&
            SDL_UpdateWindowSurfaceRects(window, rects.data(), int(rects.size())) == 0)
            return;
    }
    SDL_RenderPresent(renderer);
}

}  // namespace

bool SessionBusUnfindable(const char* address, const char* runtimeDir, const char* path,
                          const std::filesystem::path& binDir) {
    if (address != nullptr && *address != '\0')
        return false;
    std::error_code ec;
    if (runtimeDir != nullptr && *runtimeDir != '\0' &&
        std::filesystem::exists(std::filesystem::path(runtimeDir) / "bus", ec))
        return false;
    auto launcherIn = [](const std::filesystem::path& folder) {
        const std::filesystem::path launcher = folder / "dbus-launch";
        return access(launcher.c_str(), X_OK) == 0;
    };
    if (launcherIn(binDir))
        return false;
    std::string_view folders = path != nullptr ? path : "";
    while (!folders.empty()) {
        const size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        // An empty entry is the working folder, as for execvp.
        if (launcherIn(folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder)))
            return false;
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    }
    return true;
}

void SdlPlatform::PrepareEnvironment() {
    // "disabled:" is no transport the library knows, so connecting fails at once, as the
    // launch would have after forking and trying each folder.
    if (SessionBusUnfindable(getenv("DBUS_SESSION_BUS_ADDRESS"), getenv("XDG_RUNTIME_DIR"),
                             getenv("PATH")))
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

double SdlPlatform::SecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat is the start time in clock ticks after boot; the boot
    // clock gives "now" on the same scale.
    std::ifstream stat("/proc/self/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = content.rfind(')');
    if (close == std::string::npos)
        return 0.0;
    std::istringstream fields(content.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    const double ticks = double(sysconf(_SC_CLK_TCK));
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double now = double(boot.tv_sec) + double(boot.tv_nsec) / 1e9;
    try {
        return now - std::stod(field) / ticks;
    } catch (const std::exception&) {
        return 0.0;
    }
}

int SdlPlatform::RunWindow(const PlatformOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        LogError(fmt::format("Cannot open a window: {0}", SDL_GetError()));
        return 1;
    }
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (chosen != nullptr && std::string_view(chosen) == "software")
        PreferSoftwareRenderer();
    else if (chosen == nullptr && !GpuAvailable())
        PreferSoftwareRenderer();
    WindowAndRenderer opened = OpenWindow(options);
    if (opened.renderer != nullptr && chosen == nullptr && IsSoftwareOpenGl(opened.renderer)) {
        // Start the video system again without OpenGL, so its libraries leave the process.
        LogInfo("OpenGL is a software rasteriser here; drawing with SDL's software renderer");
        SDL_DestroyRenderer(opened.renderer);
        SDL_DestroyWindow(opened.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        PreferSoftwareRenderer();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            opened = OpenWindow(options);
        else
            opened = {};
    }
    if (opened.renderer == nullptr) {
        SDL_Quit();
        return 1;
    }
    SDL_Window* window = opened.window;
    SDL_Renderer* renderer = opened.renderer;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    LogInfo(fmt::format("Drawing with SDL's {0} renderer", info.name ? info.name : "unknown"));
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;

    int exitCode = 0;
    {
        SdlInputTranslator input;
        UpdateGeometry(window, renderer, input);
        UiRenderer ui(renderer, options.sprites);
        ui.Sprites().SetReleaseSource(options.releasePictures);
        ui.Sprites().SetPeekSource(options.readySprites);
        ui.SetBudgeted(true);
        ui.SetClearColor(options.clearColor);
        ui.InstallTextMeasure();

        SDL_DisplayMode mode{};
        double interval = FramePacer::FRAME_INTERVAL;
        if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
            mode.refresh_rate >= 30)
            interval = 1.0 / mode.refresh_rate;
        FramePacer pacer(interval);
        FullScreenSwitch fullScreen(window, options.width, options.height);

        bool firstFrame = true;
        // Pictures to prepare in quiet moments: the platform's, then what scenes ask for.
        std::vector<std::string> toPrefetch = options.prefetch;
        size_t prefetch = 0;
        SDL_StopTextInput();
        bool textInputOn = false;
        double lastTick = Now();
        double plannedWait = 0.0;  // the wait chosen after the last frame
        FrameStats stats;
        bool released = false;          // ReleaseUnused since the last frame drawn
        std::optional<SDL_Event> held;  // a press or release waiting for its own frame
        bool inputWoke = false;         // some event came since the last frame
        bool quietRun = false;          // see below
        auto handle = [&](const SDL_Event& e, double now) {
            inputWoke = true;
            if (e.type == SDL_QUIT) {
                Application::Quit();
                return;
            }
            if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    UpdateGeometry(window, renderer, input);
                    ui.Invalidate();
                    pacer.NoteInput(now);
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                           e.window.event == SDL_WINDOWEVENT_SHOWN ||
                           e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    ui.Invalidate();
                }
                return;
            }
            if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
                ui.Sprites().Clear();
                ui.Invalidate();
                return;
            }
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                fullScreen.Toggle();
                // Laid out for the new size in the next frame, whether or not the window
                // system says so again later.
                UpdateGeometry(window, renderer, input);
                ui.Invalidate();
                pacer.NoteInput(now);
            }
            if (input.Translate(e))
                pacer.NoteInput(now);
        };

        while (!Application::IsQuitRequested()) {
            const double cpuAtStart = stats.file != nullptr ? ThreadCpuMs() : 0.0;
            const double now = Now();
            const float dt =
                float(std::min(now - lastTick, FramePacer::MaxDeltaAfter(plannedWait)));
            lastTick = now;
            // Frames since the screen last came to rest that no input has come into: what
            // changes in them is a step (a clock's hand, a timed message), or something that
            // goes on changing frame after frame, or asks for its frames.
            quietRun = !inputWoke && (quietRun || plannedWait > pacer.FrameInterval());
            inputWoke = false;
            World::Tick(dt);
            // Typed text goes to a focused input field; without one the platform's text input
            // (an on-screen keyboard, an input method) stays off.
            const bool typing = InputFieldFocused();
            if (typing != textInputOn) {
                textInputOn = typing;
                typing ? SDL_StartTextInput() : SDL_StopTextInput();
            }
            if (ui.Prepare()) {
                // A software renderer draws into the window's surface, made anew when the
                // window's size changes.
                if (software)
                    ui.SetScreenSurface(SDL_GetWindowSurface(window));
                ui.Draw();
                Present(window, renderer, ui, software);
                pacer.NoteScreenChanged(now, quietRun);
                released = false;
                if (stats.file != nullptr)
                    stats.Write(Time::FrameCount(), ThreadCpuMs() - cpuAtStart, now,
                                ui.LastDraw().pixels);
                if (firstFrame) {
                    firstFrame = false;
                    LogFirstFrame();
                    // Opening the sound device can take a while (a sound server that does not
                    // answer); the first picture does not wait for it.
                    if (options.sound) {
                        if (auto audio = SdlAudioBackend::Open())
                            Audio::SetBackend(std::move(audio));
                    }
                }
            }
            if (Application::IsQuitRequested())
                break;
            EngineActivity activity = EngineActivity::Query();
            // A camera picture held back by its refresh rate is looked at again when its look
            // is due: a timed wake, not display-rate frames until then.
            if (const auto owed = ui.OwedLookIn())
                activity.WakeIn(*owed);
            bool quietWorkLeft = false;
            if (!pacer.IsLively(now, activity, ui.Incomplete())) {
                // Quiet: prepare a picture that will be needed soon, or let the source free
                // the pictures it drew (the renderer keeps its own copies).
                for (std::string& id : Screen::TakePrefetch()) toPrefetch.push_back(std::move(id));
                const bool prefetching = prefetch < toPrefetch.size();
                if (prefetching) {
                    // Only the source prepares it: the slow part is painting, and a source
                    // keeps what it painted cheaply (packed), while a texture made now would
                    // sit unused until its place comes into view.
                    const std::string id = toPrefetch[prefetch++];
                    if (options.sprites)
                        options.sprites(id);
                }
                // The source lets go of what it painted after each picture prepared ahead (two
                // backdrops painted one after the other and held together until the last is
                // done would be the game's largest moment, beside the place shown), and once
                // things are quiet after pictures were asked of it.
                if ((prefetching || ui.Sprites().AskedSource()) && options.releasePictures) {
                    ui.Sprites().ClearAskedFlag();
                    options.releasePictures();
                }
                quietWorkLeft = prefetch < toPrefetch.size();
            }
            // Sleep until the next frame is due, waking for input. Input during a long idle
            // wait brings the next frame forward to display rate.
            plannedWait = pacer.WaitAfterFrame(now, activity, ui.Incomplete());
            if (quietWorkLeft)
                plannedWait = std::min(plannedWait, pacer.FrameInterval());
            double deadline = now + plannedWait;
            // Going to rest: what the picture does not show is let go (made again later).
            if (!(plannedWait < FramePacer::FOREVER) && !released) {
                ui.ReleaseUnused();
                ReturnFreeMemory();
                released = true;
            }
            // The engine applies one frame's input together and judges presses and releases
            // where the pointer is at the end of the frame. So a press or release always gets
            // a frame of its own: moves after a press wait for the next frame, and a release
            // after moves is held back for the next one.
            bool pointerMoved = false;
            auto take = [&](const SDL_Event& e) {  // true: end this frame's input now
                const bool button = IsPressOrRelease(e);
                if (button && pointerMoved) {
                    held = e;
                    return true;
                }
                handle(e, Now());
                pointerMoved = pointerMoved || IsPointerEvent(e);
                return button;
            };
            if (held) {
                const SDL_Event e = *held;
                held.reset();
                take(e);
            } else {
                for (;;) {
                    const double remaining = deadline - Now();
                    SDL_Event e;
                    // Nothing to wake for but input: sleep until it comes.
                    const bool forever = !(remaining < FramePacer::FOREVER);
                    const int ms = forever || remaining <= 0 ? 0 : int(remaining * 1000.0);
                    if (!(forever  ? SDL_WaitEvent(&e)
                          : ms > 0 ? SDL_WaitEventTimeout(&e, ms)
                                   : SDL_PollEvent(&e)))
                        break;
                    bool endFrame = take(e);
                    while (!endFrame && SDL_PollEvent(&e)) endFrame = take(e);
                    deadline = std::min(deadline, lastTick + pacer.FrameInterval());
                    if (endFrame || Application::IsQuitRequested())
                        break;
                }
            }
        }
        if (options.screenshot) {
            ui.SetBudgeted(false);
            ui.Prepare();
            ui.Draw();
            if (!WriteScreenshot(renderer, *options.screenshot))
                exitCode = 1;
        }
        LogInfo("Window closed");
    }
    Audio::Reset();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return exitCode;
}

int SdlPlatform::RunHeadless(const PlatformOptions& options, int frames) {
    // A software renderer on a plain surface: no display and no video driver are involved.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        LogError(fmt::format("Cannot make a {0}x{1} picture: {2}", options.width, options.height,
                             SDL_GetError()));
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        LogError(fmt::format("Cannot draw into a picture: {0}", SDL_GetError()));
        SDL_FreeSurface(surface);
        return 1;
    }
    int exitCode = 0;
    {
        Screen::SetSize(options.width, options.height);
        UiRenderer ui(renderer, options.sprites);
        ui.SetScreenSurface(surface);
        ui.SetBudgeted(false);
        ui.SetClearColor(options.clearColor);
        ui.InstallTextMeasure();
        constexpr float step = 1.0f / 60.0f;
        for (int i = 0; i < frames && !Application::IsQuitRequested(); ++i) World::Tick(step);
        ui.Prepare();
        ui.Draw();
        LogFirstFrame();
        if (options.screenshot && !WriteScreenshot(renderer, *options.screenshot))
            exitCode = 1;
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return exitCode;
}

}  // namespace Engine
