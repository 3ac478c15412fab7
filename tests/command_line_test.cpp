// What the program does with its arguments before the game starts.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/command_line.hpp"
#include "session/session_support.hpp"
#include "version.hpp"

namespace wyrm {
namespace {

// Pins how an argument list becomes a CommandLineOutcome: either Play with its PlayOptions filled
// in, or PrintAndExit with a stream, a status and a text. The tests are largely tables of cases
// walked by one loop, where the text streamed after an expectation tells which row failed. A
// refusal goes to standard error with status 2; an unrecognised or extra argument also gets the
// usage after the complaint, while a bad value or combination is the complaint alone. Two tests
// step past readCommandLine: one goes through answerCommandLine with a raw argv, the other checks
// shellWord.
CommandLineOutcome read(std::initializer_list<std::string_view> arguments) {
    // The vector dies when this helper returns, so the outcome may not point into it; the
    // characters behind the views belong to the caller.
    const std::vector<std::string_view> list(arguments);
    return readCommandLine(list);
}

// An empty list is not the same as one empty argument: this one plays, while a list holding just
// "" is refused as unrecognised further down.
TEST(CommandLine, NoArgumentStartsTheGame) {
    const CommandLineOutcome outcome = read({});
    EXPECT_EQ(outcome.action, CommandLineAction::Play);
    EXPECT_EQ(outcome.text, "");
}

TEST(CommandLine, HelpAndVersionPrintOnStandardOutput) {
    struct Case {
        std::string_view argument;
        // Owns its characters, because the version line is joined from pieces: a view of that
        // temporary string would dangle before the loop read it.
        std::string text;
    };
    const Case cases[] = {
        {"--help", usageText()},
        {"-h", usageText()},
        {"--version", "wyrmdelve " + std::string(kVersion) + "\n"},
    };
    for (const Case& c : cases) {
        const CommandLineOutcome outcome = read({c.argument});
        EXPECT_EQ(outcome.action, CommandLineAction::PrintAndExit) << c.argument;
        EXPECT_EQ(outcome.stream, OutputStream::Standard) << c.argument;
        // Asking for help or the version is a success, so the status is 0 here and 2 for the
        // refusals below.
        EXPECT_EQ(outcome.status, 0) << c.argument;
        EXPECT_EQ(outcome.text, c.text) << c.argument;
    }
}

// Arguments must match an option exactly: case counts, a value joined to --help is refused whole,
// and neither a lone dash nor a double dash has a meaning of its own.
TEST(CommandLine, AnythingElseIsRefusedWithTheUsageOnStandardError) {
    struct Case {
        std::vector<std::string_view> arguments;
        std::string complaint;
    };
    // The order decides which argument is blamed. In "--bogus --help" the first is already unknown
    // and is named; in "--help --version" the first is good and stands alone, so the second is the
    // extra one, even when it merely repeats the first as in "-h -h".
    const Case cases[] = {
        {{"--bogus"}, "wyrmdelve: unrecognised argument '--bogus'\n"},
        {{""}, "wyrmdelve: unrecognised argument ''\n"},
        {{"help"}, "wyrmdelve: unrecognised argument 'help'\n"},
        {{"--HELP"}, "wyrmdelve: unrecognised argument '--HELP'\n"},
        {{"--help=yes"}, "wyrmdelve: unrecognised argument '--help=yes'\n"},
        {{"-V"}, "wyrmdelve: unrecognised argument '-V'\n"},
        {{"-"}, "wyrmdelve: unrecognised argument '-'\n"},
        {{"--"}, "wyrmdelve: unrecognised argument '--'\n"},
        {{"--bogus", "--help"}, "wyrmdelve: unrecognised argument '--bogus'\n"},
        {{"--help", "--version"}, "wyrmdelve: unexpected extra argument '--version'\n"},
        {{"--version", "extra"}, "wyrmdelve: unexpected extra argument 'extra'\n"},
        {{"-h", "-h"}, "wyrmdelve: unexpected extra argument '-h'\n"},
    };
    for (const Case& c : cases) {
        // Calling front() on an empty vector is undefined, so a row without arguments would be
        // labelled with an empty string instead.
        const std::string shown = c.arguments.empty() ? "" : std::string(c.arguments.front());
        const CommandLineOutcome outcome = readCommandLine(c.arguments);
        EXPECT_EQ(outcome.action, CommandLineAction::PrintAndExit) << shown;
        EXPECT_EQ(outcome.stream, OutputStream::Error) << shown;
        EXPECT_EQ(outcome.status, 2) << shown;
        EXPECT_EQ(outcome.text, c.complaint + usageText()) << shown;
    }
}

// Options may come in any order, and a value may follow as the next argument or after an equals
// sign. An option that needs a value takes the next argument whatever it looks like: in "--verify
// --replay --force" the recording is named --force and the force option stays off.
TEST(CommandLine, TheOptionsOfAGameStartIt) {
    struct Case {
        std::vector<std::string_view> arguments;
        // A row sets just the members it expects to change. The rest keep their defaults and are
        // compared as well, so an option that disturbs another one fails its row.
        PlayOptions play;
    };
    // Several rows sit on the limits: seeds 0 and 18446744073709551615, the largest 64-bit value;
    // a player's name of 32 characters, 26 letters and 6 digits; and 1 and 99 sessions.
    const Case cases[] = {
        {{"--seed", "0"}, {.seed = 0}},
        {{"--seed", "18446744073709551615"}, {.seed = 18446744073709551615ULL}},
        {{"--seed=42"}, {.seed = 42}},
        {{"--record", "game.rec"}, {.recordTo = "game.rec"}},
        {{"--record=game.rec", "--force", "--seed", "7"},
         {.seed = 7, .recordTo = "game.rec", .force = true}},
        {{"--replay", "game.rec"}, {.replayFrom = "game.rec"}},
        {{"--verify", "--replay", "--force"}, {.replayFrom = "--force", .verify = true}},
        {{"--resume", "game.rec"}, {.resumeFrom = "game.rec"}},
        {{"--resume=--seed"}, {.resumeFrom = "--seed"}},
        {{"--plain"}, {.plain = true}},
        {{"--seed", "1", "--plain", "--record", "game.rec"},
         {.seed = 1, .recordTo = "game.rec", .plain = true}},
        {{"--replay", "game.rec", "--plain"}, {.replayFrom = "game.rec", .plain = true}},
        {{"--replay", "game.rec", "--follow"}, {.replayFrom = "game.rec", .follow = true}},
        {{"--lobby", "/srv/wyrm", "--player", "Ada_Lovelace-2"},
         {.lobbyDir = "/srv/wyrm", .player = "Ada_Lovelace-2"}},
        {{"--player=x", "--plain", "--lobby=d"}, {.plain = true, .lobbyDir = "d", .player = "x"}},
        {{"--lobby", "d", "--player", std::string_view("abcdefghijklmnopqrstuvwxyz012345")},
         {.lobbyDir = "d", .player = "abcdefghijklmnopqrstuvwxyz012345"}},
        {{"--lobby", "d", "--player", "ann", "--sessions", "1"},
         {.lobbyDir = "d", .player = "ann", .sessions = 1U}},
        {{"--sessions=99", "--lobby", "d", "--player", "ann"},
         {.lobbyDir = "d", .player = "ann", .sessions = 99U}},
    };
    for (const Case& c : cases) {
        const CommandLineOutcome outcome = readCommandLine(c.arguments);
        const std::string shown(c.arguments.front());
        // After a refusal there are no options worth comparing, so this ends the whole test,
        // printing the complaint that came back instead; later rows are not run.
        ASSERT_EQ(outcome.action, CommandLineAction::Play) << shown << outcome.text;
        EXPECT_EQ(outcome.play.seed, c.play.seed) << shown;
        EXPECT_EQ(outcome.play.recordTo, c.play.recordTo) << shown;
        EXPECT_EQ(outcome.play.force, c.play.force) << shown;
        EXPECT_EQ(outcome.play.replayFrom, c.play.replayFrom) << shown;
        EXPECT_EQ(outcome.play.verify, c.play.verify) << shown;
        EXPECT_EQ(outcome.play.resumeFrom, c.play.resumeFrom) << shown;
        EXPECT_EQ(outcome.play.sessions, c.play.sessions) << shown;
        EXPECT_EQ(outcome.play.plain, c.play.plain) << shown;
        EXPECT_EQ(outcome.play.follow, c.play.follow) << shown;
        EXPECT_EQ(outcome.play.lobbyDir, c.play.lobbyDir) << shown;
        EXPECT_EQ(outcome.play.player, c.play.player) << shown;
    }
}

// The program keeps the name it was started by, to name itself by when it
// tells the player how to go on; without one it is wyrmdelve.
TEST(CommandLine, TheGameKnowsTheNameItWasStartedBy) {
    struct Case {
        // Ends with a null pointer, as the argv given to main does.
        std::vector<const char*> argv;
        std::string program;
    };
    const Case cases[] = {
        {{"./build/wyrmdelve", "--seed", "3", nullptr}, "./build/wyrmdelve"},
        {{"wyrmdelve", nullptr}, "wyrmdelve"},
        {{"", nullptr}, "wyrmdelve"},
        {{nullptr}, "wyrmdelve"},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so a name left by the row before cannot pass for this one's.
        PlayOptions play;
        // The closing null is not counted. The row holding nothing but the null therefore gives
        // argc 0 and a null argv[0], a program started without even a name, and still has to come
        // out as wyrmdelve.
        const int argc = static_cast<int>(c.argv.size()) - 1;
        // An empty optional means there is nothing to answer and the game goes on; the options
        // come back through the third argument.
        EXPECT_EQ(answerCommandLine(argc, c.argv.data(), play), std::nullopt) << c.program;
        EXPECT_EQ(play.program, c.program);
    }
}

// The name must hold no path separator, dot, space, shell character or byte outside ASCII, and its
// first character is held to a stricter rule than the rest.
TEST(CommandLine, APlayersNameThatCouldReachOutsideTheLobbyIsRefused) {
    // Stops just after an opening quote; the loop adds the refused name and the closing quote.
    const std::string rule =
        "the player's name must be 1 to 32 letters, digits, - and _, the first a letter or a "
        "digit, not '";
    struct Case {
        std::string_view name;
        // The name as the complaint prints it. It differs from the name itself just for bytes
        // outside printable ASCII: the two bytes of the accented e come out as the eight
        // characters \xc3\xa9.
        std::string shown;
    };
    // The long row has 26 letters and 7 digits, 33 characters, one more than the limit that the
    // test above accepts.
    const Case cases[] = {
        {"../root", "../root"},
        {"..", ".."},
        {"a/b", "a/b"},
        {".hidden", ".hidden"},
        {"ann bob", "ann bob"},
        {"ann;ls", "ann;ls"},
        {"$(id)", "$(id)"},
        {"caf\xc3\xa9", "caf\\xc3\\xa9"},
        {"abcdefghijklmnopqrstuvwxyz0123456", "abcdefghijklmnopqrstuvwxyz0123456"},
        {"", ""},
        // A leading dash reads as an option to the tools an admin runs on
        // the folder; a leading underscore is held to the same rule.
        {"-x", "-x"},
        {"--help", "--help"},
        {"_ann", "_ann"},
    };
    for (const Case& c : cases) {
        // The lobby is given as well, so that the complaint is about the name and not about
        // --player standing without --lobby.
        const std::vector<std::string_view> arguments{"--lobby", "/srv/wyrm", "--player", c.name};
        const CommandLineOutcome outcome = readCommandLine(arguments);
        // An empty value counts as no value at all, and that complaint comes instead of the rule
        // about names.
        if (c.name.empty()) {
            EXPECT_EQ(outcome.text, "wyrmdelve: --player needs a value\n");
            continue;
        }
        EXPECT_EQ(outcome.status, 2) << c.shown;
        EXPECT_EQ(outcome.text, "wyrmdelve: " + rule + c.shown + "'\n") << c.shown;
    }
    struct Pairing {
        std::vector<std::string_view> arguments;
        std::string complaint;
    };
    // Sessions of 0 and 100 lie just outside the range from 1 to 99. A repeated option is refused
    // even when both values agree, and --follow gets the same complaint whether --replay is
    // missing or --verify is there too.
    const Pairing pairings[] = {
        {{"--lobby", "d"}, "--lobby and --player go together"},
        {{"--player", "ann"}, "--lobby and --player go together"},
        {{"--lobby", "d", "--player", "ann", "--seed", "1"},
         "--lobby takes no option but --player, --sessions and --plain"},
        {{"--lobby", "d", "--player", "ann", "--replay", "f"},
         "--lobby takes no option but --player, --sessions and --plain"},
        {{"--sessions", "2"}, "--sessions goes with --lobby"},
        {{"--lobby", "d", "--player", "ann", "--sessions", "0"},
         "--sessions must be a whole number from 1 to 99, not '0'"},
        {{"--lobby", "d", "--player", "ann", "--sessions", "100"},
         "--sessions must be a whole number from 1 to 99, not '100'"},
        {{"--lobby", "d", "--player", "ann", "--sessions", "-1"},
         "--sessions must be a whole number from 1 to 99, not '-1'"},
        {{"--lobby", "d", "--player", "ann", "--sessions", "2", "--sessions", "2"},
         "--sessions is given twice"},
        {{"--follow"}, "--follow goes with --replay, and not with --verify"},
        {{"--replay", "f", "--verify", "--follow"},
         "--follow goes with --replay, and not with --verify"},
    };
    for (const Pairing& p : pairings) {
        const CommandLineOutcome outcome = readCommandLine(p.arguments);
        EXPECT_EQ(outcome.status, 2) << p.complaint;
        // The text ends after the one line: the usage is not added to a complaint about a
        // combination.
        EXPECT_EQ(outcome.text, "wyrmdelve: " + p.complaint + "\n");
    }
}

// These arguments are known options used wrongly, so the complaint says what is wrong and leaves
// the usage out.
TEST(CommandLine, ABadValueOrCombinationIsOneLineOnStandardError) {
    const std::string seedRule = "the seed must be a whole number from 0 to 18446744073709551615";
    struct Case {
        std::vector<std::string_view> arguments;
        std::string complaint;
    };
    // Twenty nines do not fit in 64 bits and must be refused, not wrapped round to some other
    // seed. An empty seed breaks the seed rule, whereas an empty file name for --record or
    // --replay counts as a missing value. An escape byte in the value is printed as \x1b.
    const Case cases[] = {
        {{"--seed", "x"}, seedRule + ", not 'x'"},
        {{"--seed", "-1"}, seedRule + ", not '-1'"},
        {{"--seed", "+1"}, seedRule + ", not '+1'"},
        {{"--seed", "99999999999999999999"}, seedRule + ", not '99999999999999999999'"},
        {{"--seed", ""}, seedRule + ", not ''"},
        {{"--seed", "\x1b[2J"}, seedRule + ", not '\\x1b[2J'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--record"}, "--record needs a value"},
        {{"--replay"}, "--replay needs a value"},
        {{"--record", ""}, "--record needs a value"},
        {{"--record="}, "--record needs a value"},
        {{"--replay", ""}, "--replay needs a value"},
        {{"--seed", "1", "--seed", "2"}, "--seed is given twice"},
        {{"--plain", "--plain"}, "--plain is given twice"},
        {{"--force"}, "--force goes with --record"},
        {{"--verify"}, "--verify goes with --replay"},
        {{"--replay", "a", "--seed", "1"},
         "--replay plays the recording's own seed and keys; it takes no --seed or --record"},
        {{"--replay", "a", "--record", "b"},
         "--replay plays the recording's own seed and keys; it takes no --seed or --record"},
        {{"--seed", "1", "--help"}, "unexpected extra argument '--help'"},
        {{"--resume"}, "--resume needs a value"},
        {{"--resume", "a", "--resume", "b"}, "--resume is given twice"},
    };
    const std::string resumeAlone =
        "--resume goes on with the recording's own seed and file; it takes no --seed, --record, "
        "--force, --replay or --verify";
    // The second row puts --resume last, so the clash has to be found whichever option is read
    // first.
    for (const std::vector<std::string_view>& arguments :
         std::vector<std::vector<std::string_view>>{{"--resume", "a", "--seed", "1"},
                                                    {"--record", "b", "--resume", "a"},
                                                    {"--resume", "a", "--replay", "b"}}) {
        EXPECT_EQ(readCommandLine(arguments).text, "wyrmdelve: " + resumeAlone + "\n");
    }
    for (const Case& c : cases) {
        const CommandLineOutcome outcome = readCommandLine(c.arguments);
        const std::string shown(c.arguments.front());
        EXPECT_EQ(outcome.action, CommandLineAction::PrintAndExit) << shown;
        EXPECT_EQ(outcome.stream, OutputStream::Error) << shown;
        EXPECT_EQ(outcome.status, 2) << shown;
        EXPECT_EQ(outcome.text, "wyrmdelve: " + c.complaint + "\n") << shown;
    }
    // A good option before it does not change how an unknown one is treated: unlike the cases
    // above, the usage follows the complaint.
    const CommandLineOutcome unknown = read({"--seed", "1", "--bogus"});
    EXPECT_EQ(unknown.text, "wyrmdelve: unrecognised argument '--bogus'\n" + usageText());
}

// A bad argument reaches the player's terminal in the complaint: its escape
// sequences and other bytes outside printable ASCII are named, not sent.
TEST(CommandLine, TheComplaintShowsUnprintableBytesEscaped) {
    struct Case {
        std::string_view argument;
        std::string shown;
    };
    // The control row is split into two literals because a hex escape in C++ takes in every hex
    // digit after it: written in one piece, \x9b would swallow the 31. A newline comes out as
    // \x0a, which keeps the complaint on one line, and the last row shows that printable
    // characters pass unchanged.
    const Case cases[] = {
        {"\x1b[2J\x1b]0;owned\x07", "\\x1b[2J\\x1b]0;owned\\x07"},
        {"a\tb\nc\rd", "a\\x09b\\x0ac\\x0dd"},
        {"\x7f\x9b"
         "31m",
         "\\x7f\\x9b"
         "31m"},
        {"h\xc3\xa9llo", "h\\xc3\\xa9llo"},
        {"plain-text_1.0 ~!", "plain-text_1.0 ~!"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string_view> arguments{c.argument};
        const CommandLineOutcome outcome = readCommandLine(arguments);
        EXPECT_EQ(outcome.text,
                  "wyrmdelve: unrecognised argument '" + c.shown + "'\n" + usageText())
            << c.shown;
        // The same bytes after --help go through the other complaint, which must escape them too.
        const std::vector<std::string_view> extra{"--help", c.argument};
        EXPECT_TRUE(readCommandLine(extra).text.starts_with(
            "wyrmdelve: unexpected extra argument '" + c.shown + "'\n"))
            << c.shown;
    }
}

// The file name in "to go on with this game: wyrmdelve --resume ..." is
// one word the shell reads back as the same bytes, and none of its bytes
// reaches the terminal as an escape.
TEST(CommandLine, AFileNameIsQuotedAsTheShellReadsItBack) {
    struct Case {
        std::string name;
        std::string word;
    };
    // The quoting has three forms. A plain name stays bare; one with a space or a quote goes in
    // single quotes, where a quote closes the string, adds \' and opens it again; one with
    // unprintable bytes goes in $'...', with quotes and backslashes escaped by a backslash. An
    // empty name needs '' or the shell would see no argument at all.
    const Case cases[] = {
        {"games/hero-1.rec", "games/hero-1.rec"},
        {"my game.rec", "'my game.rec'"},
        {"it's.rec", "'it'\\''s.rec'"},
        {"", "''"},
        {"a\x1b[2J'b\\c", "$'a\\x1b[2J\\'b\\\\c'"},
        {"caf\xc3\xa9", "$'caf\\xc3\\xa9'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shellWord(c.name), c.word) << c.word;
    }
}

TEST(CommandLine, UsageNamesBothOptionsAndFitsAnEightyColumnTerminal) {
    const std::string usage = usageText();
    EXPECT_TRUE(usage.starts_with("Usage: wyrmdelve [-h | --help | --version]\n"));
    EXPECT_NE(usage.find("--help"), std::string::npos);
    EXPECT_NE(usage.find("--version"), std::string::npos);
    EXPECT_NE(usage.find("--plain"), std::string::npos);
    // The loop below relies on this. Without a last newline find would return npos, adding 1 would
    // wrap to 0, and removing nothing would loop for ever.
    ASSERT_TRUE(usage.ends_with('\n'));
    std::string_view rest = usage;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // The newline's position is the line's length, so a line may have at most 79 characters.
        EXPECT_LT(end, 80U) << rest.substr(0, end);
        rest.remove_prefix(end + 1);
    }
}

TEST(CommandLine, VersionIsDottedNumbers) {
    // An empty version would pass the loop below without a single check.
    ASSERT_FALSE(kVersion.empty());
    for (const char c : kVersion) {
        EXPECT_TRUE((c >= '0' && c <= '9') || c == '.') << kVersion;
    }
}

}  // namespace
}  // namespace wyrm

