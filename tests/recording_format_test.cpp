// The recording format: what the game writes reads back the same, and
// every kind of broken file is refused with one line that says why.
#include <gtest/gtest.h>

#include <string>

#include "platform/terminal.hpp"
#include "recording/recording_format.hpp"
#include "recording/recording_reader.hpp"

namespace wyrm {
namespace {

const std::string kHeader = recordingHeader("0.1.0", 42);

// One line of each writer goes into a text that is first compared byte for byte and then parsed.
// The literal matters: if the writer and the reader changed in the same way, the round trip alone
// would still pass.
TEST(RecordingFormat, WhatIsWrittenReadsBackTheSame) {
    // The largest seed 64 bits can hold. One more, 18446744073709551616, is among the refused
    // files below.
    std::string text = recordingHeader("0.1.0", 18446744073709551615ULL);
    text += eventLine({.kind = RecordedKind::Key, .millis = 250, .key = "n", .screen = 0x1f0c33a2});
    text += resumedLine(0x5ab2e017);
    text += eventLine({.kind = RecordedKind::Key, .millis = 0, .key = key::scan(72), .screen = 7});
    // The longest time a line may give, 86400000 milliseconds or one day. A line with 86400001 is
    // refused.
    text += eventLine({.kind = RecordedKind::Interrupt, .millis = kLongestGap, .screen = 0});
    text += endLine(0xdeadbeef);
    EXPECT_EQ(text,
              "wyrmdelve-recording 2\ngame 0.1.0\nseed 18446744073709551615\n"
              "key 250 n 1f0c33a2\nresumed 5ab2e017\nkey 0 scan:72 00000007\n"
              "interrupt 86400000 00000000\nend deadbeef\n");
    const Recording recording = parseRecording(text);
    EXPECT_EQ(recording.gameVersion, "0.1.0");
    EXPECT_EQ(recording.seed, 18446744073709551615ULL);
    // Two keys, the resumption and the interrupt are events; the end line is not, and shows up as
    // finalScreen instead. keyCount leaves out the other two kinds, hence 2.
    ASSERT_EQ(recording.events.size(), 4U);
    EXPECT_EQ(recording.keyCount(), 2U);
    EXPECT_EQ(recording.events[0].key, "n");
    EXPECT_EQ(recording.events[0].millis, 250U);
    EXPECT_EQ(recording.events[0].screen, 0x1f0c33a2U);
    EXPECT_EQ(recording.events[0].line, 4U);
    EXPECT_EQ(recording.events[1].kind, RecordedKind::Resumed);
    EXPECT_EQ(recording.events[1].screen, 0x5ab2e017U);
    EXPECT_EQ(recording.events[2].key, key::scan(72));
    EXPECT_EQ(recording.events[3].kind, RecordedKind::Interrupt);
    EXPECT_EQ(recording.finalScreen, 0xdeadbeefU);
    // Each event knows the byte its line begins at, as a resumed game cuts
    // the file there.
    for (const RecordedEvent& event : recording.events) {
        // The header here is 22 + 11 + 26 bytes, so the first event's offset is 59, and its
        // 19-byte line puts the next at 78. Writing the event again must give the very bytes found
        // there, which also holds eventLine to the same text as resumedLine for a resumption.
        EXPECT_EQ(text.substr(event.offset, eventLine(event).size()), eventLine(event));
    }
}

TEST(RecordingFormat, TheFirstVersionStillReads) {
    // Spelled out by hand, because recordingHeader writes version 2 and could not make this file.
    const Recording recording = parseRecording(
        "wyrmdelve-recording 1\ngame 0.1.0\nseed 3\nkey 5 q 00000001\nend 00000002\n");
    EXPECT_EQ(recording.keyCount(), 1U);
    EXPECT_EQ(recording.finalScreen, 2U);
}

// Read as a stream, a recording is read a little at a time, however long:
// lines that straddle what one read gives still read whole.
TEST(RecordingFormat, ARecordingReadAByteAtATimeReadsTheSame) {
    // Hands over one byte a call whatever room is offered, so every line is split at every place
    // it can be. Zero bytes means the end.
    class Trickle : public ByteSource {
      public:
        explicit Trickle(std::string text) : text_(std::move(text)) {}
        std::size_t readSome(char* into, std::size_t room) override {
            // With no room nothing may be stored, so this is checked before the write.
            if (at_ == text_.size() || room == 0) {
                return 0;
            }
            *into = text_[at_++];
            return 1;
        }

      private:
        std::string text_;
        std::size_t at_ = 0;
    };
    std::string text = kHeader;
    for (int i = 0; i < 3000; ++i) {
        text += eventLine({.kind = RecordedKind::Key, .millis = 7, .key = "n", .screen = 1});
    }
    text += endLine(9);
    // The source gets a copy, as text is still needed afterwards to work out the expected offset.
    Trickle source(text);
    RecordingReader reader(source);
    std::size_t events = 0;
    // The final screen and the end offset are asked for only once next() has returned false, when
    // the end line has been read.
    while (reader.next()) {
        ++events;
    }
    EXPECT_EQ(events, 3000U);
    EXPECT_EQ(reader.keysRead(), 3000U);
    EXPECT_EQ(reader.finalScreen(), 9U);
    // The end offset is where the end line begins, not the size of the file: 41 bytes of header
    // and 3000 lines of 17 bytes make 51041.
    EXPECT_EQ(reader.endOffset(), text.size() - endLine(9).size());
}

// However long a game was played, its recording reads: nothing in the file
// but its lines limits it, and it is read a little at a time. Here a game of
// the longest key lines, past 64 MiB (where a limit once stood), made as it
// is read.
TEST(RecordingFormat, ARecordingOfAnyLengthReadsToItsEnd) {
    // Gives the header, then copies of one line until the wanted bytes are used up, then the end
    // line, and after that nothing. No more than one line is held in memory. It counts on being
    // offered room for the whole header at first and for at least one whole line later.
    class Endless : public ByteSource {
      public:
        Endless(std::string line, std::uint64_t bytes) : line_(std::move(line)), left_(bytes) {}
        std::size_t readSome(char* into, std::size_t room) override {
            std::size_t given = 0;
            if (!headerGiven_) {
                headerGiven_ = true;
                given = kHeader.copy(into, room);
            }
            // Only whole lines are copied, so what is left of the room stays unused and no place
            // within a line has to be remembered between calls.
            while (left_ > 0 && room - given >= line_.size()) {
                given += line_.copy(into + given, line_.size());
                // The last line may be longer than what is left; taking the smaller of the two
                // stops the unsigned count at 0 instead of wrapping round to a huge one. With 100
                // bytes of a 30-byte line it goes 70, 40, 10, 0, which is four lines.
                left_ -= std::min<std::uint64_t>(left_, line_.size());
            }
            // The end line waits for a call that has given nothing else, so it comes after the
            // last event line.
            if (given == 0 && !endGiven_) {
                endGiven_ = true;
                given = endLine(9).copy(into, room);
            }
            return given;
        }

      private:
        std::string line_;
        std::uint64_t left_;
        bool headerGiven_ = false;
        bool endGiven_ = false;
    };
    const std::string line = eventLine({.kind = RecordedKind::Key,
                                        .millis = kLongestGap,
                                        .key = std::string(32, 'z'),
                                        .screen = 1});
    constexpr std::uint64_t kBytes = (64U << 20U) + (1U << 20U);
    // Rounded up, as the source finishes the line it has begun: 100 bytes of a 30-byte line give
    // (100 + 29) / 30 = 4.
    const std::uint64_t lines = (kBytes + line.size() - 1) / line.size();
    Endless source(line, kBytes);
    RecordingReader reader(source);
    std::uint64_t events = 0;
    while (reader.next()) {
        ++events;
    }
    EXPECT_EQ(events, lines);
    EXPECT_EQ(reader.finalScreen(), 9U);
    EXPECT_EQ(reader.endOffset(), kHeader.size() + lines * line.size());
}

// A file that stops after a whole line is still a recording, only without a final screen. One that
// stops inside a line is refused as cut short, as the broken files below show.
TEST(RecordingFormat, ARecordingCutShortHasNoFinalScreen) {
    const Recording recording = parseRecording(kHeader + "key 5 q 00000001\n");
    EXPECT_EQ(recording.events.size(), 1U);
    EXPECT_FALSE(recording.finalScreen.has_value());
}

TEST(RecordingFormat, EveryKeyTextHasAWordThatReadsBack) {
    struct Case {
        std::string key;
        std::string word;
    };
    // A printable character stands for itself, but a space needs a name because spaces separate
    // the words of a line. Bytes with neither a name nor a scan code are written as hex pairs, and
    // even the empty key has a word, "hex:", so that its line keeps four words.
    const Case cases[] = {
        {"n", "n"},
        {"Q", "Q"},
        {"~", "~"},
        {" ", "Space"},
        {key::kEnter, "Enter"},
        {key::kEscape, "Escape"},
        {key::kBackspace, "Backspace"},
        {"\t", "Tab"},
        {key::scan(72), "scan:72"},
        {key::scan(0), "scan:0"},
        {"\xc3\xa9", "hex:c3a9"},
        {"\x82", "hex:82"},  // e acute as typed: its code page 437 character
        {"\x01", "hex:01"},
        {"\x7f", "hex:7f"},
        {"", "hex:"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyWord(c.key), c.word);
        EXPECT_EQ(keyFromWord(c.word), c.key) << c.word;
    }
    // Names are matched by case, scan codes stop at 255, and hex takes whole pairs of lower-case
    // digits. The empty word is no key, although the empty key has a word.
    for (const char* unknown :
         {"Foo", "space", "scan:256", "scan:x", "scan:", "hex:1", "hex:zz", "hex:C3", "nn", ""}) {
        EXPECT_FALSE(keyFromWord(unknown).has_value()) << unknown;
    }
}

TEST(RecordingFormat, BrokenFilesAreRefusedWithOneLineThatSaysWhy) {
    struct Case {
        std::string text;
        std::string because;
    };
    const std::string key = "key 5 n 00000000\n";
    // Texts with a zero byte are built with their length, since a plain literal would end at that
    // byte. They are also split after the escape, which would otherwise take the characters behind
    // it as more of its digits. Two spaces in a row make an empty word between them, hence 5 words
    // for "key  5 n 00000000".
    const Case cases[] = {
        {"", "not a wyrmdelve recording"},
        {std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "not a wyrmdelve recording"},
        {"key 5 n 00000000\n", "not a wyrmdelve recording"},
        {"wyrmdelve-recording 3\ngame 0.1.0\nseed 1\n", "format version '3'"},
        {"wyrmdelve-recording 0\ngame 0.1.0\nseed 1\n", "format version '0'"},
        {"wyrmdelve-recording one\n", "format version 'one'"},
        {"wyrmdelve-recording 1\ngame 0.1.0\n", "ends inside its header"},
        {"wyrmdelve-recording 1\nseed 1\ngame 0.1.0\n", "line 2 should be 'game <value>'"},
        {"wyrmdelve-recording 1\ngame 0.1.0\nseed -1\n", "line 3 gives a seed"},
        {"wyrmdelve-recording 1\ngame 0.1.0\nseed 18446744073709551616\n", "line 3 gives a seed"},
        {"wyrmdelve-recording 1\ngame 0.1.0\nseed 1", "line 3 is cut short"},
        {kHeader + "key 5 n 00000000", "line 4 is cut short"},
        {kHeader + key + "key 5 n", "line 5 is cut short"},
        {kHeader + "key 5 n\n", "line 4 has 3 words where a 'key' line has 4"},
        {kHeader + "key 5 Foo 00000000\n", "line 4 holds an unknown key text: 'Foo'"},
        {kHeader + "key 86400001 n 00000000\n", "line 4 gives an impossible time"},
        {kHeader + "key 99999999999999 n 00000000\n", "line 4 gives an impossible time"},
        {kHeader + "key -5 n 00000000\n", "line 4 gives an impossible time"},
        {kHeader + "key 5 n 0000000\n", "line 4 has no screen checksum"},
        {kHeader + "key 5 n 0000000G\n", "line 4 has no screen checksum"},
        {kHeader + "key  5 n 00000000\n", "line 4 has 5 words"},
        {kHeader + std::string("key 5 n 0000\0"
                               "000\n",
                               17),
         "line 4 holds characters no recording has: \\x00 at column 13"},
        {kHeader + "key 5 \xc3\xa9 00000000\n",
         "line 4 holds characters no recording has: \\xc3 at column 7"},
        {kHeader + "key 5 n\t00000000\n", "line 4 holds characters no recording has: \\x09"},
        {"wyrmdelve-recording 1\r\ngame 0.1.0\r\n", "line 1 ends in a carriage return"},
        {kHeader + key + "key 5 n 00000000\r\n", "line 5 ends in a carriage return"},
        {kHeader + "jump 5 00000000\n", "line 4 is no event of a recording: 'jump'"},
        {kHeader + "\n", "line 4 is no event of a recording: ''"},
        {kHeader + "end 0000000\n", "line 4 should be 'end'"},
        {kHeader + "end 00000000\n" + key, "line 5 follows the end line"},
        {kHeader + "cut 5 00000000\n" + key, "line 5 follows the end of the recorded game"},
        {kHeader + "interrupt 5 00000000\n" + key, "line 5 follows the end of the recorded game"},
        {kHeader + std::string(300, 'x'), "line 4 is too long to be a line of a recording"},
        {kHeader + "resumed 00000000 00000000\n",
         "line 4 has 3 words where a 'resumed' line has 2"},
        {kHeader + "resumed 0000000\n", "line 4 has no screen checksum"},
        {kHeader + "cut 5 00000000\nresumed 00000000\n",
         "line 5 follows the end of the recorded game"},
        {"wyrmdelve-recording 1\ngame 0.1.0\nseed 1\nresumed 00000000\n",
         "line 4 is no event of a recording: 'resumed'"},
    };
    for (const Case& c : cases) {
        const std::string shown = c.text.substr(0, 80);
        try {
            (void)parseRecording(c.text);
            // Records the failure and carries on, so one accepted file does not hide the cases
            // after it.
            ADD_FAILURE() << "accepted: " << shown;
        } catch (const BadRecording& refused) {
            const std::string message = refused.what();
            EXPECT_NE(message.find(c.because), std::string::npos) << message << "\n" << shown;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            // Holds for the line of 300 characters too: a message must not carry an overlong line
            // along with it.
            EXPECT_LT(message.size(), 160U) << message;
        }
    }
}

// The checksum is part of the format: every recording written anywhere
// holds these values for these screens, whatever the byte order of the
// machine that wrote it or checks it.
TEST(RecordingFormat, TheChecksumOfAKnownScreenIsFixed) {
    const Frame blank{};
    EXPECT_EQ(frameChecksum(blank), 0xdd040e6aU);
    Frame busy;
    for (std::size_t r = 0; r < kRows; ++r) {
        for (std::size_t c = 0; c < kColumns; ++c) {
            // Character and colors follow different patterns across the screen, so leaving out a
            // field or mixing up rows and columns would change the sum.
            busy.cells[r][c] = Cell{.ch = static_cast<std::uint8_t>((r * kColumns + c) % 256),
                                    .fg = static_cast<std::uint8_t>((r + c) % 16),
                                    .bg = static_cast<std::uint8_t>(r % 8)};
        }
    }
    busy.cursorRow = 12;
    busy.cursorColumn = 81;
    busy.cursorVisible = true;
    EXPECT_EQ(frameChecksum(busy), 0x3e3a965bU);
}

TEST(RecordingFormat, TheChecksumSeesEveryCellItsColorsAndTheCursor) {
    const Frame blank{};
    const std::uint32_t base = frameChecksum(blank);
    // Every change starts from a blank frame again, so a different sum can only come from the one
    // field just set.
    Frame changed = blank;
    changed.cells[24][79].ch = 'x';
    EXPECT_NE(frameChecksum(changed), base);
    changed = blank;
    changed.cells[0][0].fg = 8;
    EXPECT_NE(frameChecksum(changed), base);
    changed = blank;
    changed.cells[12][40].bg = 6;
    EXPECT_NE(frameChecksum(changed), base);
    changed = blank;
    // The cursor is still hidden here, so its position counts even when the player cannot see it.
    changed.cursorColumn = 81;
    EXPECT_NE(frameChecksum(changed), base);
    changed = blank;
    changed.cursorVisible = true;
    EXPECT_NE(frameChecksum(changed), base);
}

}  // namespace
}  // namespace wyrm
