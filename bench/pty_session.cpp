/*
 * Runs a child on a pseudo-terminal and records when and what it writes. Both ways of starting one
 * fork through the same helper, which sets up the terminal and enters the pid in a table shared
 * with the signal handler. All output passes through one read step that updates the byte count,
 * the time stamps and the screen; the waiting calls are loops around it with different end
 * conditions. Output is consumed only while one of these calls runs. Finishing reaps the child,
 * clears its table entry and closes the master side, and the destructor does the same if nobody
 * did before.
 */
#include "pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace bench {

namespace {

// Every child still running, for the interrupt handler; a slot holds 0 when
// free. Plain atomics, so that the handler may read them.
std::array<std::atomic<pid_t>, 8192> liveChildren{};

void remember(pid_t pid) {
    for (auto& slot : liveChildren) {
        // A failed exchange overwrites the expected value with the slot's content, so it has to be
        // set to 0 again for every slot.
        pid_t free = 0;
        if (slot.compare_exchange_strong(free, pid)) {
            return;
        }
    }
}

void forget(pid_t pid) {
    for (auto& slot : liveChildren) {
        pid_t mine = pid;
        if (slot.compare_exchange_strong(mine, 0)) {
            return;
        }
    }
}

extern "C" void endChildrenAndLeave(int signal) {
    for (auto& slot : liveChildren) {
        const pid_t pid = slot.load();
        if (pid > 0) {
            kill(-pid, SIGKILL);  // its process group: forkpty made it a session leader
            kill(pid, SIGKILL);
        }
    }
    // Restoring the default action and raising the signal again makes the bench die of that
    // signal, so its parent sees the true cause.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

// Returns twice, like fork: 0 in the child and the child's pid in the parent. Only the parent gets
// a usable master and an entry in the table. The window size is passed to forkpty so that it is in
// place before the child runs.
pid_t forkOnPty(int& master) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(VtScreen::kRows);
    size.ws_col = static_cast<unsigned short>(VtScreen::kColumns);
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
        throw std::runtime_error("forkpty failed");
    }
    if (pid == 0) {
        // Should the bench die without cleaning up, its children go with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        // Many terminal programs trust these variables over the real window size, so values
        // inherited from the bench's own terminal would give a wrong layout.
        unsetenv("LINES");
        unsetenv("COLUMNS");
    } else {
        // Later children must not inherit this terminal's master side.
        fcntl(master, F_SETFD, FD_CLOEXEC);
        remember(pid);
    }
    return pid;
}

}  // namespace

void endChildrenOnInterrupt() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        std::signal(signal, endChildrenAndLeave);
    }
}

PtySession PtySession::exec(const std::string& path) {
    return exec(std::vector<std::string>{path}, {});
}

