/*
 * Holds the monster and reward tables, checks them while compiling, and copies a chosen kind into
 * the live opponent. An encounter's roll picks a row by number, and meetMonster turns that row
 * into the opponent's starting state. The tier copied along with it later leads the victory back
 * to the matching row of rewards. The tables themselves never change during a game.
 */
#include "combat/monsters.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace wyrm {

namespace {

// The dungeon's monsters in the order of the row roll. The names are shown
// exactly as written here, "Gaint" included.
constexpr std::array<MonsterKind, kMonsterKinds> kMonsterTable{{
    {.name = "Gaint Ant", .damage = 3, .hitPoints = 12, .tier = 1},
    {.name = "Gaint Bat", .damage = 2, .hitPoints = 8, .tier = 1},
    {.name = "Bandit", .damage = 5, .hitPoints = 15, .tier = 2},
    {.name = "Bear", .damage = 7, .hitPoints = 25, .tier = 2},
    {.name = "Berserker", .damage = 7, .hitPoints = 30, .tier = 3},
    {.name = "Red Dragon", .damage = 12, .hitPoints = 70, .tier = 6},
    {.name = "Elf", .damage = 5, .hitPoints = 15, .tier = 2},
    {.name = "Ghoul", .damage = 5, .hitPoints = 23, .tier = 3, .undead = true},
    {.name = "Goblin", .damage = 4, .hitPoints = 12, .tier = 2},
    {.name = "Hobgoblin", .damage = 6, .hitPoints = 18, .tier = 2},
    {.name = "Kobold", .damage = 3, .hitPoints = 10, .tier = 1},
    {.name = "Lizard Man", .damage = 5, .hitPoints = 22, .tier = 3},
    {.name = "Minotaur", .damage = 7, .hitPoints = 35, .tier = 4},
    {.name = "Ogre", .damage = 9, .hitPoints = 40, .tier = 4},
    {.name = "Orc", .damage = 5, .hitPoints = 26, .tier = 3},
    {.name = "Gaint Rat", .damage = 3, .hitPoints = 11, .tier = 1},
    {.name = "Gaint Snake", .damage = 2, .hitPoints = 10, .tier = 1},
    {.name = "Skeleton", .damage = 4, .hitPoints = 14, .tier = 1, .undead = true},
    {.name = "Gaint Spider", .damage = 3, .hitPoints = 16, .tier = 1},
    {.name = "Wight", .damage = 10, .hitPoints = 40, .tier = 4, .undead = true},
    {.name = "Yellow Mold", .damage = 5, .hitPoints = 30, .tier = 4},
    {.name = "Wolf", .damage = 4, .hitPoints = 16, .tier = 2},
    {.name = "Zombie", .damage = 7, .hitPoints = 28, .tier = 3, .undead = true},
    {.name = "Green Dragon", .damage = 10, .hitPoints = 60, .tier = 5},
    {.name = "Black Ooze", .damage = 8, .hitPoints = 55, .tier = 5},
}};

// The rewards of tiers 1-6. The purse grows with every tier; experience
// comes in three bands of two tiers each.
constexpr std::array<RewardTier, 6> kRewardTiers{{
    {.gold = {.faces = 10, .base = 1}, .experience = {.faces = 10, .base = 2}},
    {.gold = {.faces = 25, .base = 11}, .experience = {.faces = 10, .base = 2}},
    {.gold = {.faces = 75, .base = 26}, .experience = {.faces = 10, .base = 10}},
    {.gold = {.faces = 100, .base = 76}, .experience = {.faces = 10, .base = 10}},
    {.gold = {.faces = 150, .base = 101}, .experience = {.faces = 15, .base = 15}},
    {.gold = {.faces = 200, .base = 151}, .experience = {.faces = 15, .base = 15}},
}};

// Counts the kinds of one tier while compiling, for the checks below; countTier(6) is 1, the Red
// Dragon.
constexpr long countTier(int tier) {
    return std::count_if(kMonsterTable.begin(), kMonsterTable.end(),
                         [tier](const MonsterKind& kind) { return kind.tier == tier; });
}

// The table takes its size from kMonsterKinds, which is also the number of faces the encounter
// rolls, so this pins both to 25.
static_assert(kMonsterTable.size() == 25);
static_assert(std::count_if(kMonsterTable.begin(), kMonsterTable.end(),
                            [](const MonsterKind& kind) { return kind.undead; }) == 4,
              "Ghoul, Skeleton, Wight and Zombie are the undead");
// The counts add up to 25, so no kind lies outside tiers 1-6. They also set how often a tier is
// met: with an even roll, tier 1 comes 7 times in 25 and tier 6 once.
static_assert(countTier(1) == 7 && countTier(2) == 6 && countTier(3) == 5 && countTier(4) == 4 &&
                  countTier(5) == 2 && countTier(6) == 1,
              "the reward tiers hold 7, 6, 5, 4, 2 and 1 kinds");
// A row missing from the table would still compile, filled with an empty name and zeros; this
// check catches it.
static_assert(std::all_of(kMonsterTable.begin(), kMonsterTable.end(),
                          [](const MonsterKind& kind) {
                              return !kind.name.empty() && kind.damage > 0 && kind.hitPoints > 0;
                          }),
              "every kind has a name, a blow and hit points");
// rewardTier quietly pays an unknown tier as tier 1, so a mistyped tier has to stop the build
// here.
static_assert(std::all_of(kMonsterTable.begin(), kMonsterTable.end(),
                          [](const MonsterKind& kind) {
                              return kind.tier >= 1 &&
                                     kind.tier <= static_cast<int>(kRewardTiers.size());
                          }),
              "every kind's tier has its rewards");

}  // namespace

// Numbers start at 1 and the table at 0: 1 gives the Gaint Ant and 25 the Black Ooze. A number of
// 0 wraps to a huge index, and like 26 it makes at() throw std::out_of_range.
const MonsterKind& monsterKind(int number) {
    return kMonsterTable.at(static_cast<std::size_t>(number - 1));
}

// The opponent gets its own copies, so wounds lower its hit points and leave the table as it was
// for the next monster of that kind.
void meetMonster(Monster& monster, const MonsterKind& kind) {
    monster.name = std::string(kind.name);
    monster.damage = static_cast<float>(kind.damage);
    monster.hitPoints = static_cast<float>(kind.hitPoints);
    monster.tier = static_cast<float>(kind.tier);
    monster.undead = kind.undead;
}

// The cast drops any fraction before the range test. Tier 6 reads index 5, while 0 or 7 falls back
// to index 0; the test must come first because operator[] does not check its index.
const RewardTier& rewardTier(float tier) {
    const int number = static_cast<int>(tier);
    const bool known = number >= 1 && number <= static_cast<int>(kRewardTiers.size());
    return kRewardTiers[known ? static_cast<std::size_t>(number - 1) : 0];
}

}  // namespace wyrm
