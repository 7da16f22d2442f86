// An online save sent while the backend cannot be reached is only logged with its code (0):
// no exception, no retry, the player's state untouched, the request queue still answering.
// Once the backend is back, the next save carries the state as it is then.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "money/EuroDenominations.h"
#include "money/MoneyBreakdownExtensions.h"
#include "player/LocalSaveStorage.h"
#include "player/Player.h"
#include "rest/BackendFixture.h"
#include "save/SaveManager.h"

namespace {

using Engine::LogLevel;
using RestTest::Replies;

constexpr const char* kPassword = "cara's budget";
constexpr const char* kAccount = "CARA-1";

// How the backend goes away.
enum class Outage {
    ServerStopped,  // the process ends; its port is closed until it serves again
    ClosedPort,     // the client points at a loopback port where nothing listens
};

const char* Name(Outage outage) {
    return outage == Outage::ServerStopped ? "ServerStopped" : "ClosedPort";
}
void PrintTo(Outage outage, std::ostream* out) {
    *out << Name(outage);
}

// A loopback port that nothing listens on: bound, then closed again.
int ClosedPort() {
    const int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socketFd < 0)
        throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(socketFd);
        throw std::runtime_error("cannot find a free port");
    }
    ::close(socketFd);
    return ntohs(address.sin_port);
}

Calendar::Month AMonth() {
    Calendar::Month month;
    month.MonthCount = 3;
    month.Days = {{"Monday", 1, PaymentEvents::Type::NO_EVENT},
                  {"Tuesday", 2, PaymentEvents::Type::PAY_RENT},
                  {"Wednesday", 3, PaymentEvents::Type::DINNER_EVENT}};
    month.FirstDay = month.Days.front();
    month.LastDay = month.Days.back();
    return month;
}

std::shared_ptr<Money::MoneyBreakdown> Cash(int fifties, int twoEuroCoins) {
    const auto& all = Money::EuroDenominations::All();
    auto cash = std::make_shared<Money::MoneyBreakdown>(0);
    for (const auto& denomination : all) {
        if (denomination.ValueInCents() == 5000)
            cash->AddDenomination(denomination, fifties);
        if (denomination.ValueInCents() == 200)
            cash->AddDenomination(denomination, twoEuroCoins);
    }
    return cash;
}

// Everything of the player a save reads, as one text to compare before and after.
std::string PlayerState() {
    std::string state = Player::ID.value_or("<no id>");
    state += "|" + Money::MoneyBreakdownExtensions::ToJson(*Player::GetMoneyBreakdown());
    state += "|" + Engine::Json::Dump(ToJson(Player::LastMonthEconomics));
    for (const auto& name : Player::AchievementNames) state += "|" + name;
    state += "|" + Statistics::ToJsonText(*Player::Stats);
    return state;
}

