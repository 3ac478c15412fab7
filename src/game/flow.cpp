#include "game/flow.hpp"

#include "game/farewell.hpp"
#include "game/introduction.hpp"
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

void playToTheFarewell(Game& game, const std::function<void()>& play) {
    try {
        play();
    } catch (const GameEnded&) {
        showFarewell(game.console);
        throw;
    } catch (const Interrupted&) {
        // Ctrl-C leaves as Q does, farewell and all.
        showFarewell(game.console);
        quitGame();
    }
}

void runGame(Game& game) {
    playToTheFarewell(game, [&] {
        startUp(game);
        runWorld(game, LocationId::TownSquare);
    });
    // runWorld returns only by the end of the game, which goes on from above.
    quitGame();
}

}  // namespace wyrm
