#include "services/purchase_prompt.hpp"

#include "hero/status_words.hpp"

namespace wyrm {

void purchasePrompt(Console& console) {
    console.setColor(6);
    console.printLine();
    console.printLine(Role::Prompt, " Please enter the number of the item you wish to purschase.");
    console.describeKeys("an item's number to buy it, 0 for none");
    console.printLine(Role::Keys, " Press 0 to for none.");
}

void pauseAfterTrade(Game& game) {
    game.console.describeStatus(statusWords(game.player));
    game.console.waitForEnter();
}

}  // namespace wyrm
