/*
 * Turns the program's arguments into either the options of a game or a text to print with an exit
 * status. answerCommandLine gathers argv and hands it to readCommandLine, which answers help and
 * version itself and leaves the rest to readPlayOptions. That gives back filled options or a
 * complaint, and a complaint becomes a refusal with status 2. Deciding and printing are kept
 * apart: nothing is written until answerCommandLine passes the finished text to writeText.
 */
#include "session/command_line.hpp"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <variant>
#include <vector>

#include "session/player_sessions.hpp"
#include "store/player_name.hpp"
#include "version.hpp"

namespace wyrm {

// The limits in this text are written out by hand, while readPlayOptions tests against its own
// constants. A changed limit, such as the width's 20 to 200, has to be changed in both places.
std::string usageText() {
    return "Usage: wyrmdelve [-h | --help | --version]\n"
           "       wyrmdelve [--plain] [--seed N] [--record FILE [--force]]\n"
           "       wyrmdelve [--plain] --replay FILE [--verify | --follow]\n"
           "       wyrmdelve [--plain] --resume FILE\n"
           "       wyrmdelve [--plain] --keep [--new [--seed N]]\n"
           "       wyrmdelve --games | --hall [DIR] | --reindex [DIR]\n"
           "       wyrmdelve [--plain] --lobby DIR --player NAME [--sessions N]\n"
           "\n"
           "Wyrmdelve, a single-player text role-playing game for an 80x25 colour terminal.\n"
           "Without an option the game starts and keeps nothing; Q quits in the town, the\n"
           "dungeon or a fight. With --keep it is kept, and --keep again goes on with it.\n"
           "\n"
           "  -h, --help         print this help and exit\n"
           "      --version      print the version and exit\n"
           "      --seed N       roll the dice from N (0 to 18446744073709551615): the same\n"
           "                     seed and the same keys give the same game\n"
           "      --record FILE  write every key of the game to FILE, to share or replay\n"
           "      --force        let --record replace an existing FILE\n"
           "      --replay FILE  play a recorded game back at its pace: space pauses,\n"
           "                     + and - change the speed, Q stops\n"
           "      --verify       with --replay: no terminal, full speed; exit 0 when the\n"
           "                     game plays out as recorded, 1 (and why) when not\n"
           "      --follow       with --replay: watch a game as it is played, caught up at\n"
           "                     full speed, then each key as it is pressed\n"
           "      --resume FILE  go on with the game recorded in FILE where it was left\n"
           "                     (by Q, Ctrl-C or a lost terminal), still recording to it\n"
           "      --keep         keep the game in ~/.local/state/wyrmdelve (or\n"
           "                     $XDG_STATE_HOME/wyrmdelve): go on with the newest one not\n"
           "                     finished, or start one; a game left is kept as it stood\n"
           "      --new          with --keep: start a new kept game all the same\n"
           "      --games        list the kept games, each to go on with by --resume FILE\n"
           "      --hall [DIR]   the hall of heroes: the best games over, each checked by\n"
           "                     replaying it; of the lobby DIR, or of the kept games\n"
           "      --reindex [DIR] make the index of the games again from their recordings\n"
           "      --plain        tell the game as lines of plain text, for screen readers,\n"
           "                     braille lines, serial consoles, pipes and scripts: from a\n"
           "                     pipe each character is a key; Ctrl-L tells it all again,\n"
           "                     Ctrl-R the last lines, Ctrl-P earlier ones, Ctrl-W where\n"
           "                     you are\n"
           "      --plain-brief  in plain text, a place told before is told by its title,\n"
           "                     ways on and keys (L or Ctrl-L tells it whole)\n"
           "      --plain-keys-first  in plain text, a screen's keys before its prose\n"
           "      --plain-width N  in plain text, lines broken between words to at most N\n"
           "                     characters (20 to 200; 40 for a braille line)\n"
           "      --lobby DIR    the menu a server runs for a player logged in over SSH:\n"
           "                     new game, continue, watch others, replay; the games are\n"
           "                     kept under DIR/players/NAME\n"
           "      --player NAME  with --lobby: the player, as the server names them\n"
           "                     (letters, digits, - and _, at most 32, the first a\n"
           "                     letter or a digit)\n"
           "      --sessions N   with --lobby: how many lobbies the player may have open\n"
           "                     at once (1 to 99; 3 if not given)\n"
           "\n"
           "See wyrmdelve(6) for the keys and the goal of the game.\n";
}

namespace {

// The options that print and exit. readCommandLine uses this for the first argument,
// readPlayOptions for one that turns up behind other options.
bool isOption(std::string_view argument) {
    return argument == "--help" || argument == "-h" || argument == "--version";
}

// Adds the program's name in front and the newline behind, so a complaint is passed in without
// either.
CommandLineOutcome refusal(const std::string& complaint) {
    return {.action = CommandLineAction::PrintAndExit,
            .text = "wyrmdelve: " + complaint + "\n",
            .stream = OutputStream::Error,
            .status = 2};
}

// Reads a plain decimal number, for --sessions and --plain-width as well as for --seed. Signs,
// spaces and an empty text give nothing; leading zeros are accepted, so "007" is 7. Callers test
// their own narrower range.
std::optional<std::uint64_t> seedOf(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone can still be too many: 18446744073709551615 fits 64 bits, while
    // 18446744073709551616 comes back as an out-of-range error and gives nothing.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// What is wrong with the options of a game. An argument that is no option
// at all is answered with the usage too.
struct Complaint {
    // Without the program's name or a final newline, which refusal adds.
    std::string text;
    bool withUsage = false;
};

// Reads the options of a game; a complaint when they make no sense.
std::variant<PlayOptions, Complaint> readPlayOptions(std::span<const std::string_view> arguments) {
    // Works in two stages. The loop reads the arguments from left to right and stops at the first
    // one that is faulty by itself; the checks after it look at combinations, so the order in
    // which the player gave the options does not matter to them.
    PlayOptions play;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Without a '=' this is npos, and substr then makes `name` the whole argument. The plain
        // flags below are compared with `argument` instead of `name`, so "--keep=yes" is not taken
        // for --keep but ends as unrecognised.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const bool takesValue = name == "--seed" || name == "--record" || name == "--replay" ||
                                name == "--resume" || name == "--lobby" || name == "--player" ||
                                name == "--sessions" || name == "--plain-width";
        std::optional<std::string_view> value;
        // Both "--seed=5" and "--seed 5" are read. Only the first '=' splits, so "--record=a=b"
        // names the file "a=b". In the second form `++i` uses up the next argument, even one that
        // begins with a dash, and the loop does not see it again.
        if (takesValue && equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (takesValue && i + 1 < arguments.size()) {
            value = arguments[++i];
        }
        // An empty file name names no file: the value is missing.
        if (takesValue && (!value || (value->empty() && name != "--seed"))) {
            // Past this point an option that takes a value has one, which is why the branches
            // below dereference `value` without asking.
            return Complaint{std::string(name) + " needs a value"};
        }
        // Has to be called before the option is stored, because it is given whether an earlier
        // argument already set it. Called afterwards, it would complain about the first use.
        const auto twice = [&](bool given) -> std::optional<std::string> {
            if (given) {
                return std::string(name) + " is given twice";
            }
            return std::nullopt;
        };
        std::optional<std::string> fault;
        if (name == "--seed") {
            fault = twice(play.seed.has_value());
            // An empty seed was let through above so that it fails here and gets the message with
            // the range. A repeated option is reported before a bad value: "--seed 1 --seed x" is
            // told that --seed is given twice.
            play.seed = seedOf(*value);
            if (!fault && !play.seed) {
                fault = "the seed must be a whole number from 0 to 18446744073709551615, not '" +
                        shownSafely(*value) + "'";
            }
        } else if (name == "--record") {
            fault = twice(play.recordTo.has_value());
            play.recordTo = std::string(*value);
        } else if (name == "--replay") {
            fault = twice(play.replayFrom.has_value());
            play.replayFrom = std::string(*value);
        } else if (name == "--resume") {
            fault = twice(play.resumeFrom.has_value());
            play.resumeFrom = std::string(*value);
        } else if (name == "--lobby") {
            fault = twice(play.lobbyDir.has_value());
            play.lobbyDir = std::string(*value);
        } else if (name == "--player") {
            fault = twice(play.player.has_value());
            play.player = std::string(*value);
        } else if (name == "--sessions") {
            fault = twice(play.sessions.has_value());
            const auto most = seedOf(*value);
            if (!fault && (!most || *most < 1 || *most > kMostSessionsAtOnce)) {
                fault = "--sessions must be a whole number from 1 to " +
                        std::to_string(kMostSessionsAtOnce) + ", not '" + shownSafely(*value) + "'";
            }
            // A missing or out-of-range number is stored too, but `fault` is then set and the
            // function returns before anyone sees it. For an accepted number the cast loses
            // nothing, as it lies between 1 and kMostSessionsAtOnce.
            play.sessions = static_cast<unsigned>(most.value_or(0));
        } else if (name == "--plain-width") {
            fault = twice(play.plainWidth.has_value());
            constexpr std::uint64_t kNarrowest = 20;
            constexpr std::uint64_t kWidest = 200;
            const auto width = seedOf(*value);
            // Both ends are included: 20 and 200 pass, 19 and 201 are refused. The message repeats
            // the two limits as text and must follow the constants.
            if (!fault && (!width || *width < kNarrowest || *width > kWidest)) {
                fault = "the width must be a whole number from 20 to 200, not '" +
                        shownSafely(*value) + "'";
            }
            play.plainWidth = static_cast<int>(width.value_or(0));
        } else if (argument == "--plain-brief") {
            fault = twice(play.plainBrief);
            play.plainBrief = true;
        } else if (argument == "--plain-keys-first") {
            fault = twice(play.plainKeysFirst);
            play.plainKeysFirst = true;
        } else if (argument == "--force") {
            fault = twice(play.force);
            play.force = true;
        } else if (argument == "--verify") {
            fault = twice(play.verify);
            play.verify = true;
        } else if (argument == "--follow") {
            fault = twice(play.follow);
            play.follow = true;
        } else if (argument == "--keep") {
            fault = twice(play.keep);
            play.keep = true;
        } else if (argument == "--new") {
            fault = twice(play.keepNew);
            play.keepNew = true;
        } else if (argument == "--games") {
            fault = twice(play.listGames);
            play.listGames = true;
        } else if (name == "--hall" || name == "--reindex") {
            // The reference lets the two options share one branch. They also share hallOf, so with
            // both given a later folder would replace the first; the check on `lists` below
            // refuses that pair.
            bool& given = name == "--hall" ? play.hall : play.reindex;
            fault = twice(given);
            given = true;
            // The folder is optional: the next argument, unless it is an option.
            if (equals != std::string_view::npos) {
                // This form can also name a folder that begins with a dash, which the other form
                // would leave to be read as an option.
                play.hallOf = std::string(argument.substr(equals + 1));
            } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("-")) {
                play.hallOf = std::string(arguments[++i]);
            }
            // An empty folder is refused rather than treated as none: "--hall=" is a fault, while
            // "--hall" alone leaves hallOf unset.
            if (!fault && play.hallOf && play.hallOf->empty()) {
                fault = std::string(name) + " needs a folder after its =";
            }
        } else if (argument == "--plain") {
            fault = twice(play.plain);
            play.plain = true;
        } else if (isOption(argument)) {
            // Reached by, for example, "--plain --help". With --help in front, readCommandLine
            // answers before this function is called.
            fault = "unexpected extra argument '" + shownSafely(argument) + "'";
        } else {
            return Complaint{"unrecognised argument '" + shownSafely(argument) + "'", true};
        }
        // One exit for the branches above, so the leftmost faulty argument is the one reported.
        if (fault) {
            return Complaint{*fault};
        }
    }
    if (play.lobbyDir || play.player) {
        if (!play.lobbyDir || !play.player) {
            return Complaint{"--lobby and --player go together"};
        }
        // --keep, --new and the listing options are not named here, yet they are refused with a
        // lobby further down: lobbyDir counts in fileOption, and --new without --keep is an error
        // of its own.
        if (play.seed || play.recordTo || play.force || play.replayFrom || play.verify ||
            play.follow || play.resumeFrom) {
            return Complaint{"--lobby takes no option but --player, --sessions and --plain"};
        }
        // Both options are known to be set by now, so `player` can be dereferenced.
        if (!acceptablePlayerName(*play.player)) {
            return Complaint{
                "the player's name must be 1 to 32 letters, digits, - and _, the "
                "first a letter or a digit, not '" +
                shownSafely(*play.player) + "'"};
        }
    }
    // The seed is left out of this group because --keep accepts one together with --new, but
    // accepts nothing from the group.
    const bool fileOption = play.recordTo || play.force || play.replayFrom || play.verify ||
                            play.follow || play.resumeFrom || play.lobbyDir;
    const bool anyGameOption = fileOption || play.seed;
    if (play.listGames || play.hall || play.reindex) {
        // Counts how many of the three listings were asked for; "--games --hall" gives 2 and is
        // refused.
        const int lists = (play.listGames ? 1 : 0) + (play.hall ? 1 : 0) + (play.reindex ? 1 : 0);
        if (anyGameOption || play.keep || play.keepNew || play.plain || lists > 1) {
            return Complaint{"--games, --hall [DIR] and --reindex [DIR] go alone"};
        }
        return play;
    }
    if (play.keepNew && !play.keep) {
        return Complaint{"--new goes with --keep"};
    }
    // A seed makes sense for a new game only: a game gone on with has its own.
    if (play.keep && (fileOption || (play.seed && !play.keepNew))) {
        return Complaint{
            "--keep records the game where it keeps it; it takes no option but --new, --plain "
            "and, with --new, --seed"};
    }
    if (play.sessions && !play.lobbyDir) {
        return Complaint{"--sessions goes with --lobby"};
    }
    if (play.force && !play.recordTo) {
        return Complaint{"--force goes with --record"};
    }
    if (play.verify && !play.replayFrom) {
        return Complaint{"--verify goes with --replay"};
    }
    if (play.follow && (!play.replayFrom || play.verify)) {
        return Complaint{"--follow goes with --replay, and not with --verify"};
    }
    // --follow is missing from this list on purpose of logic, not effect: without --replay the
    // check above has refused it, and with --replay this one does.
    if (play.resumeFrom &&
        (play.seed || play.recordTo || play.force || play.replayFrom || play.verify)) {
        return Complaint{
            "--resume goes on with the recording's own seed and file; it takes no --seed, "
            "--record, --force, --replay or --verify"};
    }
    if (play.replayFrom && (play.seed || play.recordTo)) {
        return Complaint{
            "--replay plays the recording's own seed and keys; it takes no --seed or --record"};
    }
    return play;
}

}  // namespace

// Works byte by byte, so a character of several UTF-8 bytes gives several escapes. The byte 0x1B
// becomes \x1b: its high half is 1 and its low half 11, which is 'b' in kHex.
std::string escapedText(std::string_view text, std::string_view backslashed) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string shown;
    for (const char c : text) {
        // Plain char may be signed. A byte such as 0xC3 would then be negative, and the shift
        // below would give an index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        // Tested first, and the byte goes out as it is behind its backslash, so `backslashed`
        // should list printable characters only. A backslash in the text is doubled only if it is
        // listed there.
        if (backslashed.find(c) != std::string_view::npos) {
            shown += '\\';
            shown += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            shown += "\\x";
            shown += kHex[byte >> 4U];
            shown += kHex[byte & 0x0FU];
        }
    }
    return shown;
}

