#pragma once

#include <string>

namespace wyrm {

// The spells a hero can learn in the town: the Cleric's at the Holy Altar,
// the Mage's at the Mystic Candle.
struct KnownSpells {
    bool majorWoundsHeal = false;
    bool healAll = false;
    bool turnUndead = false;
    bool magicMissile = false;
    bool lightningBolt = false;
    bool fireball = false;
};

// The one hero of a game. Numbers are single precision and hold whole numbers.
struct Player {
    std::string name;
    float strength = 0;
    float intelligence = 0;
    float wisdom = 0;
    float dexterity = 0;
    float constitution = 0;
    float charisma = 0;
    float hitPoints = 0;
    float maxHitPoints = 0;
    std::string className;  // "Fighter", "Mage", "Cleric" or "Thief"
    float magicPoints = 0;
    float gold = 0;
    float level = 0;
    float armorRating = 0;  // 0 none, 1-4 the armour bought
    std::string armorName;
    float weaponDamage = 0;
    std::string weaponName;
    float experience = 0;
    float healingPotions = 0;
    float fireballPotions = 0;
    KnownSpells knownSpells;
};

}  // namespace wyrm
