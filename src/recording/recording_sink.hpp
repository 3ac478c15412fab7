#pragma once

#include <stdexcept>
#include <string_view>

namespace wyrm {

// Where the lines of a recording go as the game is played.
class RecordingSink {
  public:
    virtual ~RecordingSink() = default;
    // Writes the line (with its newline) so that it survives whatever ends
    // the program next; throws RecordingUnwritable when it cannot.
    virtual void writeLine(std::string_view line) = 0;
};

// Thrown when a recording cannot be written; the message is one line.
class RecordingUnwritable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace wyrm
