/*
 * Runs a fight as a state machine over the shared Game. A small dispatcher maps the current step
 * to its function, and the step that function returns becomes the next one, until FightOver ends
 * the loop. The turn step draws the screen and turns a key into a step; the pause step leads back
 * to it. A round may go Turn, Attack, Hit, MonsterWounded, MonsterSwing, ResumeCombat and Turn
 * again.
 */
#include "combat/combat_screen.hpp"
#include "combat/magic.hpp"
#include "combat/steps.hpp"
#include "console/command_key.hpp"
#include "hero/info_screens.hpp"
#include "hero/standing_pause.hpp"

namespace wyrm {

namespace {

CombatStep takeStep(Game& game, CombatStep step) {
    switch (step) {
        case CombatStep::Turn:
            return combatTurn(game);
        case CombatStep::Attack:
            return attack(game);
        case CombatStep::Miss:
            return miss(game);
        case CombatStep::Hit:
            return hit(game);
        case CombatStep::Flee:
            return flee(game);
        case CombatStep::MonsterWounded:
            return monsterWounded(game);
        case CombatStep::MonsterSwing:
            return monsterSwing(game);
        case CombatStep::MonsterCounterAttack:
            return monsterCounterAttack(game);
        case CombatStep::HeroDeath:
            heroDeath(game);  // never returns: the game ends there
        case CombatStep::CombatVictory:
            return combatVictory(game);
        case CombatStep::ResumeCombat:
            return resumeCombat(game);
        // The loop stops before dispatching this step; the case keeps the switch complete.
        case CombatStep::FightOver:
            return CombatStep::FightOver;
    }
    return CombatStep::FightOver;  // not reached: every step is handled above
}

}  // namespace

void runCombat(Game& game) {
    for (CombatStep step = CombatStep::Turn; step != CombatStep::FightOver;) {
        step = takeStep(game, step);
    }
}

CombatStep combatTurn(Game& game) {
    drawCombatScreen(game);
    for (;;) {
        // Lower case is folded, so "a" attacks like "A"; a cursor key gives 0 and lands in
        // default, which polls again without a redraw.
        switch (commandKey(game.console.pollKey())) {
            case 'A':
                return CombatStep::Attack;
            case 'F':
                return CombatStep::Flee;
            case 'U':
                return useItem(game);
            case 'C':
                return castSpell(game);
            case 'I':
                // A look at the hero's stats costs no turn: the monster waits.
                showInventory(game);
                return CombatStep::Turn;
            case 'H':
                showHelp(game);
                // Going back through Turn redraws the combat screen.
                return CombatStep::Turn;
            case 'Q':
                quitGame();  // never returns
            default:
                break;  // other keys are ignored
        }
    }
}

CombatStep resumeCombat(Game& game) {
    pauseAfterChange(game);
    return CombatStep::Turn;
}

}  // namespace wyrm
