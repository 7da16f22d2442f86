// The program's command line, run as a user runs it.
#include <gtest/gtest.h>

#include "Processes.h"
#include "engine/paint/RgbaImage.h"
#include "support/TempDir.h"

namespace E2e {
namespace {

using namespace std::chrono_literals;

RunResult Game(std::vector<std::string> args) {
    args.insert(args.begin(), EB_GAME_BINARY);
    return E2e::Run(args, {}, 60s);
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

}  // namespace
}  // namespace E2e
