#pragma once
// The program's command line. Parsing only reads the arguments; applying them (data folder,
// seed, culture, settings overrides) is the caller's step, so a bad option changes nothing.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Launch {

struct LaunchOptions {
    bool showVersion = false;
    bool showHelp = false;

    std::string scene;  // empty: the start scene
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::uint32_t> seed;
    std::optional<std::string> culture;
    std::optional<std::string> language;  // a code of the game's languages
    // The log file; none given: eurobudget.log in the data folder.
    std::optional<std::filesystem::path> logFile;
    // Information lines on the console too, not only warnings and errors.
    bool verbose = false;

    // Overrides of single fields of the settings record.
    bool online = false;
    std::optional<std::string> restHost;

    // Window and screenshots.
    bool headless = false;
    int frames = 0;  // headless: frames to run before the screenshot
    std::optional<std::filesystem::path> screenshot;
    bool fullscreen = false;
    int windowWidth = 1280;
    int windowHeight = 720;
};

struct ParseResult {
    LaunchOptions options;
    std::string error;  // empty when the command line was understood
    bool Ok() const { return error.empty(); }
};

// Reads the arguments after the program name. Each option that takes a value accepts it as
// the next argument or after '=' ("--seed 7", "--seed=7").
ParseResult ParseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string HelpText();

// The window sizes --window accepts: an 8K screen at most, whose frame buffers still fit in a
// few hundred megabytes.
inline constexpr std::uint32_t kMinWindowWidth = 800;
inline constexpr std::uint32_t kMinWindowHeight = 600;
inline constexpr std::uint32_t kMaxWindowWidth = 7680;
inline constexpr std::uint32_t kMaxWindowHeight = 4320;

// Exit code for a command line that was not understood.
inline constexpr int EXIT_USAGE = 2;

}  // namespace Launch
