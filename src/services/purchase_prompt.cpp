/*
 * Prints the purchase question and leaves reading the answer to the caller, as chooseService does.
 */
#include "services/purchase_prompt.hpp"

namespace wyrm {

void purchasePrompt(Console& console) {
    // Not set back before returning, so callers choose their own colour for later text.
    console.setColor(6);
    console.printLine();
    console.printLine(Role::Prompt, " Please enter the number of the item you wish to purschase.");
    console.describeKeys("an item's number to buy it, 0 for none");
    console.printLine(Role::Keys, " Press 0 to for none.");
}

}  // namespace wyrm