namespace wyrm {
namespace {

// Covers the options that keep a game and those that print lists, with what each may be combined
// with.
TEST(CommandLine, KeepingAndTheListsTakeTheirOwnCompany) {
    struct Case {
        std::vector<std::string_view> arguments;
        PlayOptions play;
    };
    // The folder after --hall and --reindex is optional, and both store it in hallOf; left out,
    // hallOf keeps its default.
    const Case cases[] = {
        {{"--keep"}, {.keep = true}},
        {{"--plain", "--keep", "--new"}, {.plain = true, .keep = true, .keepNew = true}},
        {{"--keep", "--new", "--seed", "9"}, {.seed = 9, .keep = true, .keepNew = true}},
        {{"--games"}, {.listGames = true}},
        {{"--hall"}, {.hall = true}},
        {{"--hall", "/srv/wyrm"}, {.hall = true, .hallOf = "/srv/wyrm"}},
        {{"--hall=d"}, {.hall = true, .hallOf = "d"}},
        {{"--reindex"}, {.reindex = true}},
        {{"--reindex", "/srv/wyrm"}, {.reindex = true, .hallOf = "/srv/wyrm"}},
    };
    for (const Case& c : cases) {
        const CommandLineOutcome outcome = readCommandLine(c.arguments);
        const std::string shown(c.arguments.back());
        ASSERT_EQ(outcome.action, CommandLineAction::Play) << shown << outcome.text;
        EXPECT_EQ(outcome.play.seed, c.play.seed) << shown;
        EXPECT_EQ(outcome.play.plain, c.play.plain) << shown;
        EXPECT_EQ(outcome.play.keep, c.play.keep) << shown;
        EXPECT_EQ(outcome.play.keepNew, c.play.keepNew) << shown;
        EXPECT_EQ(outcome.play.listGames, c.play.listGames) << shown;
        EXPECT_EQ(outcome.play.hall, c.play.hall) << shown;
        EXPECT_EQ(outcome.play.reindex, c.play.reindex) << shown;
        EXPECT_EQ(outcome.play.hallOf, c.play.hallOf) << shown;
    }
    const std::string keepAlone =
        "--keep records the game where it keeps it; it takes no option but --new, --plain and, "
        "with --new, --seed";
    struct Refusal {
        std::vector<std::string_view> arguments;
        std::string complaint;
    };
    // A seed is allowed with --keep just when --new is there, as in the accepted rows above. In
    // "--hall --games" the second word is read as an option and not as the folder, unlike the
    // value of --replay, which may look like an option.
    const Refusal refusals[] = {
        {{"--new"}, "--new goes with --keep"},
        {{"--keep", "--keep"}, "--keep is given twice"},
        {{"--keep", "--seed", "1"}, keepAlone},
        {{"--keep", "--record", "f"}, keepAlone},
        {{"--keep", "--resume", "f"}, keepAlone},
        {{"--keep", "--lobby", "d", "--player", "p"}, keepAlone},
        {{"--games", "--keep"}, "--games, --hall [DIR] and --reindex [DIR] go alone"},
        {{"--hall", "--games"}, "--games, --hall [DIR] and --reindex [DIR] go alone"},
        {{"--hall", "d", "--plain"}, "--games, --hall [DIR] and --reindex [DIR] go alone"},
        {{"--hall="}, "--hall needs a folder after its ="},
        {{"--reindex", "--hall"}, "--games, --hall [DIR] and --reindex [DIR] go alone"},
    };
    for (const Refusal& r : refusals) {
        const CommandLineOutcome outcome = readCommandLine(r.arguments);
        EXPECT_EQ(outcome.status, 2) << r.complaint;
        EXPECT_EQ(outcome.text, "wyrmdelve: " + r.complaint + "\n");
    }
}

}  // namespace
}  // namespace wyrm
