#include "game/flow.hpp"

#include "game/title.hpp"
#include "hero/creation.hpp"
#include "hero/info_screens.hpp"
#include "world/engine.hpp"

namespace wyrm {

void startUp(Game& game) {
    Console& console = game.console;
    console.initScreen();
    console.clearScreen();
    showTitleScreen(game);
    createCharacter(game);
    showInventory(game);
    showIntroduction(game);
    console.clearScreen();
}

void runGame(Game& game) {
    startUp(game);
    runWorld(game, LocationId::TownSquare);
}

}  // namespace wyrm
