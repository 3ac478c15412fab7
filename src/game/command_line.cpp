#include "game/command_line.hpp"

#include <csignal>
#include <cstdio>
#include <vector>

#include "version.hpp"

namespace wyrm {

std::string usageText() {
    return "Usage: wyrmdelve [-h | --help | --version]\n"
           "\n"
           "Wyrmdelve, a single-player text role-playing game for an 80x25 colour terminal.\n"
           "Without an option the game starts; press Q at any place or in a fight to quit.\n"
           "\n"
           "  -h, --help     print this help and exit\n"
           "      --version  print the version and exit\n"
           "\n"
           "See wyrmdelve(6) for the keys and the goal of the game.\n";
}

namespace {

bool isOption(std::string_view argument) {
    return argument == "--help" || argument == "-h" || argument == "--version";
}

// An argument as it may be shown on the player's terminal: every byte
// outside printable ASCII written as \xHH, so that an escape sequence in a
// bad argument is named instead of acted on by the terminal.
std::string shownSafely(std::string_view argument) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0x0F];
        }
    }
    return shown;
}

}  // namespace

CommandLineOutcome readCommandLine(std::span<const std::string_view> arguments) {
    if (arguments.empty()) {
        return {};
    }
    if (arguments.size() == 1) {
        const std::string_view only = arguments.front();
        if (only == "--help" || only == "-h") {
            return {.action = CommandLineAction::PrintAndExit, .text = usageText()};
        }
        if (only == "--version") {
            return {.action = CommandLineAction::PrintAndExit,
                    .text = "wyrmdelve " + std::string(kVersion) + "\n"};
        }
    }
    // Name the argument at fault: the first one, unless it is an option that
    // only went wrong by having company.
    const bool extra = isOption(arguments.front());
    const std::string_view culprit = extra ? arguments[1] : arguments.front();
    const std::string complaint =
        extra ? "wyrmdelve: unexpected extra argument '" : "wyrmdelve: unrecognised argument '";
    return {.action = CommandLineAction::PrintAndExit,
            .text = complaint + shownSafely(culprit) + "'\n" + usageText(),
            .stream = OutputStream::Error,
            .status = 2};
}

std::optional<int> answerCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    const CommandLineOutcome outcome = readCommandLine(arguments);
    switch (outcome.action) {
        case CommandLineAction::Play:
            return std::nullopt;
        case CommandLineAction::PrintAndExit:
            break;
    }
    std::FILE* const out = [&] {
        switch (outcome.stream) {
            case OutputStream::Standard:
                return stdout;
            case OutputStream::Error:
                return stderr;
        }
        return stderr;
    }();
    // A reader that has already gone (`wyrmdelve --help | head -0`) makes the
    // write fail rather than end the program by SIGPIPE.
    const auto previousPipeAction = std::signal(SIGPIPE, SIG_IGN);
    const bool written = std::fputs(outcome.text.c_str(), out) >= 0 && std::fflush(out) == 0;
    std::signal(SIGPIPE, previousPipeAction);
    // Help or version that never reached the reader is a failure; a refused
    // argument stays a refused argument.
    return written || outcome.status != 0 ? outcome.status : 1;
}

}  // namespace wyrm
