#include "platform/key_decoder.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/terminal.hpp"

namespace wyrm {
namespace {

using namespace std::chrono_literals;

// Every key the bytes make, as a terminal would deliver them in one read,
// with the escape wait over at the end.
std::vector<std::string> keysOf(std::string_view bytes) {
    KeyDecoder decoder;
    decoder.feed(bytes);
    std::vector<std::string> keys;
    while (auto key = decoder.next(0ms)) {
        keys.push_back(*key);
    }
    while (auto key = decoder.next(kEscapeWait)) {
        keys.push_back(*key);
    }
    EXPECT_FALSE(decoder.waiting()) << "bytes left after the wait";
    return keys;
}

struct SequenceCase {
    const char* terminal;
    std::string bytes;
    unsigned char scan;
};

// A failure names the case as the table does, not by its bytes in memory.
void PrintTo(const SequenceCase& sequence, std::ostream* out) {
    *out << sequence.terminal;
}

class KeySequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(KeySequences, GiveTheScanCodeKeyAlone) {
    EXPECT_EQ(keysOf(GetParam().bytes), std::vector<std::string>{key::scan(GetParam().scan)});
}

// What xterm (normal and application cursor mode), tmux, screen and the
// Linux console send for the keys without a character.
INSTANTIATE_TEST_SUITE_P(
    Terminals, KeySequences,
    ::testing::Values(
        SequenceCase{"xterm Up", "\x1b[A", 72}, SequenceCase{"xterm Down", "\x1b[B", 80},
        SequenceCase{"xterm Right", "\x1b[C", 77}, SequenceCase{"xterm Left", "\x1b[D", 75},
        SequenceCase{"app Up", "\x1bOA", 72}, SequenceCase{"app Left", "\x1bOD", 75},
        SequenceCase{"xterm Home", "\x1b[H", 71}, SequenceCase{"xterm End", "\x1b[F", 79},
        SequenceCase{"app Home", "\x1bOH", 71}, SequenceCase{"app End", "\x1bOF", 79},
        SequenceCase{"vt Home", "\x1b[1~", 71}, SequenceCase{"vt End", "\x1b[4~", 79},
        SequenceCase{"rxvt Home", "\x1b[7~", 71}, SequenceCase{"rxvt End", "\x1b[8~", 79},
        SequenceCase{"Insert", "\x1b[2~", 82}, SequenceCase{"Delete", "\x1b[3~", 83},
        SequenceCase{"PgUp", "\x1b[5~", 73}, SequenceCase{"PgDn", "\x1b[6~", 81},
        SequenceCase{"xterm F1", "\x1bOP", 59}, SequenceCase{"xterm F4", "\x1bOS", 62},
        SequenceCase{"vt F1", "\x1b[11~", 59}, SequenceCase{"vt F5", "\x1b[15~", 63},
        SequenceCase{"F6", "\x1b[17~", 64}, SequenceCase{"F10", "\x1b[21~", 68},
        SequenceCase{"F11", "\x1b[23~", 133}, SequenceCase{"F12", "\x1b[24~", 134},
        SequenceCase{"linux F1", "\x1b[[A", 59}, SequenceCase{"linux F5", "\x1b[[E", 63},
        SequenceCase{"Ctrl-Up", "\x1b[1;5A", 72}, SequenceCase{"Shift-F1", "\x1b[1;2P", 59},
        SequenceCase{"Ctrl-Delete", "\x1b[3;5~", 83}, SequenceCase{"Alt-PgDn", "\x1b[6;3~", 81},
        SequenceCase{"rxvt Shift-Delete", "\x1b[3$", 83},
        SequenceCase{"rxvt Ctrl-Delete", "\x1b[3^", 83},
        SequenceCase{"modified app F2", "\x1bO2Q", 60},
        SequenceCase{"8-bit CSI Up",
                     "\x9b"
                     "A",
                     72},
        SequenceCase{"8-bit CSI Delete",
                     "\x9b"
                     "3~",
                     83},
        SequenceCase{"8-bit CSI F2",
                     "\x9b"
                     "1;2Q",
                     60},
        SequenceCase{"8-bit SS3 F1",
                     "\x8f"
                     "P",
                     59}),
    [](const auto& testInfo) {
        std::string name;
        for (char c : std::string(testInfo.param.terminal)) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(KeyDecoder, TypedCharactersAndTheirEditingKeys) {
    EXPECT_EQ(keysOf("Hk7 "), (std::vector<std::string>{"H", "k", "7", " "}));
    EXPECT_EQ(keysOf("\r"), std::vector<std::string>{key::kEnter});
    EXPECT_EQ(keysOf("\n"), std::vector<std::string>{key::kEnter});
    EXPECT_EQ(keysOf("\x1bOM"), std::vector<std::string>{key::kEnter}) << "keypad Enter";
    EXPECT_EQ(keysOf("\x1bOq\x1bOk"), (std::vector<std::string>{"1", "+"})) << "keypad";
    // Backspace: DEL from most terminals, ^H from others.
    EXPECT_EQ(keysOf("\x7f\b"), (std::vector<std::string>{key::kBackspace, key::kBackspace}));
    EXPECT_EQ(keysOf("\t"), std::vector<std::string>{"\t"});
}

// A UTF-8 character the screen can show is the key of its code page 437
// character (e acute 0x82, u umlaut 0x81, n tilde 0xA4, the full block
// 0xDB); any other is no key, and no character is ever split into others.
TEST(KeyDecoder, UnicodeCharactersTheScreenShowsAreTheirCodePageKeys) {
    EXPECT_EQ(keysOf("a\xc3\xa9"
                     "b\xc3\xbc"
                     "c\xc3\xb1"
                     "d\xe2\x96\x88"),
              (std::vector<std::string>{"a", "\x82", "b", "\x81", "c", "\xa4", "d", "\xdb"}));
    EXPECT_EQ(keysOf("a\xe2\x82\xac"
                     "b\xf0\x9f\x90\x89"
                     "c\xc3"
                     "d"),
              (std::vector<std::string>{"a", "b", "c", "d"}))
        << "the euro sign, a dragon and a broken character";
    EXPECT_EQ(keysOf("\xc1\x81"), std::vector<std::string>{}) << "an overlong 'A' is no A";
    EXPECT_EQ(keysOf("\xe9q"), std::vector<std::string>{"q"}) << "a Latin-1 byte";
    EXPECT_EQ(keysOf(std::string("\0x", 2)), std::vector<std::string>{"x"});
}

TEST(KeyDecoder, EscapeAloneIsEscapeOnceTheWaitIsOver) {
    KeyDecoder decoder;
    decoder.feed("\x1b");
    EXPECT_FALSE(decoder.next(0ms));
    EXPECT_FALSE(decoder.next(kEscapeWait - 1ms));
    EXPECT_TRUE(decoder.waiting());
    EXPECT_EQ(decoder.next(kEscapeWait), key::kEscape);
    EXPECT_FALSE(decoder.waiting());
    EXPECT_LE(kEscapeWait, 50ms);
}

TEST(KeyDecoder, ASequenceSplitAcrossReadsIsStillOneKey) {
    KeyDecoder decoder;
    decoder.feed("\x1b");
    EXPECT_FALSE(decoder.next(10ms));
    decoder.feed("[");
    EXPECT_FALSE(decoder.next(0ms));
    decoder.feed("1;5");
    EXPECT_FALSE(decoder.next(0ms));
    decoder.feed("Ak");
    EXPECT_EQ(decoder.next(0ms), key::scan(72));
    EXPECT_EQ(decoder.next(0ms), "k");
}

TEST(KeyDecoder, EscapeBeforeOtherKeys) {
    EXPECT_EQ(keysOf("\x1b\x1b[A"), (std::vector<std::string>{key::kEscape, key::scan(72)}));
    EXPECT_EQ(keysOf("\x1b\x1b"), (std::vector<std::string>{key::kEscape, key::kEscape}));
}

TEST(KeyDecoder, BytesTypedApartStayApartWhenReadLate) {
    // The game was busy (drawing the title) while Escape and, a moment
    // later, space were typed: each was fed in its own time, but no key was
    // asked for until both were held.
    KeyDecoder decoder;
    decoder.feed("\x1b", 200ms);
    decoder.feed(" ", 200ms);
    decoder.feed("\x1b[", 200ms);
    decoder.feed("A", 1ms);  // the rest of a cursor key, sent at once
    EXPECT_EQ(decoder.next(0ms), key::kEscape);
    EXPECT_EQ(decoder.next(0ms), " ");
    EXPECT_EQ(decoder.next(0ms), key::scan(72));
    EXPECT_FALSE(decoder.waiting());
}

TEST(KeyDecoder, ALongPasteComesOutWholeAndInOrder) {
    KeyDecoder decoder;
    std::string paste;
    for (int i = 0; i < 20000; ++i) {
        paste += "ab\x1b[A";  // a, b and Up, over and over
    }
    decoder.feed(paste);
    std::size_t count = 0;
    bool inOrder = true;
    while (auto key = decoder.next(0ms)) {
        const char* expected[] = {"a", "b", ""};
        inOrder = inOrder && (count % 3 == 2 ? *key == key::scan(72) : *key == expected[count % 3]);
        ++count;
    }
    EXPECT_EQ(count, 60000U);
    EXPECT_TRUE(inOrder);
    EXPECT_FALSE(decoder.waiting());
}

TEST(KeyDecoder, BrokenOrUnknownSequencesNeverBecomeCommandLetters) {
    // Cut short by the wait, interrupted by a control byte, or unknown:
    // whatever is dropped, no letter of the sequence comes out as a key.
    EXPECT_EQ(keysOf("\x1b["), std::vector<std::string>{});
    EXPECT_EQ(keysOf("\x1b[1;5"), std::vector<std::string>{});
    EXPECT_EQ(keysOf("\x1bO"), std::vector<std::string>{});
    EXPECT_EQ(keysOf("\x1b[["), std::vector<std::string>{});
    EXPECT_EQ(keysOf("\x1b[1\r"), std::vector<std::string>{key::kEnter});
    EXPECT_EQ(keysOf("\x1b[99~"), std::vector<std::string>{});
    EXPECT_EQ(keysOf("\x1b[?1;2c"), std::vector<std::string>{}) << "a device report";
    EXPECT_EQ(keysOf("\x1b[I\x1b[O"), std::vector<std::string>{}) << "focus reports";
    EXPECT_EQ(keysOf("\x1b[2P"), std::vector<std::string>{});
    EXPECT_EQ(keysOf("\x1bk"), std::vector<std::string>{}) << "Alt-k";
    EXPECT_EQ(keysOf("\x1b[" + std::string(100, '1') + "~q"), std::vector<std::string>{"q"});
}

// A terminal left in mouse mode reports clicks, releases and the wheel. The
// oldest report is "ESC [ M" and three bytes of any value; none of them may
// act as a key ("ESC [ M space Q !" must not quit), and the key typed after
// the report is still that key.
TEST(KeyDecoder, MouseReportsAreNoKeys) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"click at Q, 1", "\x1b[M Q!"},
        {"click at N, 1", "\x1b[M#N!"},
        {"release", "\x1b[M#q5"},
        {"wheel", "\x1b[Ma[("},
        {"far column and row", "\x1b[M \xff\xc3"},
        {"control bytes as positions", "\x1b[M \r\x1b"},
        {"8-bit CSI",
         "\x9b"
         "M Q!"},
        {"SGR press and release", "\x1b[<0;17;33M\x1b[<0;17;33m"},
        {"urxvt", "\x1b[32;17;33M"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keysOf(c.bytes), std::vector<std::string>{}) << c.what;
        EXPECT_EQ(keysOf(c.bytes + "n"), std::vector<std::string>{"n"}) << c.what;
    }
    // The report split across reads, and one cut short by the wait.
    KeyDecoder decoder;
    decoder.feed("\x1b[M");
    EXPECT_EQ(decoder.next(0ms), std::nullopt);
    decoder.feed(" Q");
    EXPECT_EQ(decoder.next(0ms), std::nullopt);
    decoder.feed("!n");
    EXPECT_EQ(decoder.next(0ms), "n");
    EXPECT_EQ(keysOf("\x1b[M Q"), std::vector<std::string>{});
}

TEST(KeyDecoder, TheEightBitControlIntroducersNeverLetTheirLettersAct) {
    EXPECT_EQ(keysOf("\x9b"), std::vector<std::string>{});
    EXPECT_EQ(keysOf("\x8f"), std::vector<std::string>{});
    EXPECT_EQ(keysOf("\x9b"
                     "2P"),
              std::vector<std::string>{});
    EXPECT_EQ(keysOf("\x9b"
                     "?1;2c"),
              std::vector<std::string>{});
    EXPECT_EQ(keysOf("\x9b"
                     "q"),
              std::vector<std::string>{});
    EXPECT_EQ(keysOf("\x8f"
                     "M"),
              std::vector<std::string>{key::kEnter});
    // Inside a character it is no introducer: U+00DB is C3 9B.
    EXPECT_EQ(keysOf("\xc3\x9b"
                     "a"),
              std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace wyrm
