#include "hero/info_screens.hpp"

namespace wyrm {

// The information screens are still to be drawn; callers go straight on.
void showInventory(Game& /*game*/) {}
void showHelp(Game& /*game*/) {}

}  // namespace wyrm
