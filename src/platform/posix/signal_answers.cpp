/*
 * Polls the signal pipe and standard input together, and answers signals in ordinary context,
 * where they may throw. They are answered before input is reported, so a throw leaves readable
 * input unread.
 */
#include "platform/posix/signal_answers.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>

#include "platform/posix/terminal_stops_held.hpp"
#include "platform/terminal.hpp"

namespace wyrm {

namespace {

// Stops the program as the suspend key asks, with the terminal given back
// meanwhile.
void suspend(SignalAnswers& answers) {
    {
        // Setting terminal modes from a background process group would raise SIGTTOU and stop the
        // program halfway through giving the terminal back.
        const TerminalStopsHeld held;
        answers.beforeStop();
    }
    SignalWatch::stopSelf();
    answers.afterStop();
}

void answerSignals(SignalWatch& watch, SignalAnswers& answers) {
    std::optional<int> ending;
    bool interrupted = false;
    for (int signal : watch.take()) {
        switch (signal) {
            case SIGWINCH:
                answers.onResize();
                break;
            case SIGCONT:
                answers.onContinue();
                break;
            case SIGTSTP:
                suspend(answers);
                break;
            case SIGINT:
                interrupted = true;
                break;
            default:
                ending = signal;
                break;
        }
    }
    // Thrown only after the loop, as take() has emptied the pipe and later signals would go
    // unanswered. SIGTERM followed by SIGHUP throws SIGHUP, the last one kept.
    if (ending) {
        throw EndRequested(*ending);
    }
    if (interrupted) {
        throw Interrupted{};
    }
}

}  // namespace

Waited waitForInput(SignalWatch& watch, SignalAnswers& answers, int timeoutMs, bool watchInput) {
    pollfd fds[2] = {{.fd = watch.fd(), .events = POLLIN, .revents = 0},
                     {.fd = STDIN_FILENO, .events = POLLIN, .revents = 0}};
    const int n = poll(fds, watchInput ? 2 : 1, timeoutMs);
    if (n < 0) {
        // A handler interrupted the poll; its byte waits in the pipe for the next call.
        return errno == EINTR ? Waited::Nothing : Waited::Failed;
    }
    if (fds[0].revents != 0) {
        answerSignals(watch, answers);
    }
    if (!watchInput || fds[1].revents == 0) {
        return Waited::Nothing;
    }
    // POLLIN together with POLLHUP counts as Input, so bytes still buffered are read first.
    return (fds[1].revents & POLLIN) != 0 ? Waited::Input : Waited::HungUp;
}

}  // namespace wyrm
