#pragma once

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

struct CommandLineOutcome {
    CommandLineAction action = CommandLineAction::Play;
    std::string text;  // what to print when the game does not start
    OutputStream stream = OutputStream::Standard;
    int status = 0;
};

// The usage text, ending with a newline.
[[nodiscard]] std::string usageText();

// Decides from the arguments after the program name. No argument plays;
// exactly one of --help, -h or --version prints on standard output with
// status 0; anything else prints a complaint and the usage on standard error
// with status 2.
[[nodiscard]] CommandLineOutcome readCommandLine(std::span<const std::string_view> arguments);

// The program entry's side: reads argv, prints the text if there is one and
// gives the exit status; nothing when the game is to start. A text that
// cannot be written (standard output closed or full) ends with status 1.
[[nodiscard]] std::optional<int> answerCommandLine(int argc, const char* const* argv);

}  // namespace wyrm
