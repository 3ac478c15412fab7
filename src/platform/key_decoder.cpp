#include "platform/key_decoder.hpp"

#include <cstdint>
#include <optional>

#include "platform/cp437.hpp"
#include "platform/terminal.hpp"

namespace wyrm {

namespace {

constexpr char kEsc = '\x1b';
// The 8-bit forms of "ESC [" and "ESC O", which a terminal set to send 8-bit
// controls uses.
constexpr unsigned char kCsi = 0x9B;
constexpr unsigned char kSs3 = 0x8F;

// PC scan codes of the keys that give no character.
enum Scan : unsigned char {
    F1 = 59,
    F2 = 60,
    F3 = 61,
    F4 = 62,
    F5 = 63,
    F6 = 64,
    F7 = 65,
    F8 = 66,
    F9 = 67,
    F10 = 68,
    Home = 71,
    Up = 72,
    PageUp = 73,
    Left = 75,
    Right = 77,
    End = 79,
    Down = 80,
    PageDown = 81,
    Insert = 82,
    Delete = 83,
    F11 = 133,
    F12 = 134,
};

DecodedKey keyOf(std::size_t length, std::string text) {
    return DecodedKey{DecodedKey::Kind::Key, length, std::move(text)};
}
DecodedKey ignored(std::size_t length) {
    return DecodedKey{DecodedKey::Kind::Ignored, length, {}};
}
DecodedKey incomplete() {
    return DecodedKey{};
}

// The scan code of a final letter shared by CSI and SS3 sequences
// (cursor keys, Home/End, F1-F4); 0 for none.
unsigned char scanOfLetter(char final) {
    switch (final) {
        case 'A':
            return Up;
        case 'B':
            return Down;
        case 'C':
            return Right;
        case 'D':
            return Left;
        case 'H':
            return Home;
        case 'F':
            return End;
        case 'P':
            return F1;
        case 'Q':
            return F2;
        case 'R':
            return F3;
        case 'S':
            return F4;
        default:
            return 0;
    }
}

// The scan code of "ESC [ n ~" (vt220 style, as xterm, tmux, screen and the
// Linux console send for the editing and function keys); 0 for none.
unsigned char scanOfNumber(int n) {
    switch (n) {
        case 1:
        case 7:
            return Home;
        case 2:
            return Insert;
        case 3:
            return Delete;
        case 4:
        case 8:
            return End;
        case 5:
            return PageUp;
        case 6:
            return PageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return static_cast<unsigned char>(F1 + (n - 11));
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return static_cast<unsigned char>(F6 + (n - 17));
        case 23:
            return F11;
        case 24:
            return F12;
        default:
            return 0;
    }
}

DecodedKey scanKey(std::size_t length, unsigned char scan) {
    return scan == 0 ? ignored(length) : keyOf(length, key::scan(scan));
}

// What a sequence cut short by the wait is: dropped, never letters.
DecodedKey unfinished(std::size_t length, bool timedOut) {
    return timedOut ? ignored(length) : incomplete();
}

// A control sequence from its start: "ESC [ ..." or the 8-bit CSI byte,
// whose parameters begin at `start`.
DecodedKey decodeCsi(std::string_view bytes, std::size_t start, bool timedOut) {
    if (bytes.size() > start && bytes[start] == '[') {
        // The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
        if (bytes.size() < start + 2) {
            return unfinished(bytes.size(), timedOut);
        }
        const char final = bytes[start + 1];
        if (final >= 'A' && final <= 'E') {
            return keyOf(start + 2, key::scan(static_cast<unsigned char>(F1 + (final - 'A'))));
        }
        return ignored(final >= 0x40 && final <= 0x7E ? start + 2 : start + 1);
    }
    if (bytes.size() > start && bytes[start] == 'M') {
        // A mouse report of the oldest kind (a terminal left in mouse mode by
        // an earlier program): button, column and row follow as three bytes
        // of any value, and none of them is a key.
        const std::size_t length = start + 4;
        return bytes.size() >= length ? ignored(length) : unfinished(bytes.size(), timedOut);
    }
    int first = -1;  // the first parameter; modifiers after ';' do not matter
    bool inFirst = true;
    for (std::size_t i = start; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= '0' && b <= '9') {
            if (inFirst) {
                first = (first < 0 ? 0 : first) * 10 + (b - '0');
                if (first > 999) {
                    first = 999;
                }
            }
            continue;
        }
        if (b == ';' || b == ':') {
            inFirst = false;
            continue;
        }
        if ((b >= 0x3C && b <= 0x3F) || (b >= 0x20 && b <= 0x2F && b != '$')) {
            continue;  // private markers and intermediates: no key of ours
        }
        if (b == '$' || (b >= 0x40 && b <= 0x7E)) {
            // '$' ends rxvt's shifted editing keys (ESC [ 3 $).
            const std::size_t length = i + 1;
            if (b == '~' || b == '$' || b == '^' || b == '@') {
                return scanKey(length, first < 0 ? 0 : scanOfNumber(first));
            }
            if (first > 1 && bytes[i] >= 'P' && bytes[i] <= 'S') {
                // "ESC [ 2 P" deletes characters on output; only "ESC [ 1 ; 2 P" is F1.
                return ignored(length);
            }
            return scanKey(length, scanOfLetter(bytes[i]));
        }
        return ignored(i);  // a control byte breaks the sequence; it is read on its own
    }
    return unfinished(bytes.size(), timedOut);
}

// "ESC O x" (or the 8-bit SS3 byte and x, with x at `start`): the
// application-mode cursor keys, F1-F4 and the keypad.
DecodedKey decodeSs3(std::string_view bytes, std::size_t start, bool timedOut) {
    std::size_t i = start;
    while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) {
        ++i;  // modifiers
    }
    if (i >= bytes.size()) {
        return unfinished(bytes.size(), timedOut);
    }
    const char final = bytes[i];
    const std::size_t length = i + 1;
    if (final == 'M') {
        return keyOf(length, key::kEnter);
    }
    if (final >= 'p' && final <= 'y') {
        return keyOf(length, std::string(1, static_cast<char>('0' + (final - 'p'))));
    }
    switch (final) {
        case 'j':
            return keyOf(length, "*");
        case 'k':
            return keyOf(length, "+");
        case 'l':
            return keyOf(length, ",");
        case 'm':
            return keyOf(length, "-");
        case 'n':
            return keyOf(length, ".");
        case 'o':
            return keyOf(length, "/");
        case 'X':
            return keyOf(length, "=");
        default:
            break;
    }
    const auto b = static_cast<unsigned char>(final);
    if (b < 0x40 || b > 0x7E) {
        return ignored(i);
    }
    return scanKey(length, scanOfLetter(final));
}