class SaveWhileServerDownTest : public RestTest::RestClientTest,
                                public testing::WithParamInterface<Outage> {
protected:
    // One server for the suite: a stopped one waits for the client's idle kept-alive
    // connection to time out before it ends, which is worth paying only once.
    static void SetUpTestSuite() {
        server_ = std::make_unique<RestTest::DevServerProcess>();
        server_->AddUser("cara", kPassword);
        server_->AddAccount("cara", kAccount, "Cara", "Lind");
        server_->Start();
    }
    static void TearDownTestSuite() { server_.reset(); }

    SaveWhileServerDownTest() {
        SaveManager::Save.reset();
        UseHost(server_->BaseUrl());
        CalendarPositionSource::Register([this]() -> std::optional<CalendarPosition> {
            return CalendarPosition{&month_, day_};
        });
    }
    ~SaveWhileServerDownTest() override { SaveManager::Save.reset(); }

    void TakeTheServerAway() {
        if (GetParam() == Outage::ServerStopped)
            server_->Stop();
        else
            UseHost("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    }
    void BringTheServerBack() {
        if (GetParam() == Outage::ServerStopped)
            server_->Start();  // same database, so the tokens of the sign-in still hold
        UseHost(server_->BaseUrl());
    }

    void SaveAndExpectCompleted() {
        Engine::LogCapture log;
        SaveManager::SaveGame();
        ASSERT_TRUE(Pump([&] { return log.Has(LogLevel::Info, "Save completed"); }));
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Lines().back().text;
    }

    std::string SaveOnTheServer() {
        Replies fetch;
        Corvex::Rest::RestManager::GetAccount(kAccount, fetch.Account(), fetch.Failed());
        EXPECT_TRUE(PumpUntilAnswered(fetch));
        EXPECT_EQ(fetch.completions, 1);
        return fetch.account ? fetch.account->save : std::string();
    }

    static inline std::unique_ptr<RestTest::DevServerProcess> server_;
    Calendar::Month month_ = AMonth();
    std::int32_t day_ = 0;
};

TEST_P(SaveWhileServerDownTest, IsLoggedWithItsCodeAndTheNextSaveCarriesTheCurrentState) {
    SignIn("cara", kPassword);
    Player::ID = kAccount;
    Player::ChangeMoneyBreakdown(Cash(2, 3));
    Player::AddSpenting(4500, false);
    Player::AchievementNames = {"First pay"};
    Player::Stats->AddEvaluation(PaymentEvents::Type::PAY_RENT, 2);
    SaveAndExpectCompleted();  // the server now holds an older save than the one that counts

    TakeTheServerAway();
    day_ = 1;
    Player::AddSpenting(1250, true);
    const std::string stateBefore = PlayerState();
    {
        Engine::LogCapture log;
        EXPECT_NO_THROW(SaveManager::SaveGame());
        const std::shared_ptr<Save> record = SaveManager::Save;
        ASSERT_TRUE(Pump([&] { return log.Count(LogLevel::Error) > 0; }));
        PumpIdleFrames();  // a retry or a token refresh would show now

        // The code, and nothing else: no refresh, no completion, no second attempt.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Has(LogLevel::Error, "0"));
        EXPECT_FALSE(log.Has(LogLevel::Info, "Save completed"));
        EXPECT_FALSE(log.Has(LogLevel::Info, "Refresh access"));
        EXPECT_EQ(PlayerState(), stateBefore);
        EXPECT_EQ(SaveManager::Save, record);  // still the current record
        EXPECT_EQ(SaveManager::Save->CurrentDay, 1);
        EXPECT_FALSE(LocalSaveStorage::SaveExists());  // online never falls back to the file
        EXPECT_FALSE(Transport()->Busy());
        EXPECT_EQ(Transport()->QueuedCount(), 0u);
    }
    // The queue goes on: the next call is made and answered (it fails too, the same way).
    Replies whileDown;
    Corvex::Rest::RestManager::GetAccountList(whileDown.List(), whileDown.Failed());
    ASSERT_TRUE(PumpUntilAnswered(whileDown));
    ASSERT_EQ(whileDown.errors.size(), 1u);
    EXPECT_EQ(whileDown.errors[0].Code, 0);
    EXPECT_FALSE(whileDown.errors[0].Error.empty());  // the transport's reason
    EXPECT_EQ(PlayerState(), stateBefore);

    BringTheServerBack();
    day_ = 2;
    Player::ChangeMoneyBreakdown(Cash(1, 7));
    Player::AddSpenting(3100, false);
    Player::AchievementNames.push_back("Saver");
    Player::Stats->AddEvaluation(PaymentEvents::Type::DINNER_EVENT, 1);
    SaveAndExpectCompleted();

    const std::string stored = SaveOnTheServer();
    EXPECT_EQ(stored, SaveManager::Save->ToJson());
    const Save readBack = Save::FromJson(stored);
    EXPECT_EQ(readBack.Month, month_);
    EXPECT_EQ(readBack.CurrentDay, 2);
    EXPECT_EQ(readBack.MonthEconomics, Player::LastMonthEconomics);
    EXPECT_EQ(readBack.MonthEconomics, MonthEconomics(8850, 1250));
    EXPECT_EQ(readBack.SerializableMoneyBreakdown,
              Money::MoneyBreakdownExtensions::ToJson(*Player::GetMoneyBreakdown()));
    EXPECT_EQ(readBack.Achievements, (std::vector<std::string>{"First pay", "Saver"}));
    ASSERT_TRUE(readBack.Stats);
    EXPECT_EQ(Statistics::ToJsonText(*readBack.Stats), Statistics::ToJsonText(*Player::Stats));
}

INSTANTIATE_TEST_SUITE_P(Outages, SaveWhileServerDownTest,
                         testing::Values(Outage::ServerStopped, Outage::ClosedPort),
                         [](const testing::TestParamInfo<Outage>& info) {
                             return std::string(Name(info.param));
                         });

}  // namespace
