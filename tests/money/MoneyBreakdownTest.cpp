/*
 * Checks the money breakdown, a list of denominations with their counts and a stored total in
 * cents. Pieces come in through AddDenomination, which keeps the entries ascending by value with
 * one entry per value, and the plus and minus operators build new breakdowns from two others. The
 * stored total should match the entries, and IsValid tells whether it does. Constructors that are
 * handed a total can break this until a total is read, so the order of the reads in some tests
 * matters.
 */
#include "money/MoneyBreakdown.h"

#include <gtest/gtest.h>

#include <functional>

#include "MoneyTestSupport.h"

using Money::ArgumentNullError;
using Money::DenominationCount;
using Money::InvalidOperation;
using Money::MoneyBreakdown;
using Money::MoneyDenomination;
using MoneyTest::D;
using MoneyTest::Entries;
using MoneyTest::Make;
using MoneyTest::ScopedCulture;
using Pairs = std::vector<std::pair<int, int>>;

namespace {

// Runs `f` and returns the text of the exception of type E it raises ("" if none).
template <typename E>
std::string ErrorText(const std::function<void()>& f) {
    // The base class of an exception can stand for E as well. An exception of an unrelated type is
    // not caught here and fails the test that called this.
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "";
}

TEST(MoneyBreakdown, EntriesStayAscendingByValueWhateverTheAddOrder) {
    MoneyBreakdown b(0);
    b.AddDenomination(D(5000), 1);
    b.AddDenomination(D(10), 1);
    b.AddDenomination(D(500), 1);
    EXPECT_EQ(Entries(b), (Pairs{{10, 1}, {500, 1}, {5000, 1}}));
}

TEST(MoneyBreakdown, AddingAPresentValueRaisesItsCountAndKeepsTheFirstRecord) {
    MoneyBreakdown b(0);
    b.AddDenomination(MoneyDenomination(2000, "twenty", false), 2);
    b.AddDenomination(D(2000), 3);
    ASSERT_EQ(b.Breakdown().size(), 1u);
    // The second record for 2000 only adds its 3 pieces to the 2 held. Its own name is dropped.
    EXPECT_EQ(b.Breakdown()[0].denomination.Name(), "twenty");
    EXPECT_EQ(b.Breakdown()[0].count, 5);
    EXPECT_EQ(b.TotalItems(), 5);
    EXPECT_EQ(b.TotalValueInCents(), 10000);
    EXPECT_FLOAT_EQ(b.TotalValueInEuros(), 100.0f);
}

// Both the absent 2000 and the present 50 are tried, since a count of 0 or -2 must neither create
// an entry nor lower one.
TEST(MoneyBreakdown, AddingACountBelowOneChangesNothing) {
    for (int count : {0, -2}) {
        MoneyBreakdown b = Make({{50, 1}});
        b.AddDenomination(D(2000), count);
        b.AddDenomination(D(50), count);
        EXPECT_EQ(Entries(b), (Pairs{{50, 1}})) << count;
        EXPECT_EQ(b.StoredTotalInCents(), 50) << count;
    }
}

TEST(MoneyBreakdown, RemovingTakesPiecesAwayOnlyWhenEnoughAreHeld) {
    // Each case starts from 3 * 200 + 4 * 10 = 640 cents. Taking 2 leaves 240, taking 3 leaves 40,
    // and 4 is more than the 3 held, so 640 remains.
    const struct {
        int remove;
        Pairs entries;
        int total;
    } cases[] = {
        {2, {{10, 4}, {200, 1}}, 240},  // two of three left one
        {3, {{10, 4}}, 40},             // the last piece takes the entry with it
        {4, {{10, 4}, {200, 3}}, 640},  // more than held: nothing happens
    };
    for (const auto& c : cases) {
        MoneyBreakdown b = Make({{200, 3}, {10, 4}});
        b.RemoveDenomination(D(200), c.remove);
        EXPECT_EQ(Entries(b), c.entries) << c.remove;
        EXPECT_EQ(b.StoredTotalInCents(), c.total) << c.remove;
        EXPECT_TRUE(b.IsValid());
    }
    MoneyBreakdown b = Make({{200, 1}});
    // Removing a value that is not held is ignored without an error.
    b.RemoveDenomination(D(5), 1);
    EXPECT_EQ(Entries(b), (Pairs{{200, 1}}));
}

TEST(MoneyBreakdown, GetCountMatchesByValueAndIsZeroWhenAbsent) {
    MoneyBreakdown b = Make({{100, 2}});
    EXPECT_EQ(b.GetCount(D(100)), 2);
    // The name and the flag differ, but the value is the same, so the count of 2 is found.
    EXPECT_EQ(b.GetCount(MoneyDenomination(100, "another record", false)), 2);
    EXPECT_EQ(b.GetCount(D(50)), 0);
}

TEST(MoneyBreakdown, BillsAndCoinsAreTheBreakdownsOwnEntriesInOrder) {
    MoneyBreakdown coins = Make({{50, 1}, {1, 2}, {200, 1}});
    EXPECT_TRUE(coins.GetBills().empty());
    auto list = coins.GetCoins();
    ASSERT_EQ(list.size(), 3u);
    // Comparing addresses proves that the result points into the breakdown and is no copy. Such
    // pointers are good only while the breakdown exists and its entries stay in place.
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i], &coins.Breakdown()[i]);

    MoneyBreakdown mixed = Make({{2000, 1}, {50, 3}, {500, 2}});
    auto bills = mixed.GetBills();
    ASSERT_EQ(bills.size(), 2u);
    EXPECT_EQ(bills[0]->denomination.ValueInCents(), 500);
    EXPECT_EQ(bills[1]->denomination.ValueInCents(), 2000);
    // Sorted, the entries are 50, 500 and 2000, so the first bill sits at index 1 behind the coin.
    EXPECT_EQ(bills[0], &mixed.Breakdown()[1]);
}

