#pragma once

#include <unistd.h>

#include <chrono>
#include <thread>

#include "recording/recording_reader.hpp"

namespace wyrm {

// How long a source's wait for more bytes lasts when a key comes a tenth
// of a second into it, on a descriptor the wait is to wake on; the wait's
// own limit is ten seconds.
inline std::chrono::milliseconds waitWokenByAKey(ByteSource& source) {
    using std::chrono::milliseconds;
    int keys[2];
    if (::pipe(keys) != 0) {
        return milliseconds(10'000);
    }
    std::thread typed([&] {
        std::this_thread::sleep_for(milliseconds(100));
        (void)!::write(keys[1], "q", 1);
    });
    const auto start = std::chrono::steady_clock::now();
    const int wakeOn[] = {keys[0]};
    source.awaitMore(milliseconds(10'000), wakeOn);
    const auto waited = std::chrono::steady_clock::now() - start;
    typed.join();
    ::close(keys[0]);
    ::close(keys[1]);
    return std::chrono::duration_cast<milliseconds>(waited);
}

}  // namespace wyrm
