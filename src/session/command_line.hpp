#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wyrm {

// What the program does with its arguments, decided before the terminal is
// touched: either the game starts, or a text is printed and the program ends
// with a status of its own.
enum class CommandLineAction { Play, PrintAndExit };

enum class OutputStream { Standard, Error };

// How the game is to be played: the options that start it.
struct PlayOptions {
    std::optional<std::uint64_t> seed{};      // --seed N: the dice follow N
    std::optional<std::string> recordTo{};    // --record FILE
    bool force = false;                       // --force: an existing FILE is replaced
    std::optional<std::string> replayFrom{};  // --replay FILE
    bool verify = false;                      // --verify: replay headless and check it
    bool follow = false;                      // --follow: watch a game as it is recorded
    std::optional<std::string> resumeFrom{};  // --resume FILE: go on with a game put down
    bool plain = false;                       // --plain: the game told as lines of plain text
    bool plainBrief = false;                  // --plain-brief: places told before, briefly
    bool plainKeysFirst = false;              // --plain-keys-first: a screen's keys first
    std::optional<int> plainWidth{};          // --plain-width N: lines of at most N characters
    std::optional<std::string> lobbyDir{};    // --lobby DIR: a server's menu for a player
    std::optional<std::string> player{};      // --player NAME: who, from the server's configuration
    bool keep = false;                        // --keep: the game kept in the player's state folder
    bool keepNew = false;                     // --new: with --keep, a new game all the same
    bool listGames = false;                   // --games: the kept games, as plain text
    bool hall = false;                        // --hall [DIR]: the hall of heroes, as plain text
    bool reindex = false;                     // --reindex [DIR]: the index made again
    std::optional<std::string> hallOf{};  // DIR of --hall or --reindex: a lobby's, not one's own
    // The program as it was started (its argv[0]), as the line that tells how
    // to go on with a game names it: the player may have started it by a path.
    std::string program = "wyrmdelve";
    std::optional<unsigned> sessions{};  // --sessions N: a player's lobbies open at once
};

struct CommandLineOutcome {
    CommandLineAction action = CommandLineAction::Play;
    std::string text;  // what to print when the game does not start
    OutputStream stream = OutputStream::Standard;
    int status = 0;
    PlayOptions play{};  // when the game starts
};

// A text as it may be shown on the player's terminal: every byte outside
// printable ASCII written as \xHH, so that an escape sequence in a bad
// argument (or a file name) is named instead of acted on by the terminal.
[[nodiscard]] std::string shownSafely(std::string_view text);

// The same, with each byte of `backslashed` also written after a backslash
// (a shell's $'...' word needs its quote and backslash so).
[[nodiscard]] std::string escapedText(std::string_view text, std::string_view backslashed);

// Writes the text to the stream and flushes it; false when it did not get
// through. A reader that has already gone (`wyrmdelve --help | head -0`)
// makes the write fail rather than end the program by SIGPIPE.
bool writeText(std::FILE* stream, std::string_view text);

// The usage text, ending with a newline.
[[nodiscard]] std::string usageText();

// Decides from the arguments after the program name. No argument, or the
// options of a game (--seed, --record, --force, --replay, --verify, --resume,
// --plain, --keep, --new), plays; --games and --hall [DIR] print a list;
// exactly one of --help, -h or --version prints on standard output with
// status 0. A bad value or combination of the game's options prints one
// line on standard error with status 2; anything else prints a complaint and
// the usage there, with status 2.
[[nodiscard]] CommandLineOutcome readCommandLine(std::span<const std::string_view> arguments);

// The program entry's side: reads argv, prints the text if there is one and
// gives the exit status; nothing when the game is to start, with its options
// in `play`. A text that cannot be written (standard output closed or full)
// ends with status 1.
[[nodiscard]] std::optional<int> answerCommandLine(int argc, const char* const* argv,
                                                   PlayOptions& play);

}  // namespace wyrm
