#include "game/command_line.hpp"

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
            .text = complaint + std::string(culprit) + "'\n" + usageText(),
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
    const bool written = std::fputs(outcome.text.c_str(), out) >= 0 && std::fflush(out) == 0;
    // Help or version that never reached the reader is a failure; a refused
    // argument stays a refused argument.
    return written || outcome.status != 0 ? outcome.status : 1;
}

}  // namespace wyrm
