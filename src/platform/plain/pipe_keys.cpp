/*
 * Bytes fed in become key texts on a queue, which take empties from the front.
 */
#include "platform/plain/pipe_keys.hpp"

#include "platform/terminal.hpp"

namespace wyrm {

void PipeKeys::feed(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The flag outlives the call, so "\r" ending one read and "\n" opening the next make one
        // Enter.
        const bool lineEndGoesOn = afterReturn_ && byte == '\n';
        afterReturn_ = byte == '\r';
        if (lineEndGoesOn || byte == 0 || byte >= 0x80) {
            continue;
        }
        if (byte == '\r' || byte == '\n') {
            keys_.push_back(key::kEnter);
        } else if (byte == 0x08 || byte == 0x7F) {
            keys_.push_back(key::kBackspace);
        } else {
            keys_.emplace_back(1, c);
        }
    }
}

std::string PipeKeys::take() {
    // The text is moved out before pop_front destroys its element.
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

}  // namespace wyrm
