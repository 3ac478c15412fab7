// Any bytes, split into reads at any points and with any pauses between
// them: the decoder hands out only well-formed key texts, holds nothing back
// once the escape wait is over, and never loops.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/key_decoder.hpp"

namespace {

void check(const std::string& key) {
    const bool character = key.size() == 1 && key[0] != '\0';
    const bool scanCode = key.size() == 2 && key[0] == '\0' && key[1] != '\0';
    if (!character && !scanCode) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace std::chrono_literals;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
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
