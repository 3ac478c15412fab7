// Any bytes, split into reads at any points and with any pauses between
// them: the decoder hands out only well-formed key texts, holds nothing back
// once the escape wait is over, and never loops. A mouse report or an 8-bit
// control sequence put in front of any bytes is taken whole: no character
// key comes of it, and the bytes after it make the keys they make alone.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/key_decoder.hpp"

namespace {

void check(const std::string& key) {
    const bool character = key.size() == 1 && key[0] != '\0';
    const bool scanCode = key.size() == 2 && key[0] == '\0' && key[1] != '\0';
    if (!character && !scanCode) {
        std::abort();
    }
}

// Every key of the bytes read at once, the escape wait over at the end.
std::vector<std::string> allKeys(std::string_view bytes) {
    wyrm::KeyDecoder decoder;
    decoder.feed(bytes);
    std::vector<std::string> keys;
    while (auto key = decoder.next(std::chrono::milliseconds(0))) {
        keys.push_back(std::move(*key));
    }
    while (auto key = decoder.next(wyrm::kEscapeWait)) {
        keys.push_back(std::move(*key));
    }
    return keys;
}

// The first four bytes shape an old-style mouse report (ESC [ M and three
// bytes of any value) and an 8-bit CSI sequence (parameter bytes and a final
// byte); the rest follows each.
void checkSequencesInFront(std::string_view bytes) {
    if (bytes.size() < 4) {
        return;
    }
    const std::string_view rest = bytes.substr(4);
    const std::vector<std::string> alone = allKeys(rest);
    const std::string report = "\x1b[M" + std::string(bytes.substr(0, 3));
    if (allKeys(report + std::string(rest)) != alone) {
        std::abort();
    }
    std::string csi = "\x9b";
    for (std::size_t i = 0; i < 3; ++i) {
        csi += static_cast<char>(0x30 + (static_cast<unsigned char>(bytes[i]) & 0x0F));
    }
    csi += static_cast<char>(0x40 + static_cast<unsigned char>(bytes[3]) % 0x3F);
    std::vector<std::string> keys = allKeys(csi + std::string(rest));
    // At most a key without a character (a cursor or function key) comes first.
    if (keys.size() == alone.size() + 1 && keys.front().size() == 2 && keys.front()[0] == '\0') {
        keys.erase(keys.begin());
    }
    if (keys != alone) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace std::chrono_literals;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkSequencesInFront(bytes);
    // The pure function: a settled answer once timed out, always progress.
    for (bool timedOut : {false, true}) {
        const wyrm::DecodedKey decoded = wyrm::decodeKey(bytes, timedOut);
        if (!bytes.empty() && decoded.kind != wyrm::DecodedKey::Kind::Incomplete &&
            (decoded.length == 0 || decoded.length > bytes.size())) {
            std::abort();
        }
        if (timedOut && !bytes.empty() && decoded.kind == wyrm::DecodedKey::Kind::Incomplete) {
            std::abort();
        }
        if (decoded.kind == wyrm::DecodedKey::Kind::Key) {
            check(decoded.text);
        }
    }
    // The reader's way: the first byte of each step says how many bytes
    // arrive and how long the terminal stayed quiet after them.
    wyrm::KeyDecoder decoder;
    std::size_t at = 0;
    std::chrono::milliseconds idle{0};
    while (at < size) {
        const std::uint8_t control = data[at++];
        const std::size_t take = std::min<std::size_t>(control & 0x0F, size - at);
        // Sometimes the reader was too busy to ask for keys in between.
        if ((control & 0x0F) == 0x0F) {
            idle += std::chrono::milliseconds(40);
        }
        decoder.feed(bytes.substr(at, take), idle);
        at += take;
        idle = std::chrono::milliseconds((control >> 4) * 5);
        if ((control & 0x0F) == 0x0F) {
            continue;
        }
        while (auto key = decoder.next(idle)) {
            check(*key);
        }
    }
    while (auto key = decoder.next(wyrm::kEscapeWait)) {
        check(*key);
    }
    if (decoder.waiting()) {
        std::abort();  // bytes held after the wait would delay a key forever
    }
    return 0;
}
