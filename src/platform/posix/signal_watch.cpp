#include "platform/posix/signal_watch.hpp"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "platform/ending_notice.hpp"

namespace wyrm {

namespace {

// Signals answered by the key reader.
constexpr std::array kWatched{SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};
// Every other signal whose default action ends the program: it ends the
// program at once, by the signal itself, once the terminal is put back.
// Crashes and SIGQUIT (Ctrl-\) ask for a core dump; the rest the game has no
// use for, whoever sends them. The real-time signals join them at run time.
constexpr std::array kEndings{
    SIGSEGV,   SIGABRT, SIGBUS,  SIGFPE,    SIGILL,  SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU,
    SIGXFSZ,   SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGUSR1, SIGUSR2, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// An ending (Ctrl-C, a termination, a hang-up) is answered by the game
// between keys, and takes a few milliseconds from there. But the game may be
// stuck where no signal reaches it: in a write to a terminal whose output
// the player held back with Ctrl-S, which only Ctrl-Q lets go. So every such
// signal also starts a timer; a program still there when it runs out, with
// a terminal that takes no output, is ended from the signal handler. One
// whose terminal takes output is only slow (a busy machine) and gets more
// time, up to a few seconds in all. The timer comes as SIGURG, which nothing
// else sends the game (its default is to be ignored, as any other SIGURG
// still is).
constexpr long kEndingLeaveNs = 500'000'000;
constexpr int kMoreLeaves = 8;
constexpr int kDeadline = SIGURG;

// Signals a caller may have set to be ignored (nohup, a background job, a
// parent that ignores SIGPIPE) stay ignored; only the game's own answers to
// resizing and suspending, and its deadline, are always installed.
bool keepsIgnored(int signal) {
    return signal != SIGWINCH && signal != SIGTSTP && signal != SIGCONT && signal != kDeadline;
}

bool endsTheGame(int signal) {
    return signal == SIGINT || signal == SIGTERM || signal == SIGHUP;
}

int gPipe[2] = {-1, -1};
struct sigaction gPrevious[NSIG];
bool gInstalled[NSIG];

volatile std::sig_atomic_t gCrashArmed = 0;
char gCrashOutput[512];
std::size_t gCrashOutputLength = 0;
termios gCrashModes;
StreamFlags gCrashStreamFlags{-1, -1};

timer_t gDeadlineTimer{};
volatile std::sig_atomic_t gHaveDeadline = 0;
volatile std::sig_atomic_t gDeadlineStarted = 0;
volatile std::sig_atomic_t gLeavesGiven = 0;
// The signal whose status the program ends with if it has to be ended in
// the handler: a termination or hang-up before Ctrl-C, as the game answers
// them.
volatile std::sig_atomic_t gEndingSignal = 0;

// Writes to the terminal without waiting on it for more than a moment: its
// output may be held back (Ctrl-S) or slow to drain. Async-signal-safe.
void writeWithoutBlocking(const char* bytes, std::size_t length) {
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags >= 0) {
        fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
    }
    std::size_t done = 0;
    int waits = 0;
    constexpr int kWaits = 5;
    constexpr int kWaitMs = 20;
    while (done < length) {
        const auto n = write(STDOUT_FILENO, bytes + done, length - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN && waits++ < kWaits) {
            pollfd out{.fd = STDOUT_FILENO, .events = POLLOUT, .revents = 0};
            poll(&out, 1, kWaitMs);
        } else {
            break;
        }
    }
    if (flags >= 0) {
        fcntl(STDOUT_FILENO, F_SETFL, flags);
    }
}

// Gives the terminal back as the game found it, as far as that can be done
// without blocking, from a signal handler: output held back by Ctrl-S is let
// go again (nobody is left to press Ctrl-Q for), and while the game still
// has the screen, what a crash writes goes out and the modes are put back.
// The stream flags are put back either way.
void giveTerminalBack() {
    // A terminal stopped by Ctrl-S starts again when its IXON is turned off
    // (tcflow's TCOON only undoes a TCOOFF); the modes put back below, or
    // those it had, turn it on again.
    termios current{};
    const bool haveModes = tcgetattr(STDIN_FILENO, &current) == 0;
    if (haveModes && (current.c_iflag & IXON) != 0) {
        termios flowing = current;
        flowing.c_iflag &= ~static_cast<tcflag_t>(IXON);
        tcsetattr(STDIN_FILENO, TCSANOW, &flowing);
    }
    tcflow(STDOUT_FILENO, TCOON);
    if (gCrashArmed != 0) {
        // Pairs with the release in armCrashRestore: the buffers read below
        // are the ones filled before the flag was raised.
        std::atomic_signal_fence(std::memory_order_acquire);
        gCrashArmed = 0;
        writeWithoutBlocking(gCrashOutput, gCrashOutputLength);
        tcsetattr(STDIN_FILENO, TCSANOW, &gCrashModes);
    } else if (haveModes) {
        tcsetattr(STDIN_FILENO, TCSANOW, &current);
    }
    setStreamFlags(gCrashStreamFlags);
}

void giveLeave() {
    itimerspec leave{};
    leave.it_value.tv_nsec = kEndingLeaveNs;
    timer_settime(gDeadlineTimer, 0, &leave, nullptr);
}

void startDeadline(int signal) {
    if (signal != SIGINT || gEndingSignal == 0) {
        gEndingSignal = signal;
    }
    if (gHaveDeadline != 0 && gDeadlineStarted == 0) {
        gDeadlineStarted = 1;
        giveLeave();
    }
}

bool terminalTakesOutput() {
    pollfd out{.fd = STDOUT_FILENO, .events = POLLOUT, .revents = 0};
    return poll(&out, 1, 0) == 1 && (out.revents & POLLOUT) != 0;
}

void onWatched(int signal) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a wake-up; losing this byte loses nothing
    // that matters more than keeping the handler from blocking.
    [[maybe_unused]] const auto written = write(gPipe[1], &byte, 1);
    if (endsTheGame(signal)) {
        noteEndingAsked();
        startDeadline(signal);
    }
    errno = savedErrno;
}

// The game did not end within its leave after an ending was asked for: it is
// stuck (see kEndingLeaveNs), and ends here with the status it would have
// ended with, 128 plus the signal. Whole lines of a recording are already
// in the kernel (each goes in one write), so the recording keeps them all.
void onDeadline(int /*signal*/, siginfo_t* info, void* /*context*/) {
    if (info == nullptr || info->si_code != SI_TIMER || gEndingSignal == 0) {
        return;
    }
    if (gLeavesGiven < kMoreLeaves && terminalTakesOutput()) {
        gLeavesGiven = gLeavesGiven + 1;
        giveLeave();
        return;
    }
    giveTerminalBack();
    _exit(128 + gEndingSignal);
}

void onCrash(int signal) {
    giveTerminalBack();
    // The handler was installed to reset itself: the signal, raised again,
    // now ends the program as it would have without us.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void install(int signal, const struct sigaction& action) {
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    if (keepsIgnored(signal) && previous.sa_handler == SIG_IGN) {
        return;
    }
    sigaction(signal, &action, &gPrevious[signal]);
    gInstalled[signal] = true;
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    install(signal, action);
}

// The deadline, and the timer that gives it; without a timer (the system
// has none to spare) an ending is left to the game alone.
void installDeadline() {
    gEndingSignal = 0;
    gDeadlineStarted = 0;
    gLeavesGiven = 0;
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = kDeadline;
    if (timer_create(CLOCK_MONOTONIC, &event, &gDeadlineTimer) != 0) {
        return;
    }
    gHaveDeadline = 1;
    struct sigaction action {};
    action.sa_sigaction = onDeadline;
    // Nothing else runs while the program is given back and ended.
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    install(kDeadline, action);
}

void removeDeadline() {
    if (gHaveDeadline != 0) {
        gHaveDeadline = 0;
        timer_delete(gDeadlineTimer);
    }
}

void setFlags(int fd, int fdFlags, int statusFlags) {
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | fdFlags);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | statusFlags);
}

}  // namespace

