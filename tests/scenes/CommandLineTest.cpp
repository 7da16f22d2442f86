/*
 * Checks how a list of argument strings becomes either a set of launch options or an error text.
 * The accepting tests look at Ok() and then compare single options, mostly printing the parser's
 * message when a list is refused. The refusals are rows of one table, run through a single
 * parameterised test that looks for a piece of the message. The last tests hold the help text
 * against the languages and options it has to name.
 */
#include "scenes/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Launch::ParseCommandLine;

TEST(CommandLine, NoArgumentsMeansAWindowOnTheStartScene) {
    const auto r = ParseCommandLine({});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_FALSE(r.options.headless);
    EXPECT_TRUE(r.options.scene.empty());
    EXPECT_EQ(r.options.windowWidth, 1280);
    EXPECT_EQ(r.options.windowHeight, 720);
    EXPECT_FALSE(r.options.online);
    // The seed is optional, so a run without one stays distinct from a run with seed 0.
    EXPECT_FALSE(r.options.seed.has_value());
}

TEST(CommandLine, ValuesAreTakenFromTheNextArgumentOrAfterEquals) {
    // Both lists carry the same five options, once as separate arguments and once joined with an
    // equals sign, so one set of expectations serves both spellings.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--scene", "Gallery", "--seed", "42", "--culture", "de-DE",
                                   "--data-dir", "/tmp/x", "--rest-host", "http://127.0.0.1:9"},
          std::vector<std::string>{"--scene=Gallery", "--seed=42", "--culture=de-DE",
                                   "--data-dir=/tmp/x", "--rest-host=http://127.0.0.1:9"}}) {
        const auto r = ParseCommandLine(args);
        ASSERT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(r.options.scene, "Gallery");
        EXPECT_EQ(r.options.seed, 42u);
        EXPECT_EQ(r.options.culture, "de-DE");
        EXPECT_EQ(r.options.dataDir, std::filesystem::path("/tmp/x"));
        EXPECT_EQ(r.options.restHost, "http://127.0.0.1:9");
    }
}

