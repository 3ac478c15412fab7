// The dice: ranges, and rolls within one clock tick.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "console/dice.hpp"

namespace wyrm {
namespace {

// The dice are run on clocks supplied by the tests, which makes the effect of time on a roll
// repeatable. rollDie re-seeds before it draws, while drawDie continues the sequence begun by
// reseedDice.
TEST(Dice, RollsStayInTheirRange) {
    double now = 1000.0;
    Dice dice([&] { return now += 0.01; });
    struct Case {
        int n;
        int base;
    };
    // The highest value is base + n - 1: {35, 10} gives 10 to 44, and {1, 5} can give only 5.
    for (const Case c : {Case{6, 1}, Case{400, 100}, Case{25, 1}, Case{35, 10}, Case{1, 5}}) {
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int value = dice.rollDie(c.n, c.base);
            ASSERT_GE(value, c.base);
            ASSERT_LE(value, c.base + c.n - 1);
            seen.insert(value);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.n) << "every face turns up";
    }
}

TEST(Dice, RollsWithinOneClockTickAreUnrelated) {
    // A frozen clock: every re-seed sees the same tick.
    Dice dice([] { return 43200.0; });
    // Groups the second roll by the first. About 500 of the 3000 rounds show a 1, plenty for all
    // 25 values to follow it.
    std::map<int, std::set<int>> monstersAfterEncounterDie;
    std::set<int> encounterFaces;
    for (int i = 0; i < 3000; ++i) {
        const int encounter = dice.rollDie(6, 1);
        encounterFaces.insert(encounter);
        monstersAfterEncounterDie[encounter].insert(dice.rollDie(25, 1));
    }
    EXPECT_EQ(encounterFaces.size(), 6U) << "re-seeding in one tick does not repeat the roll";
    EXPECT_EQ(monstersAfterEncounterDie[1].size(), 25U)
        << "a die showing 1 does not restrict the next draw";
}

TEST(Dice, DrawsAfterOneReseedFollowTheSequence) {
    Dice first([] { return 100.0; });
    Dice second([] { return 100.0; });
    first.reseedDice();
    second.reseedDice();
    // Two new dice re-seeded at the same time must agree on every draw.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(first.drawDie(18, 3), second.drawDie(18, 3));
    }
}

TEST(Dice, TheSystemClockGivesSecondsSinceMidnight) {
    const double seconds = systemSecondsSinceMidnight();
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 86401.0);
}

}  // namespace
}  // namespace wyrm
