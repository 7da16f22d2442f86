/*
 * Exercises the storage of the offline save against real files: writing, loading, clearing, and
 * refusing damaged content. The fixture points the engine's data folder at a temporary one, so the
 * storage calls and the tests' own file access meet on the same path. A test builds a save or puts
 * raw text in the file, calls the storage, then checks the return value, the captured log and
 * often the bytes on disk. One round trip continues into the static Player state, which is why
 * every teardown resets it.
 */
#include "player/LocalSaveStorage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "money/EuroDenominations.h"
#include "money/MoneyBreakdownExtensions.h"
#include "player/Player.h"
#include "support/TempDir.h"

namespace {
using Engine::LogCapture;
using Engine::LogLevel;
using PaymentEvents::Type;
namespace fs = std::filesystem;

// Only the start of the message is fixed here; what follows it depends on the failure.
constexpr const char* kLoadError = "Failed to load offline save: ";

class LocalSaveStorageTest : public testing::Test {
protected:
    // The data folder setting outlives the fixture object, so each test has to set it again before
    // its first storage call.
    void SetUp() override { Engine::Files::SetDataDir(dir.Path()); }
    // Player's state is static: without this, the save loaded by the round trip test would leak
    // into later tests.
    void TearDown() override { Player::ResetForTests(); }

    fs::path File() const { return dir / "offline-save.json"; }

    // Writes `content` as the save file, loads it, and expects a logged refusal that leaves
    // the file exactly as it was.
    void ExpectRefused(const std::string& content) {
        TestSupport::WriteFile(File(), content);
        LogCapture log;
        EXPECT_EQ(LocalSaveStorage::Load(), nullptr);
        // Guards the Lines()[0] reads below against an empty log. ASSERT leaves only this helper,
        // so a calling loop goes on with its next case.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        // With a start position of 0, rfind can match only at the very beginning, which makes this
        // a prefix check.
        EXPECT_EQ(log.Lines()[0].text.rfind(kLoadError, 0), 0u) << log.Lines()[0].text;
        // Longer than the prefix alone, so the message has to carry a reason as well.
        EXPECT_GT(log.Lines()[0].text.size(), std::string(kLoadError).size());
        EXPECT_EQ(TestSupport::ReadFile(File()), content);
    }