TEST(CommandLine, HeadlessScreenshotRun) {
    // These options depend on each other: --frames is refused without --headless, and --headless
    // without --screenshot, so a valid run gives all three.
    const auto r =
        ParseCommandLine({"--headless", "--frames", "30", "--screenshot", "shot.png", "--online"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 30);
    EXPECT_EQ(r.options.screenshot, std::filesystem::path("shot.png"));
    EXPECT_TRUE(r.options.online);
}

TEST(CommandLine, SeedTakesTheWholeUnsignedRange) {
    // An empty optional never equals a number, so this also fails if the seed is dropped rather
    // than read as 0.
    EXPECT_EQ(ParseCommandLine({"--seed", "0"}).options.seed, 0u);
    // 4294967295 is 2^32 - 1, the largest 32-bit value; the table of refusals holds the next
    // number, 4294967296.
    EXPECT_EQ(ParseCommandLine({"--seed", "4294967295"}).options.seed, 4294967295u);
}

TEST(CommandLine, WindowSize) {
    const auto r = ParseCommandLine({"--window", "800x600"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.windowWidth, 800);
    EXPECT_EQ(r.options.windowHeight, 600);
}

// One refused command line and a piece of the message it must produce. Only a piece is kept, so
// the rest of the wording may change freely.
struct BadCase {
    std::vector<std::string> args;
    std::string errorPart;
};

class CommandLineRejects : public testing::TestWithParam<BadCase> {};

TEST_P(CommandLineRejects, WithAMessageNamingTheProblem) {
    const auto r = ParseCommandLine(GetParam().args);
    ASSERT_FALSE(r.Ok());
    EXPECT_NE(r.error.find(GetParam().errorPart), std::string::npos) << r.error;
}

// Each row runs as a test of its own. Rows should break one rule at a time: "--frames 0" comes
// with --headless and --screenshot so that the zero is what gets refused. "--seed=" has an empty
// value, which counts as a bad number, while a bare "--scene" has no value at all. The culture
// with a line break must be quoted with "?" in its place, which keeps that text on one line.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRejects,
    testing::Values(BadCase{{"--bogus"}, "unknown option \"--bogus\""},
                    BadCase{{"scene"}, "unknown option \"scene\""},
                    BadCase{{"--scene"}, "--scene needs a value"},
                    BadCase{{"--seed", "-1"}, "--seed needs a whole number"},
                    BadCase{{"--seed", "4294967296"}, "--seed needs a whole number"},
                    BadCase{{"--seed", "12abc"}, "--seed needs a whole number"},
                    BadCase{{"--seed="}, "--seed needs a whole number"},
                    BadCase{{"--frames", "0", "--headless", "--screenshot", "a.png"}, "--frames"},
                    BadCase{{"--frames", "5"}, "--frames is only used with --headless"},
                    BadCase{{"--headless"}, "--headless needs --screenshot"},
                    BadCase{{"--online=yes"}, "--online takes no value"},
                    BadCase{{"--rest-host", "ftp://x"}, "http:// or https://"},
                    BadCase{{"--window", "10x10"}, "--window needs a size"},
                    BadCase{{"--window", "1280"}, "--window needs a size"},
                    BadCase{{"--window", "16384x16384"}, "from 800x600 to 7680x4320"},
                    BadCase{{"--window", "7681x4320"}, "from 800x600 to 7680x4320"},
                    BadCase{{"--culture", "de/DE"}, "--culture needs a culture name"},
                    BadCase{{"--culture", "d"}, "--culture needs a culture name"},
                    BadCase{{"--culture", "de-"}, "--culture needs a culture name"},
                    BadCase{{"--culture", "12-DE"}, "--culture needs a culture name"},
                    BadCase{{"--culture", "de-DE-abcdefghi"}, "--culture needs a culture name"},
                    BadCase{{"--culture", std::string(100000, 'x')}, "--culture needs a culture"},
                    BadCase{{"--culture", "de\n[error] forged"}, "not \"de?[error] forged\""},
                    BadCase{{"--language", "xx"}, "--language needs one of the game's languages"},
                    BadCase{{"--language", "FR"}, "(en de fr nl it es pt el fi sv et lv lt sk"},
                    BadCase{{"--language", "../de"}, "not \"../de\""},
                    BadCase{{"--language"}, "--language needs a value"}));

TEST(CommandLine, LanguageTakesTheCodesOfTheGamesLanguages) {
    for (const char* code : {"en", "de", "fr", "el", "bg", "mt", "ga"}) {
        // Codes are matched in lower case as listed here; "FR" is among the refusals.
        const auto r = ParseCommandLine({"--language", code});
        ASSERT_TRUE(r.Ok()) << code << ": " << r.error;
        EXPECT_EQ(r.options.language, std::optional<std::string>(code));
    }
    const std::string help = Launch::HelpText();
    for (const char* named : {"fr Français", "el Ελληνικά", "bg Български", "ga Gaeilge"})
        EXPECT_NE(help.find(named), std::string::npos) << named;
}

TEST(CommandLine, CultureNamesAsSystemsWriteThemAreTaken) {
    for (const char* name : {"de", "de-DE", "fr_FR", "sr_Latn_RS", "en-US-POSIX", "ast-ES"}) {
        const auto r = ParseCommandLine({"--culture", name});
        EXPECT_TRUE(r.Ok()) << name << ": " << r.error;
        // The name is kept exactly as typed: "fr_FR" keeps its underscore and is not rewritten to
        // "fr-FR".
        EXPECT_EQ(r.options.culture, std::optional<std::string>(name));
    }
    // The upper limit is inclusive: 7680x4320 passes, while 7681x4320, one pixel wider, is
    // refused.
    EXPECT_TRUE(ParseCommandLine({"--window", "7680x4320"}).Ok());
}

TEST(CommandLine, HelpNamesEveryOption) {
    const std::string help = Launch::HelpText();
    // This list is kept by hand, so a new option is only checked once it is added here.
    for (const char* option :
         {"--help", "--version", "--scene", "--data-dir", "--seed", "--culture", "--language",
          "--online", "--rest-host", "--log-file", "--headless", "--frames", "--screenshot",
          "--window", "--fullscreen", "--verbose"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

}  // namespace