std::string shownSafely(std::string_view text) {
    return escapedText(text, {});
}

bool writeText(std::FILE* stream, std::string_view text) {
    const auto previousPipeAction = std::signal(SIGPIPE, SIG_IGN);
    // The flush belongs inside the stretch where SIGPIPE is ignored: fwrite may only fill the
    // buffer, and a closed pipe would then show up at the flush. A short write skips the flush and
    // already counts as failure.
    const bool written =
        std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
    // The signal's handling belongs to the whole process, so the earlier action is put back for
    // the code that runs afterwards.
    std::signal(SIGPIPE, previousPipeAction);
    return written;
}

CommandLineOutcome readCommandLine(std::span<const std::string_view> arguments) {
    if (arguments.empty()) {
        // The defaults of CommandLineOutcome mean a game with no options set.
        return {};
    }
    const std::string_view first = arguments.front();
    if (arguments.size() == 1) {
        if (first == "--help" || first == "-h") {
            return {.action = CommandLineAction::PrintAndExit, .text = usageText()};
        }
        if (first == "--version") {
            return {.action = CommandLineAction::PrintAndExit,
                    .text = "wyrmdelve " + std::string(kVersion) + "\n"};
        }
    }
    // A lone help or version option has returned above, so there are at least two arguments here
    // and `arguments[1]` exists. An option added to isOption needs its own answer above, or this
    // would read past the end.
    if (isOption(first)) {
        // Help and version go alone: name the company.
        CommandLineOutcome outcome =
            refusal("unexpected extra argument '" + shownSafely(arguments[1]) + "'");
        outcome.text += usageText();
        return outcome;
    }
    auto play = readPlayOptions(arguments);
    if (const auto* complaint = std::get_if<Complaint>(&play)) {
        CommandLineOutcome outcome = refusal(complaint->text);
        // Only an argument that was not recognised brings the usage along; other complaints stay a
        // single line.
        if (complaint->withUsage) {
            outcome.text += usageText();
        }
        return outcome;
    }
    // The action is Play by default, so only the options need filling in. The variant holds no
    // Complaint here, and std::get cannot throw.
    CommandLineOutcome outcome;
    outcome.play = std::get<PlayOptions>(play);
    return outcome;
}

