#include "platform/curses/curses_terminfo.hpp"

#include <langinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/curses/curses_terminal.hpp"

// Last: term.h defines capability names such as "lines" and "columns" as macros.
#include <curses.h>
#include <term.h>

namespace wyrm {

namespace {

// A terminfo string without its padding marks ("$<5>").
std::string withoutPadding(const char* value) {
    std::string text;
    for (const char* p = value; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        text += *p;
    }
    return text;
}

}  // namespace

// Asks the C library for the locale's character set rather than reading the
// locale's name, which may spell it "UTF-8", "utf-8", "utf8" or not at all.
bool localeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// Refuses, in one line, to run where the game cannot be shown. Runs before
// curses, so nothing has been written to the terminal yet.
void checkTerminal() {
    if (isatty(STDIN_FILENO) == 0) {
        throw TerminalUnavailable(
            "standard input is not a terminal; the game must be played on one");
    }
    if (isatty(STDOUT_FILENO) == 0) {
        throw TerminalUnavailable(
            "standard output is not a terminal; the game must be played on one");
    }
    const char* type = std::getenv("TERM");
    if (type == nullptr || *type == '\0') {
        throw TerminalTypeUnusable("TERM is not set, so the type of terminal is unknown");
    }
    int error = 0;
    // With an error pointer, setupterm reports instead of printing and exiting.
    if (setupterm(type, STDOUT_FILENO, &error) != OK) {
        throw TerminalTypeUnusable(std::string("the terminal type \"") + type + "\" is unknown");
    }
    const bool canPlaceCursor = isCapability(tigetstr("cup"));
    del_curterm(cur_term);
    if (!canPlaceCursor) {
        throw TerminalTypeUnusable(std::string("the terminal type \"") + type +
                                   "\" cannot place the cursor, which the game needs");
    }
}

bool isCapability(const char* value) {
    // terminfo marks a capability of the wrong kind with the address -1.
    return value != nullptr &&
           value != reinterpret_cast<char*>(-1);  // NOLINT(performance-no-int-to-ptr)
}

// A terminfo string, or nothing where the terminal lacks it.
std::string capability(const char* name) {
    const char* value = tigetstr(name);
    return isCapability(value) ? withoutPadding(value) : std::string();
}

// A terminfo string that takes one number (a colour), or nothing.
std::string capability(const char* name, int number) {
    const char* value = tigetstr(name);
    return isCapability(value) ? withoutPadding(tiparm(value, number)) : std::string();
}

}  // namespace wyrm