SignalWatch::SignalWatch() {
    if (pipe(gPipe) != 0) {
        throw std::runtime_error(std::string("cannot create a pipe for the signals: ") +
                                 std::strerror(errno));
    }
    for (int fd : gPipe) {
        setFlags(fd, FD_CLOEXEC, O_NONBLOCK);
    }
    installDeadline();
    for (int signal : kWatched) {
        install(signal, onWatched, SA_RESTART);
    }
    for (int signal : kEndings) {
        install(signal, onCrash, static_cast<int>(SA_RESETHAND));
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        install(signal, onCrash, static_cast<int>(SA_RESETHAND));
    }
}

SignalWatch::~SignalWatch() {
    removeDeadline();
    for (int signal = 1; signal < NSIG; ++signal) {
        if (gInstalled[signal]) {
            sigaction(signal, &gPrevious[signal], nullptr);
            gInstalled[signal] = false;
        }
    }
    for (int& fd : gPipe) {
        close(fd);
        fd = -1;
    }
}

int SignalWatch::fd() const {
    return gPipe[0];
}

std::vector<int> SignalWatch::take() {
    std::vector<int> signals;
    std::array<unsigned char, 64> bytes{};
    for (;;) {
        const auto n = read(gPipe[0], bytes.data(), bytes.size());
        if (n <= 0) {
            break;
        }
        signals.insert(signals.end(), bytes.begin(), bytes.begin() + n);
    }
    return signals;
}

void SignalWatch::armCrashRestore(std::string_view output, const termios& modes,
                                  const StreamFlags& flags) {
    // A crash may come between any two of these stores. The flag is lowered
    // before the buffers change and raised only after they are whole; the
    // fences keep the compiler from moving the plain stores across it (a
    // handler runs on this thread, so no stronger ordering is needed).
    gCrashArmed = 0;
    std::atomic_signal_fence(std::memory_order_release);
    gCrashStreamFlags = flags;
    gCrashOutputLength = std::min(output.size(), sizeof gCrashOutput);
    std::memcpy(gCrashOutput, output.data(), gCrashOutputLength);
    gCrashModes = modes;
    std::atomic_signal_fence(std::memory_order_release);
    gCrashArmed = 1;
}

void SignalWatch::disarmCrashRestore() {
    gCrashArmed = 0;
}

void SignalWatch::stopSelf() {
    struct sigaction previous {};
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &previous);
    std::raise(SIGTSTP);  // stops here until continued (unless nobody could continue us)
    sigaction(SIGTSTP, &previous, nullptr);
}

}  // namespace wyrm
