/*
 * Draws bytes from a ByteSource through one buffer, cuts them into lines and hands out checked
 * events one at a time. The constructor takes in the header, then next() is called until it gives
 * nothing. Both go through nextLine, which keeps the line number and byte offsets that messages
 * and callers rely on. Lines and their words are views into the buffer, so they hold only until
 * the next line is read. When nothing comes back, waiting_ tells a line not yet written from the
 * end of the events.
 */
#include "recording/recording_reader.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

#include "recording/recording_words.hpp"

namespace wyrm {

namespace {

using namespace recording_words;

constexpr std::size_t kLongestVersion = 40;
// No sound line comes near this (a key line with the longest key text is
// under a hundred bytes): a longer one is refused rather than gathered.
constexpr std::size_t kLongestLine = 256;
// Far larger than kLongestLine on purpose: nextLine refills with at most 256 unread bytes left
// over, so there is room to read into. With no room, a read of 0 would pass for the end.
constexpr std::size_t kChunk = 1U << 16U;
// How long the header of a file still being written is waited for at a
// time: a recording writes it whole when it starts, so this is seldom.
constexpr std::chrono::milliseconds kHeaderWait{50};

// Spaces are not merged: "cut  7" with two spaces gives "cut", an empty word and "7", which then
// fails the word count or a value check. Even an empty line yields one empty word, so words[0]
// exists for next().
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start <= line.size();) {
        const std::size_t space = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

// A byte that has no place in a recording, as a message names it.
std::string byteText(char c) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", static_cast<unsigned char>(c));
    return text;
}

// A word of a faulty line, fit to be quoted in a message.
std::string quoted(std::string_view word) {
    constexpr std::size_t kShown = 24;
    std::string text(1, '\'');
    text += word.substr(0, kShown);
    text += word.size() > kShown ? "...'" : "'";
    return text;
}

// The count takes in the name itself: a key line has its name, the time, the key text and the
// checksum, which makes 4.
struct EventWords {
    std::string_view name;
    RecordedKind kind;
    std::size_t words;
};

constexpr EventWords kEventWords[] = {
    {"key", RecordedKind::Key, 4},
    {"interrupt", RecordedKind::Interrupt, 3},
    {"cut", RecordedKind::Cut, 3},
    {"resumed", RecordedKind::Resumed, 2},
};

}  // namespace

// Only the view moves forward, so the text must outlive the source. Once it is used up, each call
// returns 0.
std::size_t TextSource::readSome(char* into, std::size_t room) {
    const std::size_t n = std::min(room, rest_.size());
    std::memcpy(into, rest_.data(), n);
    rest_.remove_prefix(n);
    return n;
}

RecordingReader::RecordingReader(ByteSource& source, HeaderWait headerWait)
    : source_(source), awaitHeader_(std::move(headerWait)), buffer_(kChunk) {
    // Whatever else a file holds, it is judged by its first bytes first.
    const std::string magic = std::string(kRecordingMagic) + " ";
    // A source may give a few bytes at a time, so reading goes on until the magic can be compared
    // in full. A 0 from a growing source must not set sourceDone_, or the rest of the header would
    // never be read.
    while (end_ < magic.size() && !sourceDone_) {
        const std::size_t n = source_.readSome(buffer_.data() + end_, buffer_.size() - end_);
        if (n == 0 && source_.mayGrow()) {
            awaitHeader();
            continue;
        }
        sourceDone_ = n == 0;
        end_ += n;
    }
    if (!std::string_view(buffer_.data(), end_).starts_with(magic)) {
        throw BadRecording("this is not a wyrmdelve recording");
    }
    // The magic is in the buffer and still unread, so this cannot come back empty and needs no
    // check.
    const auto first = headerLine();
    const std::string_view formatWord = first->substr(magic.size());
    const auto format = wholeNumber<int>(formatWord);
    if (!format || *format < kOldestRecordingFormat || *format > kRecordingFormat) {
        throw BadRecording("the recording is of format version " + quoted(formatWord) +
                           ", this game reads versions " + std::to_string(kOldestRecordingFormat) +
                           " to " + std::to_string(kRecordingFormat));
    }
    format_ = *format;
    // Copied into a string at once, because reading the seed line may move the buffer under the
    // view.
    gameVersion_ = headerValue("game");
    if (gameVersion_.size() > kLongestVersion) {
        fail("names a game version too long to be one");
    }
    const auto seed = wholeNumber<std::uint64_t>(headerValue("seed"));
    if (!seed) {
        fail("gives a seed that is no whole number from 0 to 18446744073709551615");
    }
    seed_ = *seed;
    headerEnd_ = consumed_;
    endOffset_ = consumed_;
}

void RecordingReader::fail(const std::string& what) const {
    throw BadRecording("line " + std::to_string(lineNumber_) + " " + what);
}