PtySession PtySession::exec(const std::vector<std::string>& argv,
                            const std::vector<std::string>& environment) {
    PtySession session;
    // Taken before the fork, so that times measured from it include the cost of starting the
    // process.
    session.started_ = Clock::now();
    session.pid_ = forkOnPty(session.master_);
    if (session.pid_ == 0) {
        // The program gets its terminal and nothing else the bench holds open.
        close_range(3, ~0U, 0);
        for (const std::string& entry : environment) {
            // Splits at the first equals sign: "A=b=c" sets A to "b=c". This runs after the
            // terminal's own variables are set, so an entry for TERM replaces that one.
            const auto equals = entry.find('=');
            setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
        // The pointers borrow the strings of argv, which stay alive until execv replaces the
        // process. The list must end with a null pointer.
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv failed. The message goes to the child's terminal and so shows up
        // on the session's screen.
        std::perror("exec");
        _exit(127);
    }
    return session;
}

PtySession PtySession::run(const std::function<void()>& body) {
    PtySession session;
    session.started_ = Clock::now();
    session.pid_ = forkOnPty(session.master_);
    if (session.pid_ == 0) {
        body();
        // _exit does not flush stdio, so output still buffered would be lost without this.
        std::fflush(stdout);
        _exit(0);
    }
    return session;
}

PtySession::PtySession(PtySession&& other) noexcept
    : master_(other.master_),
      pid_(other.pid_),
      closed_(other.closed_),
      reaped_(other.reaped_),
      bytes_(other.bytes_),
      screen_(other.screen_),
      started_(other.started_),
      firstByte_(other.firstByte_),
      firstVisible_(other.firstVisible_),
      lastByte_(other.lastByte_) {
    // The moved-from session must neither signal the child nor close the descriptor when it is
    // destroyed; both now belong to the new one.
    other.master_ = -1;
    other.pid_ = -1;
    other.reaped_ = true;
}

PtySession::~PtySession() {
    finish();
}

void PtySession::send(const std::string& keys) {
    std::size_t done = 0;
    while (done < keys.size()) {
        // A write may take only part of the keys, so the loop goes on from where it stopped. An
        // interrupted write is tried again; any other failure drops the rest silently.
        const ssize_t n = write(master_, keys.data() + done, keys.size() - done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

// False covers a timeout, an interrupted call and a closed terminal alike, so loops must check
// closed_ to tell the end from a pause.
bool PtySession::readOnce(std::chrono::milliseconds wait) {
    if (closed_) {
        return false;
    }
    pollfd fd{.fd = master_, .events = POLLIN, .revents = 0};
    const int ready = poll(&fd, 1, static_cast<int>(wait.count()));
    if (ready <= 0) {
        return false;
    }
    char buffer[8192];
    // poll also reports a hangup as ready. On Linux the read then fails with EIO once the child's
    // side is closed, which ends the session's output for good.
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) {
        if (n < 0 && errno == EINTR) {
            return false;
        }
        closed_ = true;  // the child has closed its side
        return false;
    }
    lastByte_ = Clock::now();
    if (!firstByte_) {
        firstByte_ = lastByte_;
    }
    bytes_ += static_cast<std::size_t>(n);
    screen_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    // Escape sequences alone may leave the screen blank, so this moment can come later than the
    // first byte.
    if (!firstVisible_ && !screen_.blank()) {
        firstVisible_ = Clock::now();
    }
    return true;
}

std::size_t PtySession::settle(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
    const std::size_t before = bytes_;
    const auto end = Clock::now() + limit;
    auto lastData = Clock::now();
    while (!closed_ && Clock::now() < end) {
        // Short waits let both time limits be checked often. With a quiet time of 50 ms and the
        // last data at 120 ms, the call returns shortly after 170 ms.
        if (readOnce(std::chrono::milliseconds(10))) {
            lastData = Clock::now();
        } else if (Clock::now() - lastData >= quiet) {
            break;
        }
    }
    return bytes_ - before;
}

bool PtySession::waitFor(const std::function<bool(const VtScreen&)>& done,
                         std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        // Tested before closed_, so a child that drew the wanted screen and then ended still
        // counts as a success.
        if (done(screen_)) {
            // The limit is stretched by the quiet time: if the screen matches 100 ms before the
            // end and quiet is 200 ms, settling may take 300 ms.
            settle(quiet, std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now() +
                                                                                quiet));
            return true;
        }
        if (closed_) {
            return false;
        }
        readOnce(std::chrono::milliseconds(20));
    }
    // The last read may have completed the screen just as time ran out.
    return done(screen_);
}

void PtySession::drain(std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (!closed_ && Clock::now() < end) {
        readOnce(std::chrono::milliseconds(20));
    }
}

void PtySession::finish() {
    // Once reaped, the pid may be given to another process, so it must not be waited for or
    // signalled again. This also makes a second call harmless.
    if (pid_ > 0 && !reaped_) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGTERM);
            // Reading goes on while the child shuts down, since it could otherwise block on a full
            // terminal buffer and never exit. The master must therefore stay open until after
            // this.
            drain(std::chrono::milliseconds(500));
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
        }
        reaped_ = true;
        forget(pid_);
    }
    if (master_ >= 0) {
        close(master_);
        master_ = -1;
    }
}

// Gives -1 when the figures cannot be read, for example after the child was reaped.
double PtySession::cpuSeconds() const {
    // The scheduler's own account, in nanoseconds, where the kernel keeps one.
    {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/schedstat");
        double nanoseconds = 0;
        if (in >> nanoseconds) {
            return nanoseconds / 1e9;
        }
    }
    // Otherwise fields 14 and 15 of /proc/<pid>/stat, after the command name in
    // parentheses, are the user and system time in clock ticks.
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) {
        return -1.0;
    }
    std::istringstream fields(text.substr(close + 2));
    std::vector<std::string> values;
    for (std::string value; fields >> value;) {
        values.push_back(value);
    }
    if (values.size() < 13) {
        return -1.0;
    }
    // The list starts at field 3, the state, so fields 14 and 15 are at indexes 11 and 12.
    const double ticks = std::stod(values[11]) + std::stod(values[12]);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace bench
