/*
 * Exercises the route from a payment event to the action logged on the backend, along with the
 * cases in which nothing is sent. The real client talks to an in-process loopback server whose
 * answer, account id and access token are fixed by the fixture. RegisterCalendar supplies the
 * month, and SendOne sends, runs frames until the success line is logged and hands back the
 * captured request. Tests that expect a calendar month register the calendar before building or
 * sending a record.
 */
#include "rest/AnalyticsManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "rest/RecordingServer.h"
#include "rest/RestClientFixture.h"

namespace {
using Analytics::AnalyticsManager;
using Engine::LogLevel;
using PaymentEvents::Type;
using RestTest::RecordedRequest;
using RestTest::RecordingServer;
using RestTest::ScriptedReply;

class AnalyticsManagerTest : public RestTest::RestClientTest {
protected:
    AnalyticsManagerTest()
        : server_([](const RecordedRequest&) {
              // Answers requests this way until a test replaces the script with SetScript.
              return ScriptedReply{200, R"({"id":1})"};
          }) {
        // The base constructor has already created the engine settings, and server_ is bound by
        // now, so its port is known.
        UseHost(server_.BaseUrl());
        Player::ID = "ANNA-1";
        // Setting the token directly replaces a sign-in; it is what later appears as "Bearer
        // token".
        RestManager().SetAccessToken("token");
    }

    // Dereferences the instance unchecked, so it needs the client component that the base fixture
    // creates.
    static Corvex::Rest::RestManager& RestManager() {
        return *Corvex::Rest::RestManager::Instance();
    }

    // A calendar in its `monthCount`-th month (from 0), as the calendar manager reports it.
    void RegisterCalendar(std::int32_t monthCount) {
        // The source hands out a pointer to month_, which is therefore a member and not a local
        // that would end with this call.
        month_.MonthCount = monthCount;
        CalendarPositionSource::Register([this]() -> std::optional<CalendarPosition> {
            return CalendarPosition{&month_, 4};
        });
    }

    // Sends one event and returns the request the server saw. The log capture opens before the
    // send so that the success line cannot be missed. The count must be exactly one, so this suits
    // a single send per test.
    RecordedRequest SendOne(Type type, int evaluation, std::int32_t cents) {
        Engine::LogCapture log;
        AnalyticsManager::SendAnalytics(type, evaluation, cents);
        EXPECT_TRUE(Pump([&] { return log.Has(LogLevel::Info, "Analytics Sent"); }));
        EXPECT_EQ(server_.RequestCount(), 1u);
        return server_.Requests().at(0);
    }