std::optional<int> answerCommandLine(int argc, const char* const* argv, PlayOptions& play) {
    std::vector<std::string_view> arguments;
    // Starts at 1 to pass over the program's name. The views point into argv and copy nothing; the
    // options keep their values as strings of their own.
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    const CommandLineOutcome outcome = readCommandLine(arguments);
    switch (outcome.action) {
        case CommandLineAction::Play:
            play = outcome.play;
            // argv may be empty or begin with an empty name, in which case the default name in
            // PlayOptions stays. This has to come after the assignment above, which would
            // overwrite it.
            if (argc > 0 && argv[0] != nullptr && argv[0][0] != '\0') {
                play.program = argv[0];
            }
            return std::nullopt;
        case CommandLineAction::PrintAndExit:
            break;
    }
    // The lambda lets `out` be const while a switch picks the stream. The return after the switch
    // serves a value outside the enumeration.
    std::FILE* const out = [&] {
        switch (outcome.stream) {
            case OutputStream::Standard:
                return stdout;
            case OutputStream::Error:
                return stderr;
        }
        return stderr;
    }();
    // A failed write matters only to a status of 0, which becomes 1; a refusal ends with 2 whether
    // or not its text got through.
    const bool written = writeText(out, outcome.text);
    // Help or version that never reached the reader is a failure; a refused
    // argument stays a refused argument.
    return written || outcome.status != 0 ? outcome.status : 1;
}

}  // namespace wyrm
