#include "recording/recording_format.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace wyrm {

namespace {

struct NamedKey {
    std::string_view word;
    std::string_view key;
};

constexpr std::array<NamedKey, 5> kNamedKeys{{
    {"Space", " "},
    {"Enter", "\r"},
    {"Escape", "\x1b"},
    {"Backspace", "\b"},
    {"Tab", "\t"},
}};

constexpr std::string_view kScanPrefix = "scan:";
constexpr std::string_view kHexPrefix = "hex:";
constexpr std::size_t kLongestKey = 32;  // bytes of one key text; real keys are at most 4
constexpr std::size_t kLongestVersion = 40;

bool isGraphic(char c) {
    return c > ' ' && c < '\x7f';
}

template <typename Number>
std::optional<Number> wholeNumber(std::string_view word) {
    if (word.empty() ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    Number value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint32_t> checksumWord(std::string_view word) {
    if (word.size() != 8 || !std::all_of(word.begin(), word.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        })) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    std::from_chars(word.data(), word.data() + word.size(), value, 16);
    return value;
}

std::string hexWord(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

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

// Walks the lines of a recording, naming the line at fault in each complaint.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : rest_(text) {}

    [[nodiscard]] bool done() const { return rest_.empty(); }
    [[nodiscard]] std::size_t number() const { return number_; }

    std::string_view next() {
        ++number_;
        const std::size_t end = rest_.find('\n');
        if (end == std::string_view::npos) {
            fail("is cut short (it has no line end)");
        }
        const std::string_view line = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        const auto* stray = std::find_if_not(line.begin(), line.end(),
                                             [](char c) { return c == ' ' || isGraphic(c); });
        if (stray == line.end() - 1 && *stray == '\r') {
            fail("ends in a carriage return: a recording's lines end in a line feed alone");
        }
        if (stray != line.end()) {
            fail("holds characters no recording has: " + byteText(*stray) + " at column " +
                 std::to_string(stray - line.begin() + 1));
        }
        return line;
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw BadRecording("line " + std::to_string(number_) + " " + what);
    }

  private:
    std::string_view rest_;
    std::size_t number_ = 0;
};

// The value of a header line "<name> <value>".
std::string_view headerValue(LineReader& lines, std::string_view name) {
    if (lines.done()) {
        throw BadRecording("the recording ends inside its header");
    }
    const std::string_view line = lines.next();
    const std::vector<std::string_view> words = wordsOf(line);
    if (words.size() != 2 || words[0] != name || words[1].empty()) {
        lines.fail("should be '" + std::string(name) + " <value>'");
    }
    return words[1];
}

RecordedEvent readEvent(const LineReader& lines, const std::vector<std::string_view>& words) {
    const std::string_view kindWord = words[0];
    RecordedEvent event;
    event.line = lines.number();
    std::size_t expected = 3;
    if (kindWord == "key") {
        event.kind = RecordedKind::Key;
        expected = 4;
    } else if (kindWord == "interrupt") {
        event.kind = RecordedKind::Interrupt;
    } else if (kindWord == "cut") {
        event.kind = RecordedKind::Cut;
    } else {
        lines.fail("is no event of a recording: " + quoted(kindWord));
    }
    if (words.size() != expected) {
        lines.fail("has " + std::to_string(words.size()) + " words where a '" +
                   std::string(kindWord) + "' line has " + std::to_string(expected));
    }
    const auto millis = wholeNumber<std::uint32_t>(words[1]);
    if (!millis || *millis > kLongestGap) {
        lines.fail("gives an impossible time: " + quoted(words[1]) +
                   " (milliseconds, at most a day)");
    }
    event.millis = *millis;
    if (event.kind == RecordedKind::Key) {
        auto key = keyFromWord(words[2]);
        if (!key) {
            lines.fail("holds an unknown key text: " + quoted(words[2]));
        }
        event.key = std::move(*key);
    }
    const auto screen = checksumWord(words.back());
    if (!screen) {
        lines.fail("has no screen checksum (eight hex digits) at its end");
    }
    event.screen = *screen;
    return event;
}

}  // namespace

std::size_t Recording::keyCount() const {
    return static_cast<std::size_t>(std::count_if(
        events.begin(), events.end(), [](const auto& e) { return e.kind == RecordedKind::Key; }));
}

void requireRecordingSize(std::size_t bytes) {
    if (bytes > kLargestRecording) {
        throw BadRecording("the file is too large to be a recording (more than " +
                           std::to_string(kLargestRecording >> 20U) + " MiB)");
    }
}

Recording parseRecording(std::string_view text) {
    requireRecordingSize(text.size());
    LineReader lines(text);
    const std::string magicLine = std::string(kRecordingMagic) + " ";
    if (!text.starts_with(magicLine)) {
        throw BadRecording("this is not a wyrmdelve recording");
    }
    const std::string_view formatWord = headerValue(lines, kRecordingMagic);
    if (wholeNumber<int>(formatWord) != kRecordingFormat) {
        throw BadRecording("the recording is of format version " + quoted(formatWord) +
                           ", this game reads version " + std::to_string(kRecordingFormat));
    }
    Recording recording;
    recording.gameVersion = headerValue(lines, "game");
    if (recording.gameVersion.size() > kLongestVersion) {
        lines.fail("names a game version too long to be one");
    }
    const auto seed = wholeNumber<std::uint64_t>(headerValue(lines, "seed"));
    if (!seed) {
        lines.fail("gives a seed that is no whole number from 0 to 18446744073709551615");
    }
    recording.seed = *seed;
    while (!lines.done()) {
        const std::vector<std::string_view> words = wordsOf(lines.next());
        if (words[0] == "end") {
            const auto screen = words.size() == 2 ? checksumWord(words[1]) : std::nullopt;
            if (!screen) {
                lines.fail("should be 'end' and the final screen's checksum");
            }
            recording.finalScreen = *screen;
            if (!lines.done()) {
                lines.next();
                lines.fail("follows the end line");
            }
            break;
        }
        if (!recording.events.empty() && recording.events.back().kind != RecordedKind::Key) {
            lines.fail("follows the end of the recorded game");
        }
        recording.events.push_back(readEvent(lines, words));
    }
    return recording;
}

std::string recordingHeader(std::string_view gameVersion, std::uint64_t seed) {
    return std::string(kRecordingMagic) + " " + std::to_string(kRecordingFormat) + "\ngame " +
           std::string(gameVersion) + "\nseed " + std::to_string(seed) + "\n";
}

std::string eventLine(const RecordedEvent& event) {
    std::string line;
    switch (event.kind) {
        case RecordedKind::Key:
            line = "key";
            break;
        case RecordedKind::Interrupt:
            line = "interrupt";
            break;
        case RecordedKind::Cut:
            line = "cut";
            break;
    }
    line += ' ';
    line += std::to_string(event.millis);
    line += ' ';
    if (event.kind == RecordedKind::Key) {
        line += keyWord(event.key);
        line += ' ';
    }
    line += hexWord(event.screen);
    line += '\n';
    return line;
}

std::string endLine(std::uint32_t finalScreen) {
    return "end " + hexWord(finalScreen) + "\n";
}

std::string keyWord(std::string_view key) {
    if (key.size() == 1 && isGraphic(key[0])) {
        return std::string(key);
    }
    for (const NamedKey& named : kNamedKeys) {
        if (key == named.key) {
            return std::string(named.word);
        }
    }
    if (key.size() == 2 && key[0] == '\0') {
        return std::string(kScanPrefix) + std::to_string(static_cast<unsigned char>(key[1]));
    }
    std::string word(kHexPrefix);
    for (char c : key) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
        word += pair;
    }
    return word;
}

