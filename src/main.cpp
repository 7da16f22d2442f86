// eurobudget: reads the command line, prepares the run (data folder, seed, culture, settings),
// registers the scenes and hands the frame loop to the SDL platform, in a window or headless.
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppSettings.h"
#include "art/SoundBank.h"
#include "engine/core/Culture.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/paint/Font.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlPlatform.h"
#include "scenes/CommandLine.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"

#ifndef EB_VERSION
#define EB_VERSION "0.0.0"
#endif

namespace {

int Usage(const std::string& error) {
    std::fprintf(stderr, "eurobudget: %s\nTry 'eurobudget --help' for the options.\n",
                 error.c_str());
    return Launch::EXIT_USAGE;
}

// eurobudget.log in the data folder, begun afresh each run (the one before kept as
// eurobudget.old.log); empty when the folder cannot be made.
std::filesystem::path DefaultLogFile() {
    const std::filesystem::path folder = Engine::Files::DataFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return {};
    const std::filesystem::path file = folder / "eurobudget.log";
    std::filesystem::rename(file, folder / "eurobudget.old.log", ec);
    return file;
}

// Why the data folder cannot take the save (made if missing), or "" when it can.
std::string DataFolderProblem() {
    const std::filesystem::path folder = Engine::Files::DataFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return ec.message();
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return std::strerror(errno);
    return {};
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures are blocks of one to eight megabytes that come and go with the screens. Left to
    // itself the C library raises its mapping threshold after the first such block is freed
    // and serves the next ones from the heap, where a freed picture between live blocks is
    // never handed back. A fixed threshold keeps every large block a mapping of its own,
    // returned to the system the moment it is freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    // A file-size limit (ulimit -f) would otherwise end the game in the middle of a write;
    // ignored, the write fails like any other (the old file is kept, one line says so).
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const Launch::ParseResult parsed = Launch::ParseCommandLine(args);
    if (!parsed.Ok())
        return Usage(parsed.error);
    const Launch::LaunchOptions& o = parsed.options;
    if (o.showHelp) {
        std::fputs(Launch::HelpText().c_str(), stdout);
        return 0;
    }
    if (o.showVersion) {
        std::printf("eurobudget %s\n", EB_VERSION);
        return 0;
    }

    // The console is for what needs the player's attention; the file has everything.
    Engine::SetStderrLevel(o.verbose ? Engine::LogLevel::Info : Engine::LogLevel::Warning);

    if (!o.headless)
        Engine::SdlPlatform::PrepareEnvironment();  // before the threads below start
    // Fontconfig takes some milliseconds to start; it does so while the window opens.
    Engine::StartFontLookup();

    if (o.logFile) {
        if (const std::string why = Engine::SetLogFile(*o.logFile); !why.empty())
            return Usage("--log-file cannot write to " + o.logFile->string() + ": " + why);
    }
    if (o.dataDir) {
        // Even a folder that cannot be made is kept: the game plays, and says it cannot save.
        Engine::Files::SetDataDir(*o.dataDir);
        Engine::SettingsStore::OpenShared(
            Engine::Files::PathJoin(Engine::Files::ConfigFolder(), "settings.json"));
    }
    std::filesystem::path logFile = o.logFile ? *o.logFile : DefaultLogFile();
    // The default file is a convenience: one that cannot be written leaves the console.
    if (!o.logFile && !logFile.empty() && !Engine::SetLogFile(logFile).empty())
        logFile.clear();
    std::fprintf(stderr, "eurobudget %s (log: %s)\n", EB_VERSION,
                 logFile.empty() ? "console only" : logFile.string().c_str());
    if (const std::string why = DataFolderProblem(); !why.empty())
        Engine::LogWarning("The data folder " + Engine::Files::DataFolder().string() +
                           " cannot be written (" + why +
                           "): the game plays, but it cannot be saved");
    // The game manager opens the game in the stored language: a language asked for on the
    // command line becomes that choice, as one made in the settings does.
    if (o.language)
        Engine::SettingsStore::Shared().SetString("Language", *o.language);
    if (o.seed)
        Engine::Random::Seed(*o.seed);
    Engine::Culture::SetCurrent(o.culture ? *o.culture : Engine::Culture::NameFromEnvironment());

    Engine::LogInfo("Game data from " + Engine::Resources::Root().string());
    std::optional<Corvex::Settings::AppSettings> settings =
        Corvex::Settings::AppSettings::LoadFromResources();
    if (settings) {
        if (o.online)
            settings->OfflineVersion = false;
        if (o.restHost)
            settings->RestHost = *o.restHost;
    }

    Launch::GameAssets assets;
    Launch::RegisterScenes(assets, settings);
    const std::string first = o.scene.empty() ? Launch::START_SCENE : o.scene;
    if (!Engine::Scenes::IsRegistered(first))
        return Usage("there is no scene \"" + first + "\" (try Start, MainMenu or Gallery)");
    Engine::Scenes::Load(first);
    // The first scene's audio manager takes the sounds when it is built, after the window
    // has opened; they are made meanwhile.
    Art::SoundBank::StartSynthesis();

    Engine::PlatformOptions platform;
    platform.width = o.windowWidth;
    platform.height = o.windowHeight;
    platform.fullscreen = o.fullscreen;
    platform.screenshot = o.screenshot;
    platform.sprites = [&assets](std::string_view id) { return assets.Sprite(id); };
    platform.readySprites = [&assets](std::string_view id) { return assets.PackedSprite(id); };
    platform.releasePictures = [&assets] { assets.ReleasePictures(); };
    // The main menu's backdrop is drawn while the start scene waits, so the menu opens
    // without a stall.
    if (first == Launch::START_SCENE)
        platform.prefetch = {"bg_menu"};

    const int code = o.headless ? Engine::SdlPlatform::RunHeadless(platform, o.frames)
                                : Engine::SdlPlatform::RunWindow(platform);
    // The scenes hold on to the assets: they go first.
    Engine::World::Reset();
    return code;
}