DecodedKey decodeEscape(std::string_view bytes, bool timedOut) {
    if (bytes.size() == 1) {
        return timedOut ? keyOf(1, key::kEscape) : incomplete();
    }
    switch (bytes[1]) {
        case '[':
            return decodeCsi(bytes, 2, timedOut);
        case 'O':
            return decodeSs3(bytes, 2, timedOut);
        case kEsc:
            return keyOf(1, key::kEscape);  // Escape pressed twice
        default:
            break;
    }
    // Alt with a key: no key of the game (a PC gives it no character either).
    return ignored(static_cast<unsigned char>(bytes[1]) < 0x80 ? 2 : 1);
}

// A UTF-8 character, taken whole so that none of its bytes is read as
// something else. One the screen can show (the accented letters of code
// page 437: e, n and u with their marks, and the rest of its upper half) is
// a key whose text is that code page 437 character, so a name keeps it;
// any other is no key of the game.
DecodedKey decodeUtf8(std::string_view bytes, bool timedOut) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0FU;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07U;
    } else {
        return ignored(1);
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) {
            return unfinished(bytes.size(), timedOut);
        }
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0U) != 0x80U) {
            return ignored(1);
        }
        code = (code << 6U) | (next & 0x3FU);
    }
    const std::optional<std::uint8_t> shown = cp437For(code);
    if (!shown || *shown < 0x80) {
        return ignored(length);  // ASCII is only ever taken as its own byte
    }
    return keyOf(length, std::string(1, static_cast<char>(*shown)));
}

}  // namespace

DecodedKey decodeKey(std::string_view bytes, bool timedOut) {
    if (bytes.empty()) {
        return incomplete();
    }
    const auto b = static_cast<unsigned char>(bytes[0]);
    if (b == static_cast<unsigned char>(kEsc)) {
        return decodeEscape(bytes, timedOut);
    }
    if (b == 0x7F || b == 0x08) {
        return keyOf(1, key::kBackspace);
    }
    if (b == '\r' || b == '\n') {
        return keyOf(1, key::kEnter);
    }
    if (b == 0) {
        return ignored(1);
    }
    if (b == kCsi) {
        return decodeCsi(bytes, 1, timedOut);
    }
    if (b == kSs3) {
        return decodeSs3(bytes, 1, timedOut);
    }
    if (b >= 0x80) {
        return decodeUtf8(bytes, timedOut);
    }
    return keyOf(1, std::string(1, bytes[0]));
}

void KeyDecoder::feed(std::string_view bytes, std::chrono::milliseconds idle) {
    if (idle >= kEscapeWait) {
        while (auto key = decodeHeld(true)) {
            settled_.push_back(std::move(*key));
        }
    }
    bytes_.append(bytes);
}

std::optional<std::string> KeyDecoder::next(std::chrono::milliseconds idle) {
    if (!settled_.empty()) {
        std::string key = std::move(settled_.front());
        settled_.pop_front();
        return key;
    }
    return decodeHeld(idle >= kEscapeWait);
}

std::optional<std::string> KeyDecoder::decodeHeld(bool timedOut) {
    while (start_ < bytes_.size()) {
        DecodedKey decoded = decodeKey(std::string_view(bytes_).substr(start_), timedOut);
        if (decoded.kind == DecodedKey::Kind::Incomplete) {
            return std::nullopt;
        }
        // Keys are taken from the front by moving a mark, not by erasing:
        // a long paste is decoded in time proportional to its length.
        start_ += decoded.length;
        if (start_ == bytes_.size()) {
            bytes_.clear();
            start_ = 0;
        } else if (start_ >= 4096 && start_ >= bytes_.size() / 2) {
            bytes_.erase(0, start_);
            start_ = 0;
        }
        if (decoded.kind == DecodedKey::Kind::Key) {
            return std::move(decoded.text);
        }
    }
    return std::nullopt;
}

}  // namespace wyrm
