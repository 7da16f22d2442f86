// Which target an arrow key moves to: the directional choice with its tie-breaks down to the
// instance identifiers, the wrap on all four sides, the start without a current target, and
// answers that do not depend on the order of the list.
#include <algorithm>
#include <map>
#include <random>

#include "NavigationFixture.h"
#include "engine/core/Log.h"
#include "pointer_navigation/PointerNavigationSelector.h"

namespace NavigationTest {
namespace {

using Dir = PointerNavigationDirection;
constexpr Dir ALL[] = {Dir::Left, Dir::Right, Dir::Up, Dir::Down};

class Selector : public Navigation {
protected:
    PointerNavigationSelector selector;
    std::map<std::string, Button*> byName;
    std::vector<PointerNavigationTarget> targets;

    void Add(const std::string& name, Vector2 screen, Vector2 size = {40.0f, 20.0f}) {
        Button& b = MakeButton(name, screen, size);
        byName[name] = &b;
        targets.push_back(TargetOf(b));
    }
    std::string Pick(Dir direction, const std::string& current = "") {
        return PickFrom(targets, direction, current);
    }
    std::string PickFrom(const std::vector<PointerNavigationTarget>& list, Dir direction,
                         const std::string& current) {
        PointerNavigationSelectionRequest request;
        request.Targets = &list;
        request.Direction = direction;
        if (!current.empty()) {
            request.CurrentTarget = TargetOf(*byName.at(current));
            request.HasCurrentTarget = true;
        }
        const PointerNavigationSelectionResult result = selector.Select(request);
        return result.HasTarget ? result.Target.Name() : "none";
    }
};

TEST_F(Selector, DirectionalChoicePrefersTheNearestInLineThenOverlappingSpans) {
    Add("A", {100, 500});
    Add("B", {200, 500});
    Add("C", {300, 500});
    EXPECT_EQ(Pick(Dir::Right, "A"), "B");  // ratio 0 for both; the shorter way wins
    EXPECT_EQ(Pick(Dir::Left, "C"), "B");

    targets.clear();
    // Current 20 px high at (100, 100); A in line far away, B nearer but 40 px above the
    // current's span: A's ratio is 0, B's 40 / 50.
    Add("Current", {100, 100});
    Add("InLine", {300, 100});
    Add("Above", {150, 160});
    EXPECT_EQ(Pick(Dir::Right, "Current"), "InLine");
    // Up there is only the one above.
    EXPECT_EQ(Pick(Dir::Up, "Current"), "Above");
}

TEST_F(Selector, TieBreaksRunDownToTheInstanceIdentifier) {
    struct Case {
        const char* what;
        Vector2 first, second;
        Dir direction;
        const char* expected;  // "id": the smaller instance identifier
    } cases[] = {
        // Both overlap the current's span; the one nearer along the way wins.
        {"directional distance", {600, 505}, {700, 500}, Dir::Right, "First"},
        // Same ratio and way; less sideways wins.
        {"perpendicular distance", {600, 508}, {600, 502}, Dir::Right, "Second"},
        // Equal on every axis (mirrored about the current's row): the identifier decides.
        {"identifier", {600, 510}, {600, 490}, Dir::Right, "id"},
        {"identifier vertical", {490, 600}, {510, 600}, Dir::Up, "id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        targets.clear();
        byName.clear();
        Add("Current", {500, 500}, {40, 40});
        Add("First", c.first, {40, 40});
        Add("Second", c.second, {40, 40});
        std::string expected = c.expected;
        if (expected == "id")
            expected =
                byName["First"]->InstanceId() < byName["Second"]->InstanceId() ? "First" : "Second";
        EXPECT_EQ(Pick(c.direction, "Current"), expected);
        std::reverse(targets.begin(), targets.end());
        EXPECT_EQ(Pick(c.direction, "Current"), expected);
    }
}

TEST_F(Selector, AThreeByThreeGridWrapsOnAllFourSides) {
    // Columns x = 400, 800, 1200; rows y = 300, 540, 780 (y grows upwards).
    const float xs[] = {400, 800, 1200};
    const float ys[] = {780, 540, 300};  // top row first
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            Add("R" + std::to_string(row) + "C" + std::to_string(col), {xs[col], ys[row]});
    auto name = [](int row, int col) {
        return "R" + std::to_string(row) + "C" + std::to_string(col);
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Pick(Dir::Right, name(i, 2)), name(i, 0));
        EXPECT_EQ(Pick(Dir::Left, name(i, 0)), name(i, 2));
        EXPECT_EQ(Pick(Dir::Up, name(0, i)), name(2, i));
        EXPECT_EQ(Pick(Dir::Down, name(2, i)), name(0, i));
        // Inside the grid the neighbours.
        EXPECT_EQ(Pick(Dir::Right, name(i, 0)), name(i, 1));
        EXPECT_EQ(Pick(Dir::Down, name(0, i)), name(1, i));
    }
}

TEST_F(Selector, AWrapToARowThatIsMissingTakesTheClosestThenTheLowerOne) {
    Add("Current", {1200, 540});
    Add("High", {400, 600});
    Add("Low", {400, 480});
    Add("Middle", {800, 540});
    // Right of the rightmost: the left column has no button at y 540; both are 60 away.
    EXPECT_EQ(Pick(Dir::Right, "Current"), "Low");
    targets.clear();
    byName.clear();
    Add("Current", {1200, 540});
    Add("Near", {400, 560});
    Add("Far", {400, 470});
    EXPECT_EQ(Pick(Dir::Right, "Current"), "Near");
}

TEST_F(Selector, HalfAPixelDecidesWhatLiesOnTheEdgeAndAHundredthWhatLiesAhead) {
    Add("Current", {1500, 540});
    Add("Hair", {1500.005f, 700});  // right of the centre by less than 0.01 px: no direction
    EXPECT_EQ(Pick(Dir::Right, "Current"), "Hair");  // reached only by wrapping
    Add("Ahead", {1600, 540});
    EXPECT_EQ(Pick(Dir::Right, "Current"), "Ahead");

    targets.clear();
    byName.clear();
    Add("Current", {1500, 540});
    Add("Edge", {400, 900});
    Add("Close", {400.4f, 540});  // within 0.5 px of the edge: part of the left column
    EXPECT_EQ(Pick(Dir::Right, "Current"), "Close");
    targets.pop_back();
    Add("Outside", {400.6f, 540});  // beyond it: not
    EXPECT_EQ(Pick(Dir::Right, "Current"), "Edge");
}

TEST_F(Selector, WithoutACurrentTargetTheFarEdgeNearestTheScreenCentreIsTaken) {
    Add("LeftHigh", {200, 900});
    Add("LeftMiddle", {200, 560});
    Add("Centre", {960, 540});
    Add("RightLow", {1700, 200});
    Add("TopRight", {1500, 1000});
    Add("BottomLeft", {600, 100});
    EXPECT_EQ(Pick(Dir::Right), "LeftMiddle");
    EXPECT_EQ(Pick(Dir::Left), "RightLow");
    EXPECT_EQ(Pick(Dir::Up), "BottomLeft");
    EXPECT_EQ(Pick(Dir::Down), "TopRight");
}

TEST_F(Selector, OneTargetIsTheAnswerToEveryDirectionAndNoneGivesNothing) {
    Add("Only", {700, 300});
    for (Dir d : ALL) {
        EXPECT_EQ(Pick(d), "Only");
        EXPECT_EQ(Pick(d, "Only"), "Only");
    }
    targets.clear();
    EXPECT_EQ(Pick(Dir::Right), "none");
    PointerNavigationSelectionRequest absent;
    EXPECT_FALSE(selector.Select(absent).HasTarget);
}

TEST_F(Selector, ShuffledListsGiveTheSameAnswers) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 7);
    // Coarse positions make many ties on every axis.
    for (int i = 0; i < 24; ++i)
        Add("T" + std::to_string(i), {200.0f + 200.0f * static_cast<float>(coordinate(random)),
                                      100.0f + 120.0f * static_cast<float>(coordinate(random))});
    std::vector<std::string> expected;
    std::vector<std::string> names;
    for (const auto& [n, b] : byName) names.push_back(n);
    for (Dir d : ALL) {
        expected.push_back(Pick(d));
        for (const auto& n : names) expected.push_back(Pick(d, n));
    }
    for (int round = 0; round < 5; ++round) {
        std::vector<PointerNavigationTarget> shuffled = targets;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        size_t k = 0;
        for (Dir d : ALL) {
            EXPECT_EQ(PickFrom(shuffled, d, ""), expected[k++]);
            for (const auto& n : names) EXPECT_EQ(PickFrom(shuffled, d, n), expected[k++]) << n;
        }
    }
}

