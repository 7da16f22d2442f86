/*
 * Turns the program's argument strings into a LaunchOptions record or one error message, and
 * builds the help text. ParseCommandLine walks the arguments from left to right and looks each
 * name up in two tables, one of plain switches and one of options with a value; a table entry
 * writes to the record itself. Rules that involve several options run after the walk, so the order
 * of the arguments does not matter to them. The record may be partly filled when an error is
 * returned, so callers look at Ok() first.
 */
#include "scenes/CommandLine.h"

#include <fmt/format.h>

#include <charconv>
#include <functional>
#include <map>

#include "localisation/Languages.h"

namespace Launch {

namespace {

std::string LanguageCodes() {
    std::string codes;
    for (const auto& language : Corvex::Localisation::GAME_LANGUAGES)
        codes += (codes.empty() ? "" : " ") + std::string(language.code);
    return codes;
}

// Accepts decimal digits only, with no sign, space or leftover: "12a" stops at 'a', so ptr falls
// short of end, and "4294967296" sets ec because it exceeds 32 bits. For "12a" out already holds
// 12 when false is returned, so use out only after true.
bool ParseUnsigned(const std::string& text, std::uint32_t& out) {
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first 'x': "1280x720" gives 1280 and 720, while "800x600x2" fails because "600x2"
// is not a whole number. "800x" fails too, on its empty second half.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    std::uint32_t w = 0, h = 0;
    if (!ParseUnsigned(text.substr(0, x), w) || !ParseUnsigned(text.substr(x + 1), h))
        return false;
    if (w < kMinWindowWidth || h < kMinWindowHeight || w > kMaxWindowWidth ||
        h > kMaxWindowHeight)
        return false;
    // Both outputs are written only once every check has passed, so a refused size leaves the
    // caller's values alone. The limits also keep the casts to int in range.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// A culture name as systems write them: a language of two or three letters, then region,
// script or variant parts of letters and digits after '-' or '_' ("de", "de-DE", "sr_Latn_RS",
// "en-US-POSIX"). Anything else (path characters, control bytes, pages of text) is refused.
bool IsCultureName(const std::string& text) {
    if (text.empty() || text.size() > 32)
        return false;
    size_t part = 0;
    size_t partLength = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // One extra turn past the end reads as a '-', which closes the last part by the same check
        // as the others. "de-DE" closes part 0 with length 2 at index 2 and part 1 with length 2
        // at index 5; "de-" fails because its last part has length 0.
        const char c = i < text.size() ? text[i] : '-';
        if (c == '-' || c == '_') {
            const bool ok = part == 0 ? partLength >= 2 && partLength <= 3
                                      : partLength >= 1 && partLength <= 8;
            if (!ok)
                return false;
            ++part;
            partLength = 0;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        // Digits are refused in the language part, so "d3" fails while "es-419" passes.
        if (!(letter || (digit && part > 0)))
            return false;
        ++partLength;
    }
    return true;
}

// What the person typed, shortened and with unprintable bytes shown as '?', for a message.
std::string Quoted(const std::string& text) {
    std::string shown;
    for (const char c : text.substr(0, 40)) {
        // char may be signed, which would make bytes from 0x80 up negative; the cast lets them
        // compare as 128 to 255. Each byte of a multi-byte character becomes its own '?'.
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte >= 0x7F ? '?' : c;
    }
    return "\"" + shown + (text.size() > 40 ? "...\"" : "\"");
}

using ValueSetter = std::function<std::string(LaunchOptions&, const std::string&)>;
using FlagSetter = std::function<void(LaunchOptions&)>;

// Built once, on the first call, and the same map is returned each time; ParseCommandLine depends
// on that when it compares an iterator from one call with end() from another.
const std::map<std::string, FlagSetter>& Flags() {
    static const std::map<std::string, FlagSetter> flags{
        {"--version", [](LaunchOptions& o) { o.showVersion = true; }},
        {"--help", [](LaunchOptions& o) { o.showHelp = true; }},
        {"-h", [](LaunchOptions& o) { o.showHelp = true; }},
        {"--online", [](LaunchOptions& o) { o.online = true; }},
        {"--headless", [](LaunchOptions& o) { o.headless = true; }},
        {"--fullscreen", [](LaunchOptions& o) { o.fullscreen = true; }},
        {"--verbose", [](LaunchOptions& o) { o.verbose = true; }},
    };
    return flags;
}

// A setter returns an empty string when it took the value and the message to show when it did not.
// It writes the option only after its check, so a refused value leaves the field as it was.
const std::map<std::string, ValueSetter>& Values() {
    static const std::map<std::string, ValueSetter> values{
        {"--scene",
         [](LaunchOptions& o, const std::string& v) -> std::string {
             if (v.empty())
                 return "--scene needs a scene name";
             o.scene = v;
             return {};
         }},
        {"--data-dir",
         [](LaunchOptions& o, const std::string& v) -> std::string {
             if (v.empty())
                 return "--data-dir needs a folder";
             o.dataDir = v;
             return {};
         }},
        {"--seed",
         [](LaunchOptions& o, const std::string& v) -> std::string {
             std::uint32_t seed = 0;
             if (!ParseUnsigned(v, seed))
                 return fmt::format("--seed needs a whole number from 0 to 4294967295, not \"{0}\"",
                                    v);
             o.seed = seed;
             return {};
         }},
        {"--culture",
         [](LaunchOptions& o, const std::string& v) -> std::string {
             if (!IsCultureName(v))
                 return fmt::format(
                     "--culture needs a culture name such as de-DE or fr-FR (a language of two "
                     "or three letters, then parts of letters and digits after '-'), not {0}",
                     Quoted(v));
             o.culture = v;
             return {};
         }},
        {"--language",
         [](LaunchOptions& o, const std::string& v) -> std::string {
             if (!Corvex::Localisation::FindGameLanguage(v))
                 return fmt::format("--language needs one of the game's languages ({0}), not {1}",
                                    LanguageCodes(), Quoted(v));
             o.language = v;
             return {};
         }},
        {"--rest-host",
         [](LaunchOptions& o, const std::string& v) -> std::string {
             if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
                 return fmt::format("--rest-host needs an http:// or https:// address, not \"{0}\"",
                                    v);
             o.restHost = v;
             return {};
         }},
        {"--log-file",
         [](LaunchOptions& o, const std::string& v) -> std::string {
             if (v.empty())
                 return "--log-file needs a file name";
             o.logFile = v;
             return {};
         }},
        {"--frames",
         [](LaunchOptions& o, const std::string& v) -> std::string {
             // Zero is refused because ParseCommandLine reads frames == 0 as "not given". The
             // upper limit keeps the cast to int in range.
             std::uint32_t frames = 0;
             if (!ParseUnsigned(v, frames) || frames < 1 || frames > 1000000)
                 return fmt::format(
                     "--frames needs a number of frames from 1 to 1000000, not \"{0}\"", v);
             o.frames = static_cast<int>(frames);
             return {};
         }},
        {"--screenshot",
         [](LaunchOptions& o, const std::string& v) -> std::string {
             if (v.empty())
                 return "--screenshot needs a file name";
             o.screenshot = v;
             return {};
         }},
        {"--window",
         [](LaunchOptions& o, const std::string& v) -> std::string {
             if (!ParseSize(v, o.windowWidth, o.windowHeight))
                 return fmt::format(
                     "--window needs a size such as 1280x720, from {1}x{2} to {3}x{4}, not {0}",
                     Quoted(v), kMinWindowWidth, kMinWindowHeight, kMaxWindowWidth,
                     kMaxWindowHeight);
             return {};
         }},
    };
    return values;
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    LaunchOptions& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only names that begin with "--" are split, at the first '=': "--data-dir=a=b" yields the
        // value "a=b". "-h=1" stays whole and ends as an unknown option.
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (auto flag = Flags().find(name); flag != Flags().end()) {
            // Tests for presence, not content, so "--online=" is refused like "--online=1".
            if (inlineValue) {
                result.error = fmt::format("{0} takes no value", name);
                return result;
            }
            flag->second(o);
            continue;
        }
        auto value = Values().find(name);
        if (value == Values().end()) {
            result.error = fmt::format("unknown option \"{0}\"", args[i]);
            return result;
        }
        std::string v;
        if (inlineValue) {
            v = *inlineValue;
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, and stepping i keeps the loop
            // from reading it again as an option.
            v = args[++i];
        } else {
            result.error = fmt::format("{0} needs a value", name);
            return result;
        }
        if (std::string error = value->second(o, v); !error.empty()) {
            result.error = error;
            return result;
        }
    }
    // Frames still at 0 means --frames was not given, since its setter refuses 0.
    if (o.headless && o.frames == 0)
        o.frames = 1;
    if (o.headless && !o.screenshot && !o.showHelp && !o.showVersion)
        result.error = "--headless needs --screenshot FILE.png (there is no window to look at)";
    if (!o.headless && o.frames != 0)
        result.error = "--frames is only used with --headless";
    return result;
}

namespace {

// The codes with their languages' own names, a few to a line.
std::string LanguageHelp() {
    std::string out;
    int onLine = 0;
    for (const auto& language : Corvex::Localisation::GAME_LANGUAGES) {
        if (onLine == 5) {
            // The indent is 25 spaces, the column where the option descriptions begin in HelpText,
            // so wrapped languages line up under the first.
            out += ",\n                         ";
            onLine = 0;
        } else if (!out.empty()) {
            out += ", ";
        }
        out += fmt::format("{0} {1}", language.code, language.nativeName);
        ++onLine;
    }
    return out;
}

}  // namespace

std::string HelpText() {
    // The defaults and the window limits are written out here by hand, so a change to
    // LaunchOptions, to the kMin and kMax constants or to the one-frame default in
    // ParseCommandLine has to be repeated in this text.
    return R"(Usage: eurobudget [options]

A game about handling euro cash and keeping a monthly budget.

Options:
  --help                 show this text and exit
  --version              print the version and exit
  --scene NAME           start in this scene instead of the start scene (e.g. Gallery)
  --data-dir DIR         keep saves and settings in DIR
  --seed S               make the run reproducible (random numbers from seed S)
  --culture NAME         show numbers as this culture writes them (e.g. de-DE)
  --language CODE        play in this language (remembered, like a choice in Settings):
                         )" +
           LanguageHelp() + R"(
  --online               play against the backend instead of offline
  --rest-host URL        address of the backend (http:// or https://)
  --log-file FILE        write the full log to FILE (default: eurobudget.log in the
                         data folder)
  --verbose              show the whole log on the console, not only warnings and errors
  --fullscreen           start in full screen (F11 switches at any time)
  --window WxH           window size at start (default 1280x720; 800x600 to 7680x4320)
  --headless             no window: run --frames N frames of 1/60 s and write --screenshot
  --frames N             frames to run with --headless (default 1)
  --screenshot FILE.png  write a picture of the last frame (with a window: when it closes)
)";
}

}  // namespace Launch
