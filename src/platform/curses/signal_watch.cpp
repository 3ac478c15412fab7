#include "platform/curses/signal_watch.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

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
// Signals a caller may have set to be ignored (nohup, a background job, a
// parent that ignores SIGPIPE) stay ignored; only the game's own answers to
// resizing and suspending are always installed.
bool keepsIgnored(int signal) {
    return signal != SIGWINCH && signal != SIGTSTP && signal != SIGCONT;
}

int gPipe[2] = {-1, -1};
struct sigaction gPrevious[NSIG];
bool gInstalled[NSIG];

volatile std::sig_atomic_t gCrashArmed = 0;
char gCrashOutput[512];
std::size_t gCrashOutputLength = 0;
termios gCrashModes;
StreamFlags gCrashStreamFlags{-1, -1};

void onWatched(int signal) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a wake-up; losing this byte loses nothing
    // that matters more than keeping the handler from blocking.
    [[maybe_unused]] const auto written = write(gPipe[1], &byte, 1);
    errno = savedErrno;
}

void onCrash(int signal) {
    if (gCrashArmed != 0) {
        // Pairs with the release in armCrashRestore: the buffers read below
        // are the ones filled before the flag was raised.
        std::atomic_signal_fence(std::memory_order_acquire);
        gCrashArmed = 0;
        std::size_t done = 0;
        while (done < gCrashOutputLength) {
            const auto n = write(STDOUT_FILENO, gCrashOutput + done, gCrashOutputLength - done);
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        tcsetattr(STDIN_FILENO, TCSANOW, &gCrashModes);
        setStreamFlags(gCrashStreamFlags);
    }
    // The handler was installed to reset itself: the signal, raised again,
    // now ends the program as it would have without us.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    if (keepsIgnored(signal) && previous.sa_handler == SIG_IGN) {
        return;
    }
    sigaction(signal, &action, &gPrevious[signal]);
    gInstalled[signal] = true;
}

void setFlags(int fd, int fdFlags, int statusFlags) {
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | fdFlags);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | statusFlags);
}

}  // namespace

StreamFlags streamFlags() {
    return {fcntl(STDIN_FILENO, F_GETFL), fcntl(STDOUT_FILENO, F_GETFL)};
}

void setStreamFlags(const StreamFlags& flags) {
    constexpr std::array kStreams{STDIN_FILENO, STDOUT_FILENO};
    for (std::size_t i = 0; i < kStreams.size(); ++i) {
        if (flags[i] >= 0) {
            fcntl(kStreams[i], F_SETFL, flags[i]);
        }
    }
}

SignalWatch::SignalWatch() {
    if (pipe(gPipe) != 0) {
        throw std::runtime_error(std::string("cannot create a pipe for the signals: ") +
                                 std::strerror(errno));
    }
    for (int fd : gPipe) {
        setFlags(fd, FD_CLOEXEC, O_NONBLOCK);
    }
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

TerminalStopsHeld::TerminalStopsHeld() {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTTOU);
    sigprocmask(SIG_BLOCK, &stops, &previous_);
}

TerminalStopsHeld::~TerminalStopsHeld() {
    sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace wyrm