TEST_F(Selector, TheStepLogTellsEveryCandidatesScore) {
    Add("A", {100, 500});
    Add("B", {200, 500});
    Add("Z", {50, 500});
    PointerNavigationDebug::Enabled = true;
    LogCapture log;
    PointerNavigationDebug::BeginStep("step");
    EXPECT_EQ(Pick(Dir::Right, "A"), "B");
    EXPECT_EQ(Pick(Dir::Right, "B"), "Z");
    PointerNavigationDebug::EndStep();
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& text = log.Lines()[0].text;
    EXPECT_NE(text.find("[Directional] 'B' at (200.0, 500.0) ratio=0.000 directional=100.0 "
                        "perpendicular=0.0"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[Directional] 'Z' at (50.0, 500.0) rejected: not in direction Right"),
              std::string::npos);
    EXPECT_NE(text.find("[Directional] No candidate in direction Right, falling back to wrap"),
              std::string::npos);
    EXPECT_NE(text.find("[Wrap] Edge value 50.0 (tolerance 0.5)"), std::string::npos);
    EXPECT_NE(text.find("[Wrap] 'Z' at (50.0, 500.0) alignment=0.0 secondary=500.0"),
              std::string::npos);
    EXPECT_NE(text.find("[Wrap] 'A' at (100.0, 500.0) rejected: edge value 100.0 outside "
                        "tolerance"),
              std::string::npos);
}

}  // namespace
}  // namespace NavigationTest
