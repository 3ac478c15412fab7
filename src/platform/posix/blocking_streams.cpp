/*
 * Clears O_NONBLOCK on standard input and output, working each time from the flags first saved, so
 * that taking again cannot overwrite what is given back.
 */
#include "platform/posix/blocking_streams.hpp"

#include <fcntl.h>

namespace wyrm {

void BlockingStreams::take() {
    found_ = streamFlags();
    takeAgain();
}

void BlockingStreams::takeAgain() {
    StreamFlags blocking = found_;
    for (int& flags : blocking) {
        flags = flags < 0 ? flags : flags & ~O_NONBLOCK;
    }
    setStreamFlags(blocking);
    taken_ = true;
}

void BlockingStreams::giveBack() {
    if (taken_) {
        setStreamFlags(found_);
        taken_ = false;
    }
}

}  // namespace wyrm