    // GoogleTest builds a new fixture object for each test, so no test sees files written by
    // another.
    TestSupport::TempDir dir;
};

// Gives every part of a save except the history a value that differs from its default, so a part
// lost on the way shows up.
std::shared_ptr<Save> FullSave() {
    Calendar::Month month;
    month.FirstDay = {"Wednesday", 1, Type::NO_EVENT};
    month.LastDay = {"Friday", 31, Type::NO_EVENT};
    // The day names simply alternate between odd and even dates. Only days 5 and 9 carry an event.
    for (int d = 1; d <= 31; ++d) {
        month.Days.push_back({d % 2 ? "Wednesday" : "Thursday", d,
                              d == 5   ? Type::PAY_RENT
                              : d == 9 ? Type::TRAVEL_EVENT
                                       : Type::NO_EVENT});
    }
    month.MonthCount = 2;
    // The cash is worth 3 x 1000 + 4 x 2 = 3008 cents, the total the round trip test expects back.
    Money::MoneyBreakdown cash(0);
    cash.AddDenomination(Money::EuroDenominations::All().at(5), 3);   // €10
    cash.AddDenomination(Money::EuroDenominations::All().at(13), 4);  // 2¢
    auto stats = std::make_shared<Statistics::Stats>();
    stats->AddEvaluation(Type::PAY_RENT, 2);
    stats->AddEvaluation(Type::TRAVEL_EVENT, 0);
    stats->AddEvaluation(Type::COUNT_MONEY_MINIGAME, 1);
    stats->PerfectPayments = 1;
    // The same amount as the 51235 cents in the month's sums below, here in euros.
    stats->TotalSpendingsInEuro = 512.35f;
    stats->TotalSavingsPerMonth = 12;
    return std::make_shared<Save>(month, 9, MonthEconomics(51235, 4000),
                                  Money::MoneyBreakdownExtensions::ToJson(cash),
                                  std::vector<std::string>{"FirstPayment", "Traveller"}, stats);
}

TEST_F(LocalSaveStorageTest, PathIsTheFileInTheDataFolder) {
    EXPECT_EQ(LocalSaveStorage::SaveFilePath(), File());
    EXPECT_FALSE(LocalSaveStorage::SaveExists());
}

// A missing file is the normal state before the first save, so it gives null in silence, unlike a
// damaged file, which also logs an error.
TEST_F(LocalSaveStorageTest, NoFileLoadsNullWithoutLogging) {
    LogCapture log;
    EXPECT_EQ(LocalSaveStorage::Load(), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

// True means that no save remains, so having nothing to delete counts as success.
TEST_F(LocalSaveStorageTest, ClearWithNoFileIsTrue) {
    LogCapture log;
    EXPECT_TRUE(LocalSaveStorage::Clear());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalSaveStorageTest, ClearRemovesTheFile) {
    ASSERT_TRUE(LocalSaveStorage::Write(FullSave()));
    EXPECT_TRUE(LocalSaveStorage::SaveExists());
    EXPECT_TRUE(LocalSaveStorage::Clear());
    EXPECT_FALSE(LocalSaveStorage::SaveExists());
    EXPECT_EQ(LocalSaveStorage::Load(), nullptr);
}

TEST_F(LocalSaveStorageTest, FullRoundTripRestoresEverything) {
    auto written = FullSave();
    ASSERT_TRUE(LocalSaveStorage::Write(written));
    // The file holds exactly the text of ToJson, with no header or trailing newline.
    EXPECT_EQ(TestSupport::ReadFile(File()), written->ToJson());

    auto loaded = LocalSaveStorage::Load();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Month, written->Month);
    EXPECT_EQ(loaded->CurrentDay, 9);
    EXPECT_EQ(loaded->MonthEconomics, MonthEconomics(51235, 4000));
    EXPECT_EQ(loaded->Achievements, written->Achievements);
    ASSERT_NE(loaded->Stats, nullptr);
    // Stats is a shared pointer, and comparing the pointers would compare addresses; the JSON text
    // compares the contents.
    EXPECT_EQ(Statistics::ToJsonText(*loaded->Stats), Statistics::ToJsonText(*written->Stats));

    // Into the player: the cash and statistics come back as they were.
    Player::LoadSave(loaded);
    EXPECT_EQ(Player::GetMoneyBreakdown()->TotalValueInCents(), 3008);
    EXPECT_EQ(Player::GetMoneyBreakdown()->Breakdown().size(), 2u);
    EXPECT_EQ(Player::Stats->PayRentEvaluation.TotalScore(), 2);
    // Exact float equality is intended: the value must survive being written as text and read
    // back.
    EXPECT_EQ(Player::Stats->TotalSpendingsInEuro, 512.35f);
    EXPECT_EQ(Player::AchievementNames, written->Achievements);
}

TEST_F(LocalSaveStorageTest, EmptyAchievementsWriteAnEmptyArray) {
    auto save = FullSave();
    save->Achievements.clear();
    ASSERT_TRUE(LocalSaveStorage::Write(save));
    // The comma after the brackets shows that the list is written as an empty array in its place,
    // with further members after it.
    EXPECT_NE(TestSupport::ReadFile(File()).find(R"("Achievements":[],)"), std::string::npos);
    EXPECT_TRUE(LocalSaveStorage::Load()->Achievements.empty());
}

TEST_F(LocalSaveStorageTest, WriteNullLogsAndLeavesTheFile) {
    TestSupport::WriteFile(File(), "previous");
    LogCapture log;
    // The two calls pass null as a shared pointer and as a plain pointer; each must log its own
    // error, hence the count of 2.
    EXPECT_FALSE(LocalSaveStorage::Write(std::shared_ptr<Save>()));
    EXPECT_FALSE(LocalSaveStorage::Write(static_cast<const Save*>(nullptr)));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Failed to write offline save: save is null."));
    EXPECT_EQ(TestSupport::ReadFile(File()), "previous");
}

TEST_F(LocalSaveStorageTest, WriteReplacesTheWholeFile) {
    // Far longer than the new save, so writing over the old bytes without cutting the file would
    // leave a tail of x behind.
    TestSupport::WriteFile(File(), std::string(100000, 'x'));
    Save small;
    ASSERT_TRUE(LocalSaveStorage::Write(&small));
    EXPECT_EQ(TestSupport::ReadFile(File()), small.ToJson());
}

// The inner folder matters: a plain delete such as std::filesystem::remove takes away an empty
// folder but fails on one with content.
TEST_F(LocalSaveStorageTest, WriteAndClearFailuresAreLoggedAndReported) {
    // A folder in the file's place cannot be replaced or deleted.
    fs::create_directories(File() / "inside");
    LogCapture log;
    EXPECT_FALSE(LocalSaveStorage::Write(FullSave()));
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Failed to write offline save: "));
    EXPECT_FALSE(LocalSaveStorage::Clear());
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Failed to clear offline save: "));
    EXPECT_EQ(LocalSaveStorage::Load(), nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, kLoadError));
    EXPECT_TRUE(fs::is_directory(File() / "inside"));
}

TEST_F(LocalSaveStorageTest, TextThatIsNotJsonIsRefused) {
    ExpectRefused("this is not JSON");
}

TEST_F(LocalSaveStorageTest, EmptyFileIsRefused) {
    ExpectRefused("");
}

TEST_F(LocalSaveStorageTest, TruncatedFileIsRefused) {
    std::string whole = FullSave()->ToJson();
    // The cuts drop only the closing brace, then half of the text, then everything but the opening
    // brace.
    for (size_t cut : {whole.size() - 1, whole.size() / 2, size_t{1}}) {
        ExpectRefused(whole.substr(0, cut));
    }
}

// Each text is valid JSON, so the refusal has to come from the member types. The sixth case hides
// the wrong type inside the cash text, which is JSON within a JSON string; the last has an array
// where the save object belongs.
TEST_F(LocalSaveStorageTest, WrongMemberTypesAreRefused) {
    for (const char* json : {
             R"({"CurrentDay":"9"})",
             R"({"Month":[]})",
             R"({"MonthEconomics":{"OptionalSpending":"12"}})",
             R"({"Achievements":{"0":"a"}})",
             R"({"Stats":{"TotalSpendingsInEuro":"5"}})",
             R"({"SerializableMoneyBreakdown":"{\"denominations\":[{\"count\":\"3\"}]}"})",
             "[1,2,3]",
         }) {
        ExpectRefused(json);
    }
}

