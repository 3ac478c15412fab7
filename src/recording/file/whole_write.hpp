#pragma once

#include <functional>
#include <string_view>

namespace wyrm {

// Whether the program has been asked to end (Ctrl-C, a termination, a
// hang-up) though the game has not answered it yet: a write that would wait
// on a reader then waits only a moment. The terminal's signal handler knows
// it; whoever makes a recording file passes the question on.
using EndingAsked = std::function<bool()>;

// Writes the bytes whole, or throws RecordingUnwritable with why. A
// regular file that takes only part of them (a full disk, the size limit)
// is cut back to where they began, so that the recording never ends in
// half a line and still reads. A pipe takes a line whole or not at all (a
// line is far shorter than PIPE_BUF), and is waited on without blocking.
//
// Once the program has been asked to end, a line that cannot go within a
// moment, or whose write fails, is left out without a word: the program is
// on its way out, with the status that ending gives (not this failure's),
// and the recording keeps every whole line before, as one cut off by a
// crash does.
void writeWhole(int fd, std::string_view bytes, bool regular, const EndingAsked& endingAsked);

}  // namespace wyrm
