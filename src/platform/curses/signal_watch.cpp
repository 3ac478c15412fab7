#include "platform/curses/signal_watch.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace wyrm {

namespace {

// Signals answered by the key reader.
constexpr std::array kWatched{SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};
// Signals that end the program at once; the terminal is put back first.
// SIGQUIT (Ctrl-\) is among them: it asks for a core dump, as a crash does.
constexpr std::array kCrashes{SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};
// Signals a caller may have set to be ignored (nohup, a background job):
// they stay ignored.
bool keepsIgnored(int signal) {
    return signal == SIGINT || signal == SIGHUP || signal == SIGTERM || signal == SIGQUIT;
}

int gPipe[2] = {-1, -1};
struct sigaction gPrevious[NSIG];
bool gInstalled[NSIG];

volatile std::sig_atomic_t gCrashArmed = 0;
char gCrashOutput[512];
std::size_t gCrashOutputLength = 0;
termios gCrashModes;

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

SignalWatch::SignalWatch() {
    if (pipe(gPipe) != 0) {
        throw std::runtime_error(std::string("cannot create a pipe: ") + std::strerror(errno));
    }
    for (int fd : gPipe) {
        setFlags(fd, FD_CLOEXEC, O_NONBLOCK);
    }
    for (int signal : kWatched) {
        install(signal, onWatched, SA_RESTART);
    }
    for (int signal : kCrashes) {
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

void SignalWatch::armCrashRestore(std::string_view output, const termios& modes) {
    gCrashArmed = 0;
    gCrashOutputLength = std::min(output.size(), sizeof gCrashOutput);
    std::memcpy(gCrashOutput, output.data(), gCrashOutputLength);
    gCrashModes = modes;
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