TEST_F(LocalSaveStorageTest, HugeFileIsRefusedUnread) {
    {
        // The inner scope closes the stream, so the brace is in the file before resize_file
        // changes its length.
        std::ofstream out(File());
        out << "{";
    }
    // Grows the file to one byte past the limit; the added part reads as zero bytes.
    fs::resize_file(File(), LocalSaveStorage::MaxSaveFileBytes + 1);  // sparse, cheap
    LogCapture log;
    EXPECT_EQ(LocalSaveStorage::Load(), nullptr);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, kLoadError));
    // The size is unchanged, so the refused file was neither cut nor deleted.
    EXPECT_EQ(fs::file_size(File()), LocalSaveStorage::MaxSaveFileBytes + 1);
}

TEST_F(LocalSaveStorageTest, MemberNamesInOtherCaseAreRead) {
    TestSupport::WriteFile(File(),
                           R"({"currentday":4,"ACHIEVEMENTS":["X"],"stats":{"PERFECTPAYMENTS":2},)"
                           R"("monthECONOMICS":{"amountspent":100}})");
    auto save = LocalSaveStorage::Load();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->CurrentDay, 4);
    EXPECT_EQ(save->Achievements, std::vector<std::string>{"X"});
    EXPECT_EQ(save->Stats->PerfectPayments, 2);
    // The text gives no optional spending, and the missing member reads as 0.
    EXPECT_EQ(save->MonthEconomics, MonthEconomics(100, 0));
}

}  // namespace
