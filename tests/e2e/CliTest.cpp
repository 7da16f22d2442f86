// The program's command line, run as a user runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Processes.h"
#include "engine/paint/RgbaImage.h"
#include "support/TempDir.h"

namespace E2e {
namespace {

using namespace std::chrono_literals;

// A run with folders of its own: even a run that stops at its command line may have begun
// its log in the data folder.
RunResult Game(std::vector<std::string> args) {
    args.insert(args.begin(), EB_GAME_BINARY);
    TestSupport::TempDir home;
    Process::Options o;
    o.environment["XDG_CONFIG_HOME"] = (home / "config").string();
    o.environment["XDG_DATA_HOME"] = (home / "data").string();
    return E2e::Run(args, o, 60s);
}

TEST(Cli, VersionAndHelp) {
    const RunResult version = Game({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "eurobudget " EB_PROJECT_VERSION "\n");
    const RunResult help = Game({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--scene NAME"), std::string::npos);
}

TEST(Cli, ACommandLineThatIsNotUnderstoodExitsWithTwo) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--bogus"}, {"--seed", "many"}, {"--scene", "Nowhere"}}) {
        const RunResult r = Game(args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_NE(r.output.find("eurobudget: "), std::string::npos) << r.output;
    }
}

TEST(Cli, HeadlessScreenshotNeedsNoDisplay) {
    TestSupport::TempDir temp;
    Process::Options o;
    o.environment["DISPLAY"] = "";
    o.environment["SDL_VIDEODRIVER"] = "";
    const auto shot = temp / "start.png";
    // A second of frames: the start scene fades in.
    const RunResult r = E2e::Run({EB_GAME_BINARY, "--headless", "--frames", "60", "--data-dir",
                                  (temp / "data").string(), "--screenshot", shot.string()},
                                 o, 60s);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto picture = Engine::LoadPng(shot);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Width(), 1280);
    EXPECT_EQ(picture->Height(), 720);
    // The start card's version label, bottom right, in light letters on the dark ground.
    int light = 0;
    for (int y = 680; y < 715; ++y)
        for (int x = 1150; x < 1275; ++x) light += picture->At(x, y).r > 150 ? 1 : 0;
    EXPECT_GT(light, 20);
}

TEST(Cli, BadValuesAreNamedWithWhatIsAllowed) {
    TestSupport::TempDir temp;
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--log-file", temp.Path().string()}, "it is a folder"},
        {{"--log-file", (temp / "no" / "such" / "folder" / "game.log").string()}, "does not exist"},
        {{"--culture", "../../etc/passwd"}, "--culture needs a culture name such as de-DE"},
        {{"--culture", std::string(100000, 'a')}, "--culture needs a culture name"},
        {{"--culture", "de-\xFF\xFE"}, "--culture needs a culture name"},
        {{"--window", "16384x16384"}, "from 800x600 to 7680x4320"},
        {{"--window", "799x600"}, "from 800x600 to 7680x4320"},
    };
    for (const Case& c : cases) {
        const RunResult r = Game(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args[0] << " " << c.args[1].substr(0, 40);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output.substr(0, 400);
    }
    // A culture the game understands is taken as it is.
    EXPECT_EQ(Game({"--culture", "sr_Latn_RS", "--version"}).exitCode, 0);
}

// The game under a file-size limit: writes fail the ordinary way instead of the signal ending
// the program, and the file that was there stays whole.
TEST(Cli, AFileSizeLimitFailsTheScreenshotAndKeepsTheOldOne) {
    TestSupport::TempDir temp;
    const auto shot = temp / "start.png";
    ASSERT_TRUE(Engine::SavePng(Engine::RgbaImage(4, 4), shot));
    const std::string before = TestSupport::ReadFile(shot);
    Process::Options o;
    o.environment["DISPLAY"] = "";
    // 16 blocks: the settings fit, a 1280x720 picture does not.
    const RunResult r = E2e::Run({"/bin/sh", "-c", "ulimit -f 16 && exec \"$0\" \"$@\"",
                                  EB_GAME_BINARY, "--headless", "--frames", "30", "--data-dir",
                                  (temp / "data").string(), "--screenshot", shot.string()},
                                 o, 60s);
    EXPECT_GE(r.exitCode, 0) << "ended by a signal: " << r.output;
    EXPECT_NE(r.output.find("Could not write the picture " + shot.string()), std::string::npos)
        << r.output;
    EXPECT_EQ(TestSupport::ReadFile(shot), before);
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
        EXPECT_TRUE(entry.path() == shot || entry.path() == temp / "data") << entry.path();
}

// Settings that cannot be read in a data folder that cannot be written: the log says what
// really happened, and the game plays on.
TEST(Cli, AnUnreadableSettingsFileInAReadOnlyFolderIsReportedAsLeftInPlace) {
    TestSupport::TempDir temp;
    const auto data = temp / "data";
    const auto shot = temp / "start.png";
    std::filesystem::create_directories(data);
    const std::string script =
        "mount -t tmpfs tmpfs \"$1\" && printf '{broken' > \"$1/settings.json\" && "
        "mount -o remount,ro \"$1\" && shift && exec \"$@\"";
    const auto unshare = FindProgram("unshare");
    if (!unshare)
        GTEST_SKIP() << "unshare is not installed (Debian package util-linux)";
    Process::Options o;
    o.environment["DISPLAY"] = "";
    const RunResult r =
        E2e::Run({unshare->string(), "-m", "/bin/sh", "-c", script, "sh", data.string(), EB_GAME_BINARY,
                  "--headless", "--frames", "30", "--data-dir", data.string(), "--screenshot",
                  shot.string()},
                 o, 60s);
    if (r.output.find("mount") != std::string::npos &&
        r.output.find("eurobudget") == std::string::npos)
        GTEST_SKIP() << "no private mount namespace here: " << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("nor moved aside"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("; moved to"), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(shot));
}

TEST(Cli, TheConsoleShowsOnlyTheStartUpLineTheLogFileEverything) {
    TestSupport::TempDir temp;
    const auto data = temp / "data";
    const auto shot = temp / "menu.png";
    // Ten seconds at the default size: the start scene, then the main menu.
    const RunResult quiet =
        E2e::Run({EB_GAME_BINARY, "--headless", "--frames", "600", "--data-dir", data.string(),
                  "--screenshot", shot.string()},
                 {}, 60s);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    const std::string startUp =
        "eurobudget " EB_PROJECT_VERSION " (log: " + (data / "eurobudget.log").string() + ")\n";
    EXPECT_EQ(quiet.output, startUp);

    std::ifstream file(data / "eurobudget.log");
    const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("[info] Screenshot written to"), std::string::npos) << log;
    EXPECT_EQ(log.find("dictionary_en"), std::string::npos) << log;
    EXPECT_EQ(log.find("[warning]"), std::string::npos) << log;

    // --verbose puts the rest on the console too; a second run keeps the first one's log.
    const RunResult verbose =
        E2e::Run({EB_GAME_BINARY, "--headless", "--frames", "2", "--data-dir", data.string(),
                  "--screenshot", shot.string(), "--verbose"},
                 {}, 60s);
    ASSERT_EQ(verbose.exitCode, 0) << verbose.output;
    EXPECT_NE(verbose.output.find("[info] Screenshot written to"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(data / "eurobudget.old.log"));
}

// A translation too long for its button even at the smallest size is named in the log (and,
// as a warning, on the console), once, however many frames the button is drawn in.
TEST(Cli, ATextThatDoesNotFitItsBoxIsNamedInTheLogOnce) {
    TestSupport::TempDir temp;
    const auto assets = temp / "assets";
    std::filesystem::copy(EB_SOURCE_DIR "/assets", assets,
                          std::filesystem::copy_options::recursive);
    const auto dictionary = assets / "Localisation" / "dictionary_fi.json";
    std::string text = TestSupport::ReadFile(dictionary);
    const std::string shortText = "\"New Game\": \"Uusi peli\"";
    // One word, as long as Finnish compounds get: no line break can save it.
    const std::string longText = "Uudenpelinaloittamismahdollisuusvalikko";
    ASSERT_NE(text.find(shortText), std::string::npos);
    text.replace(text.find(shortText), shortText.size(), "\"New Game\": \"" + longText + "\"");
    TestSupport::WriteFile(dictionary, text);

    Process::Options o;
    o.environment["EB_ASSETS_DIR"] = assets.string();
    const auto data = temp / "data";
    const RunResult r = E2e::Run(
        {EB_GAME_BINARY, "--headless", "--frames", "240", "--data-dir", data.string(), "--language",
         "fi", "--window", "800x600", "--screenshot", (temp / "start.png").string()},
        o, 60s);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string log = TestSupport::ReadFile(data / "eurobudget.log");
    const std::string warning = "[warning] Text does not fit: ";
    const std::string named = " in fi: \"" + longText + "\" needs ";
    std::size_t lines = 0;
    for (std::size_t at = log.find(warning); at != std::string::npos;
         at = log.find(warning, at + 1)) {
        ++lines;
        const std::string line = log.substr(at, log.find('\n', at) - at);
        EXPECT_NE(line.find("NewGameButton"), std::string::npos) << line;
        EXPECT_NE(line.find(named), std::string::npos) << line;
    }
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_NE(r.output.find(named), std::string::npos) << r.output;
}

}  // namespace
}  // namespace E2e
