#pragma once

#include <string>

namespace wyrm {

// The current opponent, refilled by every encounter, and what the fight
// against it pays.
struct Monster {
    std::string name;
    float damage = 0;     // hit points the hero loses from an unsaved hit
    float hitPoints = 0;  // may fall below zero
    float tier = 0;       // 1-6: selects the rewards
    bool undead = false;
    float goldReward = 0;        // rolled at a victory
    float experienceReward = 0;  // rolled at a victory, cleared by each encounter check
};

}  // namespace wyrm