TEST(MoneyBreakdown, FormattedTextGroupsBillsAndCoins) {
    // 2 * 2000 + 3 * 50 = 4150 cents gives €41.50, and the item count is the 2 + 3 pieces, not the
    // two entries.
    MoneyBreakdown b = Make({{2000, 2}, {50, 3}});
    EXPECT_EQ(b.ToString(),
              "Breakdown for €41.50 (5 items):\n"
              "Bills:\n"
              "  2x €20 Bill\n"
              "Coins:\n"
              "  3x 50¢ Coin");
    // Without grouping the lines follow the ascending order of the entries, so the coin moves
    // ahead of the bill.
    EXPECT_EQ(b.GetFormattedString(false),
              "Breakdown for €41.50 (5 items):\n"
              "  3x 50¢ Coin\n"
              "  2x €20 Bill");
    // A group without entries leaves out its heading too. The word "items" stays plural for a
    // single piece.
    EXPECT_EQ(Make({{10, 1}}).ToString(), "Breakdown for €0.10 (1 items):\nCoins:\n  1x 10¢ Coin");
    EXPECT_EQ(Make({{500, 1}}).ToString(), "Breakdown for €5.00 (1 items):\nBills:\n  1x €5 Bill");
}

TEST(MoneyBreakdown, FormattedTextUsesTheCurrentCulturesSeparator) {
    // The culture holds for this test's scope and changes the decimal sign to a comma, while the
    // euro sign stays in front.
    ScopedCulture german("de-DE");
    EXPECT_EQ(Make({{2000, 2}, {50, 3}}).GetFormattedString(false),
              "Breakdown for €41,50 (5 items):\n  3x 50¢ Coin\n  2x €20 Bill");
    EXPECT_EQ(MoneyBreakdown(0).ToString(), "No breakdown for €0,00");
}

TEST(MoneyBreakdown, EmptyFormatsAsZeroWhateverTotalItWasMadeWith) {
    // The text for an empty breakdown is based on its entries, so the 500 or -7 it was made with
    // does not appear.
    for (int total : {0, 500, -7}) {
        EXPECT_EQ(MoneyBreakdown(total).ToString(), "No breakdown for €0.00") << total;
        EXPECT_EQ(MoneyBreakdown(total).GetFormattedString(false), "No breakdown for €0.00");
    }
}

TEST(MoneyBreakdown, ConstructedTotalIsInvalidUntilATotalIsRead) {
    MoneyBreakdown b(500);
    EXPECT_FALSE(b.IsValid());
    // Reads the stored number as it is, without recomputing it. This has to come before the next
    // line, which changes it.
    EXPECT_EQ(b.StoredTotalInCents(), 500);
    // Reading the total adds up the entries, here none, and stores the result. The 500 is replaced
    // by 0 and the breakdown becomes valid.
    EXPECT_EQ(b.TotalValueInCents(), 0);
    EXPECT_TRUE(b.IsValid());
}

TEST(MoneyBreakdown, PlusMergesValuesAndLeavesOperandsAlone) {
    MoneyBreakdown a(0);
    a.AddDenomination(MoneyDenomination(2000, "left twenty", false), 1);
    a.AddDenomination(D(50), 2);
    MoneyBreakdown b = Make({{2000, 2}, {5, 1}});
    // Copies taken before the addition, to compare the operands with afterwards.
    const MoneyBreakdown aBefore = a, bBefore = b;

    MoneyBreakdown sum = a + b;
    EXPECT_EQ(Entries(sum), (Pairs{{5, 1}, {50, 2}, {2000, 3}}));
    // For a value on both sides the record of the left operand is kept, as its pieces are added
    // first.
    EXPECT_EQ(sum.Breakdown()[2].denomination.Name(), "left twenty");
    EXPECT_EQ(sum.TotalValueInCents(), a.TotalValueInCents() + b.TotalValueInCents());
    EXPECT_EQ(a, aBefore);
    EXPECT_EQ(b, bBefore);
}