std::optional<std::string> keyFromWord(std::string_view word) {
    if (word.size() == 1 && isGraphic(word[0])) {
        return std::string(word);
    }
    for (const NamedKey& named : kNamedKeys) {
        if (word == named.word) {
            return std::string(named.key);
        }
    }
    if (word.starts_with(kScanPrefix)) {
        const std::string_view digits = word.substr(kScanPrefix.size());
        const auto code = digits.size() <= 3 ? wholeNumber<unsigned>(digits) : std::nullopt;
        if (!code || *code > 255) {
            return std::nullopt;
        }
        return std::string{'\0', static_cast<char>(*code)};
    }
    if (word.starts_with(kHexPrefix)) {
        const std::string_view digits = word.substr(kHexPrefix.size());
        if (digits.size() % 2 != 0 || digits.size() > 2 * kLongestKey) {
            return std::nullopt;
        }
        std::string key;
        for (std::size_t i = 0; i < digits.size(); i += 2) {
            const std::string_view pair = digits.substr(i, 2);
            if (!std::all_of(pair.begin(), pair.end(), [](char c) {
                    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                })) {
                return std::nullopt;
            }
            unsigned byte = 0;
            std::from_chars(pair.data(), pair.data() + 2, byte, 16);
            key += static_cast<char>(byte);
        }
        return key;
    }
    return std::nullopt;
}

std::uint32_t frameChecksum(const Frame& frame) {
    // FNV style over the cells' bytes, eight at a time in three lanes that
    // do not wait on one another: replays and recordings take it at every key.
    constexpr std::uint64_t kPrime = 0x100000001B3ULL;
    constexpr std::size_t kBytes = sizeof(CellGrid);
    static_assert(kBytes == std::size_t{kRows} * kColumns * 3 && kBytes % 24 == 0,
                  "the cells are packed bytes, in whole blocks of three words");
    const auto* bytes = reinterpret_cast<const unsigned char*>(frame.cells.data());
    std::array<std::uint64_t, 3> lanes{0xCBF29CE484222325ULL, 1, 2};
    for (std::size_t at = 0; at < kBytes; at += 24) {
        for (std::size_t lane = 0; lane < 3; ++lane) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + at + 8 * lane, sizeof word);
            lanes[lane] = (lanes[lane] ^ word) * kPrime;
        }
    }
    std::uint64_t hash = lanes[0];
    for (const std::uint64_t value :
         {lanes[1], lanes[2], std::uint64_t(frame.cursorRow), std::uint64_t(frame.cursorColumn),
          std::uint64_t(frame.cursorVisible ? 1 : 0)}) {
        hash = (hash ^ value) * kPrime;
        hash ^= hash >> 29U;
    }
    return static_cast<std::uint32_t>(hash ^ (hash >> 32U));
}

}  // namespace wyrm
