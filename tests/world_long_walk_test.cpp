// A long walk through the engine loop itself: thousands of moves and
// redraws in the town and the dungeon leave the stack where it was.
#include <gtest/gtest.h>

#include "support/depth_probe.hpp"
#include "support/fixture.hpp"
#include "world/engine.hpp"

namespace wyrm {
namespace {

TEST(WorldLongWalkTest, ThousandsOfMovesDoNotGrowTheStack) {
    testing::DepthProbeTerminal terminal;
    Console console{terminal};
    testing::ScriptedDice dice;
    Game game{.console = console, .dice = dice};
    game.player.className = "Fighter";
    game.player.hitPoints = game.player.maxHitPoints = 20;

    constexpr int kLaps = 1000;
    for (int lap = 0; lap < kLaps; ++lap) {
        // North to the Stairwell (its notice waits for Enter), down, east and
        // back (each room entry rolls the encounter die: no fight on 4), up,
        // and south again to the Town Square, with a look around there.
        terminal.pushKeys(
            {"n", "n", "N", key::kEnter, "d", "e", "w", "u", key::kEnter, "s", "s", "s", "l"});
        dice.push({4, 5, 6});
    }
    EXPECT_THROW(runWorld(game, LocationId::TownSquare), InputClosed);

    EXPECT_EQ(terminal.keysLeft(), 0U);
    EXPECT_EQ(dice.valuesLeft(), 0U);
    EXPECT_LT(terminal.spread(), 16U * 1024U) << terminal.spread() << " bytes";
}

}  // namespace
}  // namespace wyrm