    Calendar::Month month_;
    RecordingServer server_;
};

// Evaluation 2 becomes score 3, month count 2 becomes month 3, and 45000 cents become 450.0.
// Comparing the payload as text also pins the order of its keys.
TEST_F(AnalyticsManagerTest, RentInTheThirdMonthPaidExactly) {
    RegisterCalendar(2);
    const RecordedRequest r = SendOne(Type::PAY_RENT, 2, 45000);
    EXPECT_EQ(r.path, "/api/v2/action/log");
    EXPECT_EQ(r.Header("Authorization"), "Bearer token");
    EXPECT_EQ(r.Field("GameAccountIdentifier"), "ANNA-1");
    EXPECT_EQ(r.Field("actionName"), "Analytics");
    EXPECT_EQ(r.Field("payload"),
              R"({"UserID":"ANNA-1","GameID":6,"GameName":"PAY_RENT","Score":3,)"
              R"("ScoreName":"Perfect","AmountPaid":450.0,"GameMonth":3})");
}

// The expected amount is text because a numeric comparison could not tell "5.0" from "5".
struct AmountCase {
    const char* name;
    std::int32_t cents;
    const char* amountJson;
};

class AnalyticsAmountTest : public AnalyticsManagerTest,
                            public testing::WithParamInterface<AmountCase> {};

// The payload travels as a JSON string inside a form field, so it is parsed separately. Evaluation
// 1 gives score 2, and month count 0 gives month 1.
TEST_P(AnalyticsAmountTest, CentsAreSentAsEurosWithADecimal) {
    RegisterCalendar(0);
    const RecordedRequest r = SendOne(Type::PAY_WATER, 1, GetParam().cents);
    const auto payload = Engine::Json::Parse(r.Field("payload"));
    EXPECT_EQ(Engine::Json::Dump(payload["AmountPaid"]), GetParam().amountJson);
    EXPECT_EQ(payload["Score"], 2);
    EXPECT_EQ(payload["ScoreName"], "Overpaid");
    EXPECT_EQ(payload["GameMonth"], 1);
}

INSTANTIATE_TEST_SUITE_P(Amounts, AnalyticsAmountTest,
                         testing::Values(AmountCase{"TwelveFifty", 1250, "12.5"},
                                         AmountCase{"Five", 500, "5.0"},
                                         AmountCase{"OneCent", 1, "0.01"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A month count of 7 would read as month 8, which the dinner event confirms, so the zeros come
// from the event type and not from a missing calendar.
TEST_F(AnalyticsManagerTest, MinigamesReportMonthZeroWhateverTheCalendarShows) {
    RegisterCalendar(7);
    for (Type type :
         {Type::COUNT_MONEY_MINIGAME, Type::PAY_MINIGAME, Type::COUNT_CHANGE_MINIGAME}) {
        EXPECT_EQ(AnalyticsManager::GetCurrentMonth(type), 0) << PaymentEvents::TypeName(type);
    }
    EXPECT_EQ(AnalyticsManager::GetCurrentMonth(Type::DINNER_EVENT), 8);
    // Records can also be built from a float amount without sending; evaluation 0 becomes score 1.
    const auto record = AnalyticsManager::MakeRecord(Type::COUNT_CHANGE_MINIGAME, 0, 3.5f);
    EXPECT_EQ(record.GameMonth, 0);
    EXPECT_EQ(record.Score, 1);
    EXPECT_EQ(record.ScoreName, "Underpaid");
    EXPECT_EQ(record.UserID, "ANNA-1");
}

// Covers two ways of having no calendar: first no source is registered, since the base fixture
// removed it, then a source that returns an empty position. Each lookup adds one warning, hence
// two.
TEST_F(AnalyticsManagerTest, WithoutALiveCalendarABillReportsMonthZeroAndWarns) {
    Engine::LogCapture log;
    EXPECT_EQ(AnalyticsManager::GetCurrentMonth(Type::PAY_RENT), 0);
    CalendarPositionSource::Register([] { return std::optional<CalendarPosition>(); });
    EXPECT_EQ(AnalyticsManager::GetCurrentMonth(Type::PAY_RENT), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(AnalyticsManagerTest, TheOfflineBuildQueuesNothing) {
    Settings().OfflineVersion = true;
    RegisterCalendar(0);
    AnalyticsManager::SendAnalytics(Type::PAY_RENT, 2, 45000);
    // The float amount goes through the same offline check as the cents above.
    AnalyticsManager::SendAnalytics(Type::COUNT_MONEY_MINIGAME, 1, 3.5f);
    // Checked before any frame runs, then again after idle frames, so a send that was merely
    // delayed would show too.
    EXPECT_EQ(Transport()->QueuedCount(), 0u);
    PumpIdleFrames();
    EXPECT_FALSE(Transport()->Busy());
    EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(AnalyticsManagerTest, WithoutSettingsItCountsAsOnlineAndAFailureLogsTheCode) {
    server_.SetScript([](const RecordedRequest&) { return ScriptedReply{500, ""}; });
    // This flag disappears with the settings reset below; the logged error then shows that the
    // send was attempted rather than skipped as offline.
    Settings().OfflineVersion = true;
    engine_->appSettings.reset();  // no settings: online, but nothing can be sent either
    Engine::LogCapture log;
    AnalyticsManager::SendAnalytics(Type::PAY_MINIGAME, 2, 100);
    // No frame is pumped first: the failure must already be logged when SendAnalytics returns.
    EXPECT_TRUE(log.Has(LogLevel::Error, "0"));

    // UseHost needs existing settings, so a new object is filled in and assigned instead.
    Corvex::Settings::AppSettings settings;
    settings.RestHost = server_.BaseUrl();
    engine_->appSettings = settings;
    AnalyticsManager::SendAnalytics(Type::PAY_MINIGAME, 2, 100);
    ASSERT_TRUE(Pump([&] { return log.Has(LogLevel::Error, "500"); }));
    // A count of one proves that the first attempt never reached the server.
    EXPECT_EQ(server_.RequestCount(), 1u);
}

}  // namespace
