#pragma once

#include <string>

// Questions to the terminal's description (terminfo) and the locale, for the
// curses backend.
namespace wyrm {

// True when the locale's character set is UTF-8.
[[nodiscard]] bool localeIsUtf8();

// Refuses, in one line (TerminalUnavailable), to run where the game cannot be
// shown: standard input or output not a terminal, or TERM unknown or unable
// to place the cursor (TerminalTypeUnusable, for these last). Runs before
// curses, so nothing has been written to the terminal yet.
void checkTerminal();

// True when a terminfo string is there.
[[nodiscard]] bool isCapability(const char* value);
// A terminfo string without its padding marks, or nothing where the
// terminal lacks it.
[[nodiscard]] std::string capability(const char* name);
// A terminfo string that takes one number (a colour), or nothing.
[[nodiscard]] std::string capability(const char* name, int number);

}  // namespace wyrm
