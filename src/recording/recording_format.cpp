/*
 * Turns game events into the lines of a recording and back, and reduces a screen to the 32-bit
 * number those lines carry. eventLine and endLine build their text from keyWord and hexWord;
 * keyFromWord undoes keyWord for the reader, so the two have to change together. parseRecording
 * drives a RecordingReader over text in memory and collects what it hands out. No state is kept
 * between calls.
 */
#include "recording/recording_format.hpp"

#include "recording/recording_reader.hpp"
#include "recording/recording_words.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace wyrm {

namespace {

using namespace recording_words;

struct NamedKey {
    std::string_view word;
    std::string_view key;
};

// Searched by key text when writing and by word when reading, so neither column may hold a
// duplicate. A changed word would make recordings that already hold it unreadable.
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

}  // namespace

std::size_t Recording::keyCount() const {
    return static_cast<std::size_t>(std::count_if(
        events.begin(), events.end(), [](const auto& e) { return e.kind == RecordedKind::Key; }));
}

// A size of exactly the limit passes. The shift by 20 turns bytes into the 64 MiB the message
// names.
void requireRecordingSize(std::uint64_t bytes) {
    if (bytes > kLargestRecording) {
        throw BadRecording("the file is too large to be a recording (more than " +
                           std::to_string(kLargestRecording >> 20U) + " MiB)");
    }
}

// The reader knows the final screen only once next() has run dry, so the events are drained first.
// A TextSource never grows, so nothing from next() means the end here, not a wait.
Recording parseRecording(std::string_view text) {
    TextSource source(text);
    RecordingReader reader(source);
    Recording recording;
    recording.gameVersion = reader.gameVersion();
    recording.seed = reader.seed();
    while (auto event = reader.next()) {
        recording.events.push_back(std::move(*event));
    }
    recording.finalScreen = reader.finalScreen();
    return recording;
}

// Version "0.1.0" and seed 1234 give the lines "wyrmdelve-recording 2", "game 0.1.0" and "seed
// 1234". The version must be one word without spaces: the reader takes exactly two words on that
// line.
std::string recordingHeader(std::string_view gameVersion, std::uint64_t seed) {
    return std::string(kRecordingMagic) + " " + std::to_string(kRecordingFormat) + "\ngame " +
           std::string(gameVersion) + "\nseed " + std::to_string(seed) + "\n";
}

// A Key "n" after 250 ms on screen 0x1f0c33a2 becomes "key 250 n 1f0c33a2". Resumed returns early
// because its line carries no time.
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
        case RecordedKind::Resumed:
            return resumedLine(event.screen);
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

std::string resumedLine(std::uint32_t screen) {
    return "resumed " + hexWord(screen) + "\n";
}

// Tries the forms from most to least readable, and hex takes whatever is left. A zero byte
// followed by 72 gives scan:72, and the bytes c3 a9 give hex:c3a9. An empty key gives a bare
// "hex:", which keyFromWord reads back as empty.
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
        // Without the cast, a byte such as c3 would be negative where char is signed, and would
        // print as ffffffc3, cut to "ff" by the buffer.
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
        // Three digits can still say 256 to 999, hence the second test. Leading zeros pass:
        // scan:007 is code 7.
        const auto code = digits.size() <= 3 ? wholeNumber<unsigned>(digits) : std::nullopt;
        if (!code || *code > 255) {
            return std::nullopt;
        }
        return std::string{'\0', static_cast<char>(*code)};
    }
    if (word.starts_with(kHexPrefix)) {
        const std::string_view digits = word.substr(kHexPrefix.size());
        // A byte takes two digits, so at most 64 digits are let through for the 32 bytes of a key.
        if (digits.size() % 2 != 0 || digits.size() > 2 * kLongestKey) {
            return std::nullopt;
        }
        std::string key;
        for (std::size_t i = 0; i < digits.size(); i += 2) {
            const std::string_view pair = digits.substr(i, 2);
            if (!std::all_of(pair.begin(), pair.end(), isHexDigit)) {
                return std::nullopt;
            }
            unsigned byte = 0;
            // Both characters are known to be hex digits by now, so the conversion cannot fail:
            // "c3" gives 195.
            std::from_chars(pair.data(), pair.data() + 2, byte, 16);
            key += static_cast<char>(byte);
        }
        return key;
    }
    return std::nullopt;
}

// The result is stored in recordings, so another constant, lane order or mixing step would make
// existing checksums stop matching.
std::uint32_t frameChecksum(const Frame& frame) {
    // FNV style over the cells' bytes, eight at a time in three lanes that
    // do not wait on one another: replays and recordings take it at every key.
    // Each eight bytes are read as a little-endian word whatever the host's
    // order, so a recording checks out on every machine.
    constexpr std::uint64_t kPrime = 0x100000001B3ULL;
    constexpr std::size_t kBytes = sizeof(CellGrid);
    // A size that is no multiple of 24 would send the last round past the end of the cells, and
    // padding would bring bytes into the sum that show nothing on the screen.
    static_assert(kBytes == std::size_t{kRows} * kColumns * 3 && kBytes % 24 == 0,
                  "the cells are packed bytes, in whole blocks of three words");
    const auto* bytes = reinterpret_cast<const unsigned char*>(frame.cells.data());
    // The lanes start apart, so the same words fed to two of them still leave different values.
    std::array<std::uint64_t, 3> lanes{0xCBF29CE484222325ULL, 1, 2};
    for (std::size_t at = 0; at < kBytes; at += 24) {
        for (std::size_t lane = 0; lane < 3; ++lane) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + at + 8 * lane, sizeof word);
            if constexpr (std::endian::native == std::endian::big) {
                word = __builtin_bswap64(word);
            }
            lanes[lane] = (lanes[lane] ^ word) * kPrime;
        }
    }
    std::uint64_t hash = lanes[0];
    // The cursor's row and column count even while it is hidden.
    for (const std::uint64_t value :
         {lanes[1], lanes[2], std::uint64_t(frame.cursorRow), std::uint64_t(frame.cursorColumn),
          std::uint64_t(frame.cursorVisible ? 1 : 0)}) {
        hash = (hash ^ value) * kPrime;
        // Multiplying carries changes only towards the higher bits; the shift brings them back
        // down before the next value.
        hash ^= hash >> 29U;
    }
    return static_cast<std::uint32_t>(hash ^ (hash >> 32U));
}

}  // namespace wyrm
