#pragma once

#include "platform/posix/signal_watch.hpp"

namespace wyrm {

// What a terminal backend does about the signals that concern its terminal,
// where the full screen and lines of text differ: a screen is drawn again
// at its new size, lines need no size; each takes the terminal back in its
// own modes.
class SignalAnswers {
  public:
    virtual ~SignalAnswers() = default;

    // The terminal's size changed (SIGWINCH).
    virtual void onResize() = 0;
    // The program goes on after a stop, its own or another's (SIGCONT): the
    // shell may have changed the terminal meanwhile.
    virtual void onContinue() = 0;
    // The suspend key (SIGTSTP): the terminal is given back as it was found
    // before the program stops...
    virtual void beforeStop() = 0;
    // ...and taken again once the program is continued.
    virtual void afterStop() = 0;
};

// What a wait for standard input came to.
enum class Waited {
    Nothing,  // the time passed, or only signals came (and were answered)
    Input,    // standard input can be read
    HungUp,   // standard input has hung up or broken, with nothing to read
    Failed,   // the system could not wait
};

// Waits until standard input (if `watchInput`) or a watched signal comes, or
// the timeout (in milliseconds, -1 for none) passes. The signals that came
// are answered before it returns, oldest first; then it throws EndRequested
// for a termination or a hang-up among them, else Interrupted for Ctrl-C.
[[nodiscard]] Waited waitForInput(SignalWatch& watch, SignalAnswers& answers, int timeoutMs,
                                  bool watchInput);

}  // namespace wyrm
