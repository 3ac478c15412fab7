#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vt_screen.hpp"

namespace bench {

// A child process on its own pseudo-terminal of 25 rows by 80 columns, as
// an xterm-like terminal with a UTF-8 locale. Every byte the child writes
// is counted on the master side and fed to a VtScreen.
class PtySession {
  public:
    using Clock = std::chrono::steady_clock;

    // Runs the program at the path with no arguments.
    static PtySession exec(const std::string& path);
    // Runs argv[0] with the arguments after it; each "NAME=value" of
    // `environment` is set for it on top of the terminal's own.
    static PtySession exec(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment);
    // Runs the function in a forked child, which then exits.
    static PtySession run(const std::function<void()>& body);

    PtySession(PtySession&& other) noexcept;
    PtySession& operator=(PtySession&&) = delete;
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;
    ~PtySession();

    void send(const std::string& keys);
    // Reads what arrives until nothing has come for `quiet`, or until `limit`
    // has passed. Returns the bytes read by this call.
    std::size_t settle(std::chrono::milliseconds quiet, std::chrono::milliseconds limit);
    // Reads until the screen satisfies `done` and then stays quiet for
    // `quiet`; false when `limit` passes first, or the child ends.
    bool waitFor(const std::function<bool(const VtScreen&)>& done, std::chrono::milliseconds quiet,
                 std::chrono::milliseconds limit);
    // Reads until the child closes the terminal.
    void drain(std::chrono::milliseconds limit);
    // Ends the child (if it still runs) and reaps it.
    void finish();
    // Reads once what has arrived, waiting at most `wait`; false when
    // nothing came. For callers that poll many sessions at once.
    bool readOnce(std::chrono::milliseconds wait);

    [[nodiscard]] const VtScreen& screen() const { return screen_; }
    [[nodiscard]] std::size_t bytes() const { return bytes_; }
    [[nodiscard]] bool closed() const { return closed_; }
    [[nodiscard]] pid_t pid() const { return pid_; }
    [[nodiscard]] Clock::time_point started() const { return started_; }
    [[nodiscard]] std::optional<Clock::time_point> firstByte() const { return firstByte_; }
    [[nodiscard]] std::optional<Clock::time_point> firstVisible() const { return firstVisible_; }
    // When the latest read brought bytes.
    [[nodiscard]] std::optional<Clock::time_point> lastByte() const { return lastByte_; }
    // The master side, to poll many sessions at once.
    [[nodiscard]] int masterFd() const { return master_; }
    // CPU time the child has used so far (user and system), in seconds.
    [[nodiscard]] double cpuSeconds() const;

  private:
    PtySession() = default;

    int master_ = -1;
    pid_t pid_ = -1;
    bool closed_ = false;
    bool reaped_ = false;
    std::size_t bytes_ = 0;
    VtScreen screen_;
    Clock::time_point started_{};
    std::optional<Clock::time_point> firstByte_;
    std::optional<Clock::time_point> firstVisible_;
    std::optional<Clock::time_point> lastByte_;
};

// Makes SIGINT, SIGTERM and SIGHUP end every child a session started (its
// whole process group) before the bench itself ends, so that an interrupted
// run leaves no game behind.
void endChildrenOnInterrupt();

}  // namespace bench
