#pragma once

#include "platform/web/web_terminal.hpp"

namespace wyrm {

// The web page's games, one after another for as long as the page is open:
// each new game is recorded into the browser's storage as it is played, the
// kept games can be continued after a reload (as --resume does on a
// terminal) in one tab at a time, and a recording opened from the disk is
// watched as --replay shows it.
[[noreturn]] void playPageGames(WebTerminal& terminal);

}  // namespace wyrm
