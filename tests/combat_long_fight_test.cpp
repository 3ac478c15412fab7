// A fight of thousands of turns runs in one loop: the stack stays as deep
// as in the first turn.
#include <gtest/gtest.h>

#include "combat/combat.hpp"
#include "support/depth_probe.hpp"
#include "support/fixture.hpp"

namespace wyrm {
namespace {

using testing::DepthProbeTerminal;

TEST(CombatLongFightTest, ThousandsOfTurnsDoNotGrowTheStack) {
    DepthProbeTerminal terminal;
    Console console{terminal};
    testing::ScriptedDice dice;
    Game game{.console = console, .dice = dice};
    game.player.name = "Vela";
    game.player.className = "Fighter";
    game.player.hitPoints = 30;
    game.player.maxHitPoints = 30;
    game.player.weaponDamage = 1;
    game.monster.name = "Black Ooze";
    game.monster.damage = 8;
    game.monster.hitPoints = 1e6F;
    game.monster.tier = 5;

    constexpr int kRounds = 3000;
    for (int round = 0; round < kRounds; ++round) {
        terminal.pushKeys({"a", key::kEnter});  // a miss, the Ooze misses
        dice.push({1, 2});
        terminal.pushKeys({"a", key::kEnter});  // a hit, the strike returned, dodged
        dice.push({6, 2, 3});
        terminal.pushKeys({"f", key::kEnter});  // caught, the Ooze misses
        dice.push({1, 2});
        terminal.pushKeys({"i", " "});  // no turn passes
    }
    terminal.pushKeys({"f", key::kEnter});
    dice.push({2});

    runCombat(game);

    EXPECT_EQ(terminal.keysLeft(), 0U);
    EXPECT_EQ(dice.valuesLeft(), 0U);
    EXPECT_EQ(game.monster.hitPoints, 1e6F - kRounds);
    EXPECT_EQ(game.player.hitPoints, 30);
    // A fight that nested a call per turn would sink by kilobytes every few
    // turns; one loop only differs between waiting at the prompt and at a
    // pause.
    EXPECT_LT(terminal.spread(), 16U * 1024U) << terminal.spread() << " bytes";
}

}  // namespace
}  // namespace wyrm
