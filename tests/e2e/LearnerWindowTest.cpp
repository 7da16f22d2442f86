// A learner's game in a real window on a virtual X display, with real mouse and key events
// from xdotool, taken up from a save in its second month: New Game asks before it deletes the
// save and "Keep my game" keeps it; Escape during a payment pauses it over the payment, Resume
// goes on with the pieces still on the tray, and Main menu from the pause gives them back to
// the cash; at the end of the second month "My progress" shows both months, from the month's
// summary and from the main menu. Pictures are kept beside the test program
// (learner_window_*.png, with the game's logs).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "WindowTest.h"

namespace E2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int NO_EVENT = 11, PAY_ELECTRICITY = 3;
constexpr int MONTH_DAYS = 30;
// The first month as the history holds it: 712.34 € spent, 200.00 € of it on extras.
constexpr int FIRST_MONTH_SPENT = 71234, FIRST_MONTH_EXTRAS = 20000;
// The second month's spending so far.
constexpr int SECOND_MONTH_SPENT = 61234, SECOND_MONTH_EXTRAS = 15000;

// Cash that can pay any price up to 711.10 € exactly: every amount of cents from 0 to 110
// and of euros from 0 to 710 can be laid from these.
const std::map<int, int> kCash = {{1, 1},    {2, 2},    {5, 1},     {10, 1},   {20, 2},
                                  {50, 1},   {100, 1},  {200, 2},   {500, 1},  {1000, 1},
                                  {2000, 2}, {5000, 1}, {10000, 2}, {20000, 1}};

int Total(const std::map<int, int>& cash) {
    int cents = 0;
    for (const auto& [value, count] : cash) cents += value * count;
    return cents;
}

// A save of a game in its second month (month number 1) of 30 days, on day index `day`; the
// day after it is a bill when `billNext`, every other day is free. The first month is in the
// history, finished.
std::string SecondMonthSave(int day, bool billNext) {
    static const char* kNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                   "Friday", "Saturday", "Sunday"};
    nlohmann::ordered_json days = nlohmann::ordered_json::array();
    for (int d = 0; d < MONTH_DAYS; ++d)
        days.push_back(
            {{"Name", kNames[(d + 3) % 7]},
             {"DayOfTheMonth", d + 1},
             {"PaymentEventType", billNext && d == day + 1 ? PAY_ELECTRICITY : NO_EVENT}});
    nlohmann::ordered_json pieces = nlohmann::ordered_json::array();
    for (const auto& [value, count] : kCash)
        pieces.push_back({{"valueInCents", value}, {"count", count}});
    const nlohmann::ordered_json save = {
        {"Month",
         {{"FirstDay", days.front()}, {"LastDay", days.back()}, {"Days", days}, {"MonthCount", 1}}},
        {"CurrentDay", day},
        {"MonthEconomics",
         {{"AmountSpent", SECOND_MONTH_SPENT}, {"OptionalSpending", SECOND_MONTH_EXTRAS}}},
        {"SerializableMoneyBreakdown", nlohmann::ordered_json{{"denominations", pieces}}.dump(4)},
        {"Achievements", nlohmann::ordered_json::array()},
        {"Stats", nullptr},
        {"History",
         {{"Months",
           {{{"MonthCount", 0},
             {"Salary", 80000},
             {"AmountSpent", FIRST_MONTH_SPENT},
             {"OptionalSpending", FIRST_MONTH_EXTRAS}}}},
          {"Achievements", nlohmann::ordered_json::array()}}}};
    return save.dump();
}

// The chart of the progress view as reported ("Shown ProgressMonths at ..."): whether the
// month in slot `slot` of six has a column of bills or extras drawn.
bool MonthDrawn(const Engine::RgbaImage& picture, const Place& chart, int slot) {
    const int left = chart.at.x - chart.width / 2, top = chart.at.y - chart.height / 2;
    const int x = left + chart.width * slot / 6 + chart.width / 6 / 4;
    // The bars stand on the chart's floor, 300 of the area's 440 units down.
    const int floor = top + chart.height * 300 / 440;
    int coloured = 0;
    for (int y = top; y < floor; ++y) {
        const auto c = picture.At(x, y);
        const bool bills =
            std::abs(c.r - 222) < 30 && std::abs(c.g - 92) < 30 && std::abs(c.b - 72) < 30;
        const bool extras =
            std::abs(c.r - 240) < 30 && std::abs(c.g - 176) < 30 && std::abs(c.b - 48) < 30;
        coloured += bills || extras ? 1 : 0;
    }
    return coloured > 10;
}

class LearnerWindow : public DisplayWindowTest {
protected:
    LearnerWindow() : DisplayWindowTest("learner_window") {}