TEST(MoneyBreakdown, MinusTakesAwayPieceByPiece) {
    MoneyBreakdown a = Make({{2000, 3}, {500, 1}, {50, 2}});
    MoneyBreakdown b = Make({{2000, 1}, {500, 1}});
    const MoneyBreakdown aBefore = a;
    MoneyBreakdown rest = a - b;
    // Equal counts drop the value entirely.
    EXPECT_EQ(Entries(rest), (Pairs{{50, 2}, {2000, 2}}));
    // What is left is 2 * 2000 + 2 * 50 = 4100 cents.
    EXPECT_EQ(rest.TotalValueInCents(), 4100);
    EXPECT_EQ(a, aBefore);
    EXPECT_TRUE((a - a).Breakdown().empty());
}

TEST(MoneyBreakdown, MinusRefusesToGoBelowZeroBeforeLookingAtPieces) {
    // b is worth more and also holds a value a lacks: the overall check must come first.
    MoneyBreakdown a = Make({{500, 1}});
    MoneyBreakdown b = Make({{1000, 1}});
    // 500 - 1000 is negative, so the message is about the whole value and not about the missing
    // €10 bill.
    EXPECT_EQ(ErrorText<InvalidOperation>([&] { (void)(a - b); }),
              "Subtraction would result in negative money value");
}

TEST(MoneyBreakdown, MinusReportsTheShortDenomination) {
    // Both left sides are worth more than the 6000 cents taken away (12000 and 10000), so the
    // overall check passes and the error comes from the single denomination. A value that is not
    // held counts as 0 available.
    const struct {
        MoneyBreakdown left;
        const char* text;
    } cases[] = {
        {Make({{2000, 1}, {10000, 1}}), "Cannot subtract 3 of €20 Bill when only 1 available"},
        {Make({{10000, 1}}), "Cannot subtract 3 of €20 Bill when only 0 available"},
    };
    MoneyBreakdown three = Make({{2000, 3}});
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorText<InvalidOperation>([&] { (void)(c.left - three); }), c.text);
    }
}

TEST(MoneyBreakdown, MissingOperandsRaiseNullArgumentErrors) {
    MoneyBreakdown x = Make({{100, 1}});
    EXPECT_EQ(ErrorText<ArgumentNullError>([&] { Money::Add(nullptr, &x); }),
              "Cannot add null MoneyBreakdown objects");
    EXPECT_EQ(ErrorText<ArgumentNullError>([&] { Money::Add(&x, nullptr); }),
              "Cannot add null MoneyBreakdown objects");
    EXPECT_EQ(ErrorText<ArgumentNullError>([&] { Money::Subtract(&x, nullptr); }),
              "Cannot subtract null MoneyBreakdown objects");
    // Caught here as std::invalid_argument, which shows that ArgumentNullError derives from it and
    // that callers may catch either.
    EXPECT_EQ(ErrorText<std::invalid_argument>([&] { Money::Subtract(nullptr, &x); }),
              "Cannot subtract null MoneyBreakdown objects");
    try {
        (void)MoneyBreakdown::CopyOf(static_cast<const MoneyBreakdown*>(nullptr));
        // Reached only if no exception came. Without it the test would pass silently when the null
        // source is accepted.
        ADD_FAILURE() << "no error for a missing source";
    } catch (const ArgumentNullError& e) {
        EXPECT_EQ(e.ParamName(), "other");
    }
}

TEST(MoneyBreakdown, SharedOperatorsMakeNewSharedBreakdownsOrRaiseOnNull) {
    auto a = std::make_shared<MoneyBreakdown>(Make({{2000, 2}}));
    auto b = std::make_shared<MoneyBreakdown>(Make({{2000, 1}, {50, 1}}));
    std::shared_ptr<MoneyBreakdown> sum = a + b;
    EXPECT_EQ(Entries(*sum), (Pairs{{50, 1}, {2000, 3}}));
    // Compares the pointers: the sum is a new object and not the left operand changed in place.
    EXPECT_NE(sum, a);
    // The sum holds three 2000s and one 50. Taking away one of each leaves two 2000s and no entry
    // for 50.
    std::shared_ptr<MoneyBreakdown> rest = sum - b;
    EXPECT_EQ(Entries(*rest), (Pairs{{2000, 2}}));

    std::shared_ptr<MoneyBreakdown> none;
    EXPECT_EQ(ErrorText<ArgumentNullError>([&] { (void)(none + a); }),
              "Cannot add null MoneyBreakdown objects");
    EXPECT_EQ(ErrorText<ArgumentNullError>([&] { (void)(a - none); }),
              "Cannot subtract null MoneyBreakdown objects");
}

