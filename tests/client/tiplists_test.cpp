// The tips' plain rules: which tip comes first and next, moving tips between
// the editor's lists and the entry selected afterwards, one-line tips.
#include "client/tips/tiplists.h"

#include <gtest/gtest.h>

#include "client/tips/quenrixtips.h"
#include "client/tips/tipcycle.h"

namespace {

// Only the Next-button option is set, with neither random flag, so every cycle below steps one
// index at a time.
constexpr TTipsOptions kInOrder = TTipsOption::ofShowBtnNext;

// An active index inside 0..count-1 is the first tip. Outside that range, such as 20 or -1 with 12
// tips, the cycle starts at 0. With no tips, Current is -1. The last constructor argument is the
// seed, as in the next test.
TEST(TipCycle, FirstTipAndWrapAroundInOrder) {
    struct {
        int count;
        int activeIndex;
        int first;
    } const cases[] = {{12, 11, 11}, {12, 20, 0}, {12, -1, 0}, {12, 0, 0}, {0, 0, -1}};
    for (const auto& c : cases) {
        TTipCycle cycle(c.count, kInOrder, c.activeIndex, 1);
        EXPECT_EQ(cycle.Current(), c.first) << c.count << " tips, active " << c.activeIndex;
    }
    // Stepping wraps both ways: Next from 11 of 12 gives 0, and Previous gives 11 again. After
    // Restart(3) the cycle is at 0, and Previous wraps to 2.
    TTipCycle cycle(12, kInOrder, 11, 1);
    cycle.Next();
    EXPECT_EQ(cycle.Current(), 0);
    cycle.Previous();
    EXPECT_EQ(cycle.Current(), 11);
    cycle.Restart(3);
    EXPECT_EQ(cycle.Current(), 0);
    cycle.Previous();
    EXPECT_EQ(cycle.Current(), 2);
    TTipCycle none(0, kInOrder, 0, 1);
    none.Next();
    none.Previous();
    EXPECT_EQ(none.Current(), -1);
}

TEST(TipCycle, RandomOrderRepeatsWithTheSameSeed) {
    auto walk = [](TTipsOptions options, quint32 seed) {
        TTipCycle cycle(12, options, 5, seed);
        QList<int> seen{cycle.Current()};
        for (int i = 0; i < 20; ++i) {
            cycle.Next();
            seen << cycle.Current();
        }
        return seen;
    };
    const TTipsOptions random = TTipsOption::ofRandomFirstTip | TTipsOption::ofRandomEachTip;
    // A walk is the first tip plus 20 steps. The same seed repeats it exactly, another seed
    // changes it, and every index stays in 0..11.
    EXPECT_EQ(walk(random, 42), walk(random, 42));
    EXPECT_NE(walk(random, 42), walk(random, 43));
    for (int index : walk(random, 7)) EXPECT_TRUE(index >= 0 && index < 12);
    // A random first tip, then in order.
    const QList<int> firstOnly = walk(TTipsOption::ofRandomFirstTip, 42);
    // With only a random first tip, the steps after it go in order: a first tip of 11 is followed
    // by 0.
    EXPECT_EQ(firstOnly.at(1), (firstOnly.at(0) + 1) % 12);
}

// Moved rows are appended to `to` in their list order, not in the order given, so rows {2, 0}
// append a then c. The returned row is the lowest moved row, clamped to the last row left: rows
// {1, 2} of three leave one row, so 1 becomes 0. When no row is left or none is chosen, the result
// is -1.
TEST(TipLists, MovesAppendAndSelectTheFormerRowClampedToTheEnd) {
    struct {
        const char* what;
        QStringList from;
        QList<int> rows;
        QStringList fromAfter;
        QStringList toAfter;
        int selected;
    } const cases[] = {
        {"one in the middle", {"a", "b", "c"}, {1}, {"a", "c"}, {"x", "b"}, 1},
        {"two, in list order", {"a", "b", "c", "d"}, {2, 0}, {"b", "d"}, {"x", "a", "c"}, 0},
        {"the last ones: clamped", {"a", "b", "c"}, {1, 2}, {"a"}, {"x", "b", "c"}, 0},
        {"the only one: none left", {"a"}, {0}, {}, {"x", "a"}, -1},
        {"nothing chosen", {"a"}, {}, {"a"}, {"x"}, -1},
    };
    for (const auto& c : cases) {
        QStringList from = c.from, to{"x"};
        EXPECT_EQ(MoveTips(from, to, c.rows), c.selected) << c.what;
        EXPECT_EQ(from, c.fromAfter) << c.what;
        EXPECT_EQ(to, c.toAfter) << c.what;
    }
    // Moving everything keeps the order and leaves nothing to select, so -1 comes back.
    QStringList from{"a", "b"}, to{"x"};
    EXPECT_EQ(MoveAllTips(from, to), -1);
    EXPECT_TRUE(from.isEmpty());
    EXPECT_EQ(to, (QStringList{"x", "a", "b"}));
}

TEST(TipLists, TipsAreOneLine) {
    // Each of \n, \r\n and \r becomes one space; \r\n counts as a single break, not two.
    EXPECT_EQ(OneLineTip("first\nsecond\r\nthird\rfourth"),
              QStringLiteral("first second third fourth"));
    EXPECT_EQ(QuenrixTips().size(), 12);
    for (const QString& tip : QuenrixTips()) EXPECT_EQ(OneLineTip(tip), tip);
}

}  // namespace