// Returns a line, or nothing in two cases: all bytes are used up and the source is done, or
// waiting_ is set because the line is not complete yet. Faulty lines throw.
std::optional<std::string_view> RecordingReader::nextLine() {
    for (;;) {
        const auto* start = buffer_.data() + begin_;
        const auto* stop = buffer_.data() + end_;
        const auto* feed = std::find(start, stop, '\n');
        if (feed != stop || sourceDone_ || end_ - begin_ > kLongestLine) {
            if (start == stop && sourceDone_) {
                return std::nullopt;
            }
            // Counted before the checks, so that fail names this line and not the one before.
            ++lineNumber_;
            const std::string_view line(start, static_cast<std::size_t>(feed - start));
            const auto* stray = std::find_if_not(line.begin(), line.end(),
                                                 [](char c) { return c == ' ' || isGraphic(c); });
            if (stray == line.end() - 1 && *stray == '\r' && feed != stop) {
                fail("ends in a carriage return: a recording's lines end in a line feed alone");
            }
            if (stray != line.end()) {
                fail("holds characters no recording has: " + byteText(*stray) + " at column " +
                     std::to_string(stray - line.begin() + 1));
            }
            // With no line feed and a source not yet done, only the length limit can have led
            // here.
            if (feed == stop && !sourceDone_) {
                fail("is too long to be a line of a recording");
            }
            if (feed == stop) {
                fail("is cut short (it has no line end)");
            }
            // consumed_ counts from the start of the file, while begin_ is a place in the buffer
            // and goes back to 0 at a refill. A 16-character line at offset 100 sets lineStart_ to
            // 100 and consumed_ to 117, line feed included.
            lineStart_ = consumed_;
            const std::size_t length = line.size() + 1;
            consumed_ += length;
            begin_ += length;
            return line;
        }
        // Keep the partial line at the front and read more behind it.
        std::memmove(buffer_.data(), start, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        const std::size_t n = source_.readSome(buffer_.data() + end_, buffer_.size() - end_);
        if (n == 0 && source_.mayGrow()) {
            // The line is still to be written; what there is of it stays.
            waiting_ = true;
            return std::nullopt;
        }
        // On 0 the loop runs once more: an empty buffer then ends the reading, and leftover bytes
        // are reported as a line cut short.
        sourceDone_ = n == 0;
        end_ += n;
    }
}

void RecordingReader::awaitHeader() {
    if (awaitHeader_) {
        awaitHeader_();
    } else {
        source_.awaitMore(kHeaderWait, {});
    }
}

// Unlike next(), this does not hand "not yet" to the caller: it waits and retries until the line
// comes, the source ends or something throws.
std::optional<std::string_view> RecordingReader::headerLine() {
    auto line = nextLine();
    while (!line && waiting_) {
        waiting_ = false;
        awaitHeader();
        line = nextLine();
    }
    waiting_ = false;
    return line;
}

// The value is a view into the buffer, to be used or copied before another line is read.
std::string_view RecordingReader::headerValue(std::string_view name) {
    const auto line = headerLine();
    if (!line) {
        throw BadRecording("the recording ends inside its header");
    }
    const std::vector<std::string_view> words = wordsOf(*line);
    if (words.size() != 2 || words[0] != name || words[1].empty()) {
        fail("should be '" + std::string(name) + " <value>'");
    }
    return words[1];
}

std::optional<RecordedEvent> RecordingReader::next() {
    waiting_ = false;
    // Keeps further calls quiet once the events have ended, even if the file has grown since.
    if (over_) {
        return std::nullopt;
    }
    const auto line = nextLine();
    if (!line && waiting_) {
        return std::nullopt;
    }
    // The source ended without an end line: finalScreen_ stays empty and endOffset_ is the end of
    // the last whole line.
    if (!line) {
        over_ = true;
        endOffset_ = consumed_;
        return std::nullopt;
    }
    const std::vector<std::string_view> words = wordsOf(*line);
    if (words[0] == "end") {
        const auto screen = words.size() == 2 ? checksumWord(words[1]) : std::nullopt;
        if (!screen) {
            fail("should be 'end' and the final screen's checksum");
        }
        over_ = true;
        finalScreen_ = *screen;
        endOffset_ = lineStart_;
        // A file still being written is not waited on past its end line.
        if (nextLine()) {
            fail("follows the end line");
        }
        waiting_ = false;
        return std::nullopt;
    }
    // A resumed line in a version 1 file is refused just like an unknown word.
    const auto* kind = std::find_if(std::begin(kEventWords), std::end(kEventWords),
                                    [&](const EventWords& e) { return e.name == words[0]; });
    if (kind == std::end(kEventWords) ||
        (kind->kind == RecordedKind::Resumed && format_ < kRecordingFormat)) {
        fail("is no event of a recording: " + quoted(words[0]));
    }
    // Not even a resumed line may follow an interrupt or a cut. An end line may, since it was
    // dealt with above.
    if (previous_ == RecordedKind::Interrupt || previous_ == RecordedKind::Cut) {
        fail("follows the end of the recorded game");
    }
    // The indexes into words below rely on this count.
    if (words.size() != kind->words) {
        fail("has " + std::to_string(words.size()) + " words where a '" + std::string(words[0]) +
             "' line has " + std::to_string(kind->words));
    }
    RecordedEvent event{.kind = kind->kind, .line = lineNumber_, .offset = lineStart_};
    if (event.kind != RecordedKind::Resumed) {
        const auto millis = wholeNumber<std::uint32_t>(words[1]);
        if (!millis || *millis > kLongestGap) {
            fail("gives an impossible time: " + quoted(words[1]) +
                 " (milliseconds, at most a day)");
        }
        event.millis = *millis;
    }
    if (event.kind == RecordedKind::Key) {
        auto key = keyFromWord(words[2]);
        if (!key) {
            fail("holds an unknown key text: " + quoted(words[2]));
        }
        event.key = std::move(*key);
        ++keysRead_;
    }
    // The checksum is the last word whatever the kind: the fourth for a key, the second for
    // resumed.
    const auto screen = checksumWord(words.back());
    if (!screen) {
        fail("has no screen checksum (eight hex digits) at its end");
    }
    event.screen = *screen;
    previous_ = event.kind;
    return event;
}

}  // namespace wyrm
