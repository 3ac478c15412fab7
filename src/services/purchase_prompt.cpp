/*
 * Prints the purchase question; callers then wait for the key themselves.
 */
#include "services/purchase_prompt.hpp"

namespace wyrm {

void purchasePrompt(Console& console) {
    // Stays set on return: armorShopMenu prints its thanks in it.
    console.setColor(6);
    console.printLine();
    console.printLine(" Please enter the number of the item you wish to purschase.");
    console.printLine(" Press 0 to for none.");
}

}  // namespace wyrm