    fs::path SaveFile() const { return temp / "data" / "offline-save.json"; }
    nlohmann::json Saved() const {
        return nlohmann::json::parse(TestSupport::ReadFile(SaveFile()), nullptr, false);
    }
    // The cash of the save, in cents; -1 when there is none.
    int SavedCash() const {
        const auto save = Saved();
        if (!save.is_object() || !save.contains("SerializableMoneyBreakdown"))
            return -1;
        const auto cash = nlohmann::json::parse(
            save["SerializableMoneyBreakdown"].get<std::string>(), nullptr, false);
        int cents = 0;
        for (const auto& piece : cash.value("denominations", nlohmann::json::array()))
            cents += piece.value("valueInCents", 0) * piece.value("count", 0);
        return cents;
    }

    // The game on the saved second month: the start screen's Continue, then Play.
    Process ContinueTheSave(int day, bool billNext, std::size_t& from) {
        TestSupport::WriteFile(SaveFile(), SecondMonthSave(day, billNext));
        Process game = OpenGame({"--seed", "1"});
        ClickReported("Shown ContinueButton at", from);
        ClickReported("Shown PlayButton at", from);
        return game;
    }
    // From the calendar's bill popup to the payment screen: its price and the tray's place.
    std::optional<std::pair<int, Point>> ToTheBill(std::size_t& from) {
        ClickReported("Popup Mandatory Left at", from);  // "Start"
        const auto cost = PaymentOpened(from);
        std::size_t any = 0;
        const auto zone = Reported("Shown DropZone at", any, 20s);
        if (!cost || !zone)
            return std::nullopt;
        return std::pair{*cost, *zone};
    }
    // Lays about half of pieces that pay `cost` exactly; what they are worth.
    int LayHalf(int cost, Point zone) {
        const std::vector<int> chosen = ExactPieces(WalletTops(), cost);
        EXPECT_GT(chosen.size(), 1u) << "the wallet cannot make " << cost << " cents exactly";
        int laid = 0;
        for (std::size_t i = 0; i < chosen.size() / 2; ++i) {
            const std::size_t before = Lines().size();
            Drag(WalletTops().at(chosen[i]).at, zone);
            laid += chosen[i];
            EXPECT_TRUE(WaitFor("Zone total " + std::to_string(laid), before, 10s))
                << "the tray did not take the piece of " << chosen[i];
            std::this_thread::sleep_for(250ms);  // the slot's new top is reported
        }
        return laid;
    }
    // The mouse out of the way, in a corner no button is in, so it changes nothing it hovers.
    void MouseAside() { Xdotool({"mousemove", "--window", window, "3", "716"}); }

    // The progress view opening from line `from` on says it shows both months and draws
    // their columns, and no third.
    void ExpectBothMonths(std::size_t from, const std::string& picture) {
        const std::string both = "Progress shows months 1 (spent " +
                                 std::to_string(FIRST_MONTH_SPENT) + ") 2 (spent " +
                                 std::to_string(SECOND_MONTH_SPENT) + ")";
        ASSERT_TRUE(WaitFor(both, from, 30s)) << "the view does not show both months";
        const auto chartLine = WaitFor("Shown ProgressMonths at", from, 30s);
        ASSERT_TRUE(chartLine) << "the chart was never shown";
        const auto chart = PlaceIn(Lines()[*chartLine]);
        ASSERT_TRUE(chart);
        MouseAside();
        const Engine::RgbaImage& shown = Keep(picture);
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(MonthDrawn(shown, *chart, slot), slot < 2) << "month " << slot + 1;
    }
};