TEST(MoneyBreakdown, CopiesAreIndependentBothWays) {
    MoneyBreakdown source = Make({{200, 2}});
    MoneyBreakdown copy = MoneyBreakdown::CopyOf(&source);
    // Changing the source must not reach the copy, and below emptying the copy must not reach the
    // source.
    source.AddDenomination(D(200), 1);
    source.AddDenomination(D(5), 1);
    EXPECT_EQ(Entries(copy), (Pairs{{200, 2}}));
    copy.RemoveDenomination(D(200), 2);
    EXPECT_EQ(Entries(source), (Pairs{{5, 1}, {200, 3}}));
    EXPECT_TRUE(copy.Breakdown().empty());
    // Removing the last pieces brings the stored total down to 0 along with the entries.
    EXPECT_EQ(copy.StoredTotalInCents(), 0);
}

TEST(MoneyBreakdown, EveryOperationKeepsTheStoredTotalValid) {
    // Each operation is a function that builds its own breakdown, so no case depends on another,
    // and the name tells which one failed.
    const std::pair<const char*, std::function<MoneyBreakdown()>> ops[] = {
        {"add",
         [] {
             return Make({{5000, 2}, {1, 7}, {50, 1}});
         }},
        {"remove some",
         [] {
             auto b = Make({{200, 3}});
             b.RemoveDenomination(D(200), 1);
             return b;
         }},
        {"remove all",
         [] {
             auto b = Make({{200, 3}});
             b.RemoveDenomination(D(200), 3);
             return b;
         }},
        {"remove too many",
         [] {
             auto b = Make({{200, 3}});
             // Asking for 4 of 3 is refused, and the refusal must leave the total as it was too.
             b.RemoveDenomination(D(200), 4);
             return b;
         }},
        {"plus",
         [] {
             return Make({{2000, 1}, {5, 2}}) + Make({{2000, 1}, {10, 1}});
         }},
        {"minus",
         [] {
             return Make({{2000, 2}, {5, 2}}) - Make({{2000, 1}, {5, 2}});
         }},
        {"clear",
         [] {
             auto b = Make({{2000, 2}});
             b.Clear();
             return b;
         }},
        {"copy",
         [] {
             auto b = Make({{2, 9}});
             return MoneyBreakdown::CopyOf(&b);
         }},
    };
    for (const auto& [name, op] : ops) {
        MoneyBreakdown b = op();
        EXPECT_TRUE(b.IsValid()) << name;
        // Strictly ascending values also rule out two entries for the same value. Starting at 1
        // skips this for empty and single-entry breakdowns.
        for (size_t i = 1; i < b.Breakdown().size(); ++i) {
            EXPECT_LT(b.Breakdown()[i - 1].denomination.ValueInCents(),
                      b.Breakdown()[i].denomination.ValueInCents())
                << name;
        }
        // A count of 0 must not stay behind as an entry, for example after "remove all".
        for (const auto& e : b.Breakdown()) EXPECT_GE(e.count, 1) << name;
    }
}

TEST(MoneyBreakdown, PreparedBreakdownKeepsDataOrderAndStoredTotal) {
    // This constructor takes the entries and the total as given: 2000 stays ahead of 50, and 9999
    // is stored although the pieces make 2000 + 2 * 50 = 2100.
    MoneyBreakdown prepared({{D(2000), 1}, {D(50), 2}}, 9999);
    EXPECT_EQ(Entries(prepared), (Pairs{{2000, 1}, {50, 2}}));
    EXPECT_FALSE(prepared.IsValid());
    EXPECT_EQ(prepared.StoredTotalInCents(), 9999);
    // Reading the total in euros recomputes it as well: 2100 cents give 21.0, and the stored 9999
    // is gone.
    EXPECT_FLOAT_EQ(prepared.TotalValueInEuros(), 21.0f);
    EXPECT_TRUE(prepared.IsValid());
    // Operators build new breakdowns through AddDenomination, which restores the order.
    EXPECT_EQ(Entries(prepared + MoneyBreakdown(0)), (Pairs{{50, 2}, {2000, 1}}));
}

TEST(DenominationCount, TotalAndText) {
    DenominationCount three(D(2000), 3);
    // Despite the plain name the total is in cents: 3 * 2000 = 6000.
    EXPECT_EQ(three.TotalValue(), 6000);
    EXPECT_EQ(three.ToString(), "3x €20 Bill");
}

}  // namespace
