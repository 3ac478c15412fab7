#include "game/title.hpp"

namespace wyrm {

// The gatehouse picture is still to be drawn; start-up goes straight on.
void showTitleScreen(Game& /*game*/) {}

}  // namespace wyrm