// Pixels that differ by more than a little in the rectangle round `centre`.
int Differing(const Engine::RgbaImage& a, const Engine::RgbaImage& b, Point centre, int w, int h) {
    int n = 0;
    for (int y = centre.y - h / 2; y < centre.y + h / 2; ++y)
        for (int x = centre.x - w / 2; x < centre.x + w / 2; ++x) {
            const auto p = a.At(x, y), q = b.At(x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24 ? 1 : 0;
        }
    return n;
}

double Brightness(const Engine::RgbaImage& image, Point centre, int w, int h) {
    double sum = 0;
    for (int y = centre.y - h / 2; y < centre.y + h / 2; ++y)
        for (int x = centre.x - w / 2; x < centre.x + w / 2; ++x) {
            const auto c = image.At(x, y);
            sum += (c.r + c.g + c.b) / 3.0;
        }
    return sum / (w * h);
}

TEST_F(LearnerWindow, NewGameWithASaveAsksAndKeepMyGameKeepsIt) {
    const std::string save = SecondMonthSave(9, true);
    TestSupport::WriteFile(SaveFile(), save);
    Process game = OpenGame({"--seed", "1"});
    ASSERT_FALSE(HasFailure());

    // New Game names what the save holds and would lose, with Keep my game chosen.
    std::size_t from = 0;
    const auto newGame = Reported("Shown NewGameButton at", from);
    ASSERT_TRUE(newGame);
    KeepNow("start", 500ms);
    Click(*newGame);
    const auto asked = WaitFor("New game asked: ", from, 30s);
    ASSERT_TRUE(asked) << "New Game did not ask";
    const std::string question = Lines()[*asked];
    EXPECT_NE(question.find("month 2"), std::string::npos) << question;
    EXPECT_NE(question.find("511.10\u00A0€"), std::string::npos) << question;
    EXPECT_NE(question.find("achievements: 0"), std::string::npos) << question;
    const auto keep = Reported("Shown KeepGameButton at", from);
    ASSERT_TRUE(keep);
    ASSERT_TRUE(WaitFor("Shown StartAnewButton at", *asked, 10s));
    Keep("question");
    Click(*keep);

    // Kept: the file as it was, and Continue goes on with the same month, day and cash. (The
    // start screen stayed under the question, so its buttons are not reported again.)
    const auto continueAt = LastPoint("Shown ContinueButton at");
    ASSERT_TRUE(continueAt);
    Click(*continueAt);
    EXPECT_EQ(TestSupport::ReadFile(SaveFile()), save) << "Keep my game changed the save";
    ClickReported("Shown PlayButton at", from);
    const auto taken = WaitFor("taken up from the save", from, 60s);
    ASSERT_TRUE(taken) << "Continue did not take up the save";
    EXPECT_NE(Lines()[*taken].find("Month 2 taken up from the save on day 10 with cash " +
                                   std::to_string(Total(kCash))),
              std::string::npos)
        << Lines()[*taken];
    ASSERT_TRUE(Reported("Popup Mandatory Left at", from)) << "the month did not go on";
    KeepNow("continued", 500ms);

    // Back to the start screen through the pause; the other answer starts anew.
    Key("Escape");
    ClickReported("Shown PauseMainMenuButton at", from);
    const auto newGameAgain = Reported("Shown NewGameButton at", from);
    ASSERT_TRUE(newGameAgain);
    // A double click on New Game: its second click lands where the question's delete answer
    // now stands, and is no answer.
    Xdotool({"mousemove", "--window", window, std::to_string(newGameAgain->x),
             std::to_string(newGameAgain->y), "sleep", "0.2", "click", "--repeat", "2", "--delay",
             "120", "1"});
    ASSERT_TRUE(WaitFor("Shown StartAnewButton at", from, 30s)) << "New Game did not ask again";
    std::this_thread::sleep_for(1s);  // time for a wrong answer to show
    EXPECT_TRUE(fs::exists(SaveFile())) << "the double click deleted the save";
    // Keep my game is the default answer: Return gives it, and New Game asks anew.
    Key("Return");
    const std::size_t returned = Lines().size();
    // (A click right after the key may go unseen: clicked again until it asks, each time
    // after long enough for the question to have said so.)
    std::optional<std::size_t> askedAgain;
    for (int attempt = 0; attempt < 5 && !askedAgain; ++attempt) {
        Click(*newGameAgain);
        askedAgain = WaitFor("New game asked: ", returned, 3s);
    }
    ASSERT_TRUE(askedAgain) << "Return did not close the question";
    EXPECT_TRUE(fs::exists(SaveFile())) << "Return did not keep the save";
    from = *askedAgain;
    const auto anew = Reported("Shown StartAnewButton at", from);
    ASSERT_TRUE(anew);
    // The delete answer takes presses once the question has been up for a moment.
    ASSERT_TRUE(ClickUntil(*anew, [&] { return !fs::exists(SaveFile()); }))
        << "Delete it and start anew did not delete the save";
    ClickReported("Shown PlayButton at", from);
    ASSERT_TRUE(WaitFor("Popup New Month Right at", from)) << "no new game began";
    EXPECT_FALSE(fs::exists(SaveFile())) << "the old save is still there";
    EXPECT_EQ(Count("taken up from the save"), 1);
    KeepNow("anew", 500ms);
    Close(game);

    // The question over the start screen, which its shade darkens.
    EXPECT_LT(Brightness(pictures.at("question"), {150, 360}, 100, 100),
              Brightness(pictures.at("start"), {150, 360}, 100, 100) * 0.6);
}

TEST_F(LearnerWindow, EscapeDuringAPaymentPausesAndResumeGoesOnFromThere) {
    std::size_t from = 0;
    Process game = ContinueTheSave(9, true, from);
    const auto bill = ToTheBill(from);
    ASSERT_TRUE(bill);
    const auto [cost, zone] = *bill;
    const int laid = LayHalf(cost, zone);
    ASSERT_FALSE(HasFailure());
    MouseAside();
    const Engine::RgbaImage before = Keep("payment");

    // Escape: the pause menu over the payment, the tray as it was.
    const std::size_t escaped = Lines().size();
    Key("Escape");
    const auto resume = Reported("Shown ResumeButton at", from);
    ASSERT_TRUE(resume) << "Escape did not pause";
    MouseAside();
    const Engine::RgbaImage paused = Keep("paused");
    EXPECT_LT(Brightness(paused, zone, 160, 60), Brightness(before, zone, 160, 60) * 0.6)
        << "the pause menu does not cover the payment";
    // Time stands still under it: nothing on the tray or the screen moves on.
    const int reports = Count("Zone total ");
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(Count("Zone total "), reports);
    EXPECT_EQ(LastNumber("Zone total "), laid);

    // Resume: the payment exactly where it was, the pieces still on the tray.
    Click(*resume);
    ASSERT_TRUE(WaitFor("Shown PauseButton at", escaped, 20s)) << "Resume did not close the menu";
    MouseAside();
    const Engine::RgbaImage resumed = Keep("resumed");
    EXPECT_EQ(LastNumber("Zone total "), laid);
    EXPECT_LT(Differing(before, resumed, zone, 240, 120), 240 * 120 / 50)
        << "the tray does not look as it did before the pause";

    // The payment then finishes as any other.
    LayExactly(cost - laid, zone, laid);
    ASSERT_FALSE(HasFailure());
    const auto pay = LastPoint("Shown PayButton at");
    ASSERT_TRUE(pay);
    Click(*pay);
    ClickReported("Popup Congratulations! Right at", from);
    ASSERT_TRUE(WaitFor("Offline save completed", from, 30s)) << "the payment was not saved";
    EXPECT_EQ(SavedCash(), Total(kCash) - cost);
    EXPECT_EQ(Saved()["Stats"].value("PerfectPayments", 0), 1);
    Close(game);
}

TEST_F(LearnerWindow, MainMenuFromThePauseDuringAPaymentGivesTheTrayBackToTheCash) {
    std::size_t from = 0;
    Process game = ContinueTheSave(9, true, from);
    const auto bill = ToTheBill(from);
    ASSERT_TRUE(bill);
    const auto [cost, zone] = *bill;
    EXPECT_GT(LayHalf(cost, zone), 0);
    ASSERT_FALSE(HasFailure());

    Key("Escape");
    Keep("leaving");
    ClickReported("Shown PauseMainMenuButton at", from);
    const auto continueAt = Reported("Shown ContinueButton at", from);
    ASSERT_TRUE(continueAt) << "the main menu did not come";
    // Nothing was paid: the save holds the cash as before the bill, on the same day.
    EXPECT_EQ(SavedCash(), Total(kCash));
    EXPECT_EQ(Saved().value("CurrentDay", -1), 9);

    // Continue: the whole cash in the wallet and the bill comes again.
    Click(*continueAt);
    ClickReported("Shown PlayButton at", from);
    const auto taken = WaitFor("taken up from the save", from, 60s);
    ASSERT_TRUE(taken);
    EXPECT_NE(Lines()[*taken].find("with cash " + std::to_string(Total(kCash))), std::string::npos)
        << Lines()[*taken];
    EXPECT_TRUE(Reported("Popup Mandatory Left at", from)) << "the bill did not come again";
    Close(game);
}

TEST_F(LearnerWindow, TheProgressScreenAfterTwoMonthsShowsBoth) {
    // The second month's last free days: Continue walks to its end and closes it. What was
    // left of its salary (187 €) earns the savings achievement, whose popup comes first.
    std::size_t from = 0;
    Process game = ContinueTheSave(MONTH_DAYS - 2, false, from);
    ASSERT_TRUE(WaitFor("Achievement Unlocked: Saver", from)) << "the month did not end";
    ClickReported("Popup Congratulations! Right at", from);
    const auto progressButton = Reported("Popup Well Done Left at", from);
    ASSERT_TRUE(progressButton) << "the month did not end";
    KeepNow("summary", 500ms);
    const auto history = Saved()["History"]["Months"];
    ASSERT_EQ(history.size(), 2u) << history.dump();
    EXPECT_EQ(history[1].value("AmountSpent", 0), SECOND_MONTH_SPENT);

    // From the summary: "My progress", and Back to the summary.
    Click(*progressButton);
    ASSERT_NO_FATAL_FAILURE(ExpectBothMonths(from, "progress_summary"));
    ClickReported("Shown ProgressBackButton at", from);
    ASSERT_TRUE(Reported("Popup Well Done Left at", from)) << "the summary did not come back";

    // From the main menu, the game taken up from its save again.
    Key("Escape");
    ClickReported("Shown PauseMainMenuButton at", from);
    ClickReported("Shown ContinueButton at", from);
    ClickReported("Shown ProgressButton at", from);
    ASSERT_NO_FATAL_FAILURE(ExpectBothMonths(from, "progress_menu"));
    Close(game);
}

}  // namespace
}  // namespace E2e
