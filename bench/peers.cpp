// Measures the game beside the classic terminal games players compare it
// with, every program the same way: each runs alone on its own
// pseudo-terminal (80x25, TERM=xterm-256color, a UTF-8 locale) with a
// scratch HOME, and is timed and weighed at its first screen, before any key.
//
// Usage: wyrmdelve_peers NAME=PATH... (the game first, then its peers; an
// empty PATH means the program is not installed). Prints a Markdown table
// with a column per program and the game's ratio to the best peer.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "proc_stats.hpp"
#include "pty_session.hpp"

namespace {

using namespace std::chrono_literals;
using bench::PtySession;

constexpr auto kStable = 1s;  // no output for this long: the first screen stands
constexpr auto kStartLimit = 30s;
constexpr auto kIdle = 5s;
// An odd count gives the median a true middle value. The loop in measure() runs from 0 to this
// number inclusive, so each program starts six times.
constexpr int kTimedRuns = 5;  // after one run that warms the caches

// One NAME=PATH argument, split at its first equals sign.
struct Program {
    std::string name;
    std::string path;  // empty when not installed
};

// What one program measured; nothing where it could not be measured.
struct Figures {
    // Each figure is optional, so that a value that could not be read stays apart from a measured
    // zero: the first prints as n/a, the second as a number.
    std::optional<double> firstByteMs;
    std::optional<double> stableMs;
    std::optional<double> idleCpuPercent;
    std::optional<double> wakeupsPerSecond;
    std::optional<double> idleBytes;
    std::optional<double> rssMiB;
    std::optional<double> pssMiB;
    std::optional<double> processes;
    std::string problem;  // why the column is empty, if it is
};

// Owns a temporary directory for a single run, so no run finds files that an earlier one left in
// its HOME. Copying is deleted because two owners would both remove the same directory. path() is
// empty when the directory could not be made.
class ScratchHome {
  public:
    ScratchHome() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench-home-XXXXXX").string();
        // mkdtemp writes the real name over the six X characters in place, so pattern holds the
        // finished path only after the call succeeds.
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;
    ~ScratchHome() {
        // The overload with an error code is used so that a failed removal does not throw out of
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    [[nodiscard]] const std::string& path() const { return path_; }

  private:
    std::string path_;
};

double msBetween(PtySession::Clock::time_point from, PtySession::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Takes its own copy, so sorting leaves the caller's order alone. The list must not be empty; five
// values give index 2, and an even count would give the upper of the two middle ones.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Idle CPU, wake-ups and memory of the program waiting at its first screen.
void idleAndMemory(PtySession& session, Figures& figures) {
    const std::vector<pid_t> leader{session.pid()};
    // Memory is not asked for here: CPU time and switches are differences and need two readings,
    // while memory is taken once, at the end.
    const bench::Usage before = bench::sessionsUsage(leader, false);
    const std::size_t bytesBefore = session.bytes();
    const auto start = PtySession::Clock::now();
    session.settle(kIdle, kIdle);  // reads whatever comes, so nothing blocks on a full terminal
    const bench::Usage after = bench::sessionsUsage(leader, true);
    // The rates divide by the time that really passed, not by kIdle. For example, 0.01 s of CPU
    // over 5 s gives 0.2 percent of a core.
    const double seconds = std::chrono::duration<double>(PtySession::Clock::now() - start).count();
    figures.idleCpuPercent = 100.0 * (after.cpuSeconds - before.cpuSeconds) / seconds;
    figures.wakeupsPerSecond = static_cast<double>(after.switches - before.switches) / seconds;
    figures.idleBytes = static_cast<double>(session.bytes() - bytesBefore);
    figures.processes = after.processes;
    // Without a readable process both memory figures stay unset, and their cells show n/a instead
    // of 0 MiB.
    if (after.memoryReadable && after.processes > 0) {
        figures.rssMiB = static_cast<double>(after.rssKiB) / 1024.0;
        figures.pssMiB = static_cast<double>(after.pssKiB) / 1024.0;
    }
}

// Starts the program afresh for each run and keeps the times of all but the first. A failure in
// any run gives up the whole column: times are stored in the figures only after the loop, so an
// early return carries nothing but the problem.
Figures measure(const Program& program) {
    Figures figures;
    if (program.path.empty() || access(program.path.c_str(), X_OK) != 0) {
        figures.problem = "n/a (not installed)";
        return figures;
    }
    std::vector<double> firstBytes;
    std::vector<double> stables;
    for (int run = 0; run <= kTimedRuns; ++run) {
        // Declared before the session, so it is destroyed after it, and the directory outlives the
        // program that uses it.
        const ScratchHome home;
        PtySession session = PtySession::exec({program.path}, {"HOME=" + home.path()});
        const auto giveUp = session.started() + kStartLimit;
        while (!session.firstByte() && !session.closed() && PtySession::Clock::now() < giveUp) {
            session.readOnce(100ms);
        }
        session.settle(kStable, kStartLimit);
        // Writing nothing is reported first, whether the program ended or the limit ran out. A
        // program that wrote but has already ended is refused too, since there would be nothing
        // left to weigh while idle.
        if (!session.firstByte() || session.closed()) {
            figures.problem =
                session.firstByte() ? "n/a (ended at its first screen)" : "n/a (wrote nothing)";
            return figures;
        }
        if (run > 0) {
            firstBytes.push_back(msBetween(session.started(), *session.firstByte()));
            // Timed to the last byte, so the second of quiet that proves the screen stable is not
            // counted: output at 12 ms and 40 ms gives 12 and 40, not 1040.
            stables.push_back(msBetween(session.started(), *session.lastByte()));
        }
        if (run == kTimedRuns) {
            // Only the last run is weighed, while its program still waits at the screen, which
            // adds the idle period once per program and not six times.
            idleAndMemory(session, figures);
        }
        session.finish();
    }
    figures.firstByteMs = median(firstBytes);
    figures.stableMs = median(stables);
    return figures;
}

// One line of the table: value picks the figure out of a column, and format must take exactly one
// double.
struct Row {
    std::string figure;
    std::function<std::optional<double>(const Figures&)> value;
    const char* format;
};

std::string formatted(const char* format, double value) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The game's figure over the best (lowest) peer's.
std::string ratioToBestPeer(const Row& row, const std::vector<Program>& programs,
                            const std::vector<Figures>& figures) {
    // Index 0 is the game, and both vectors must be in the same order, because the best peer's
    // name is looked up by its figure's index.
    const auto mine = row.value(figures[0]);
    std::optional<double> best;
    std::string bestName;
    for (std::size_t i = 1; i < figures.size(); ++i) {
        const auto theirs = row.value(figures[i]);
        // The strict comparison keeps the earlier peer on a tie; peers without this figure are
        // passed over.
        if (theirs && (!best || *theirs < *best)) {
            best = theirs;
            bestName = programs[i].name;
        }
    }
    if (!mine || !best) {
        return "n/a";
    }
    // A peer at zero, as with bytes written while idle, would make the division meaningless, so it
    // is answered in words.
    if (*best <= 0.0) {
        return *mine <= 0.0 ? "equal (both none)" : "n/a (" + bestName + " has none)";
    }
    // A game at 30 ms beside a best peer at 20 ms gives 1.50x; below 1 the game is the better one.
    return formatted("%.2fx", *mine / *best) + " (" + bestName + ")";
}

}  // namespace

int main(int argc, char** argv) {
    bench::endChildrenOnInterrupt();
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto equals = arg.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "usage: %s NAME=PATH... (the game first)\n", argv[0]);
            return 2;
        }
        programs.push_back({arg.substr(0, equals), arg.substr(equals + 1)});
    }
    // The ratio column needs the game and at least one peer.
    if (programs.size() < 2) {
        std::fprintf(stderr, "usage: %s NAME=PATH... (the game first)\n", argv[0]);
        return 2;
    }
    std::vector<Figures> figures;
    figures.reserve(programs.size());
    for (const Program& program : programs) {
        // Measured one after another, so the programs do not compete for the processor, and stored
        // in the order of programs.
        figures.push_back(measure(program));
    }

    // The labels spell out the run count and the waits as plain text, so they must be changed
    // together with kTimedRuns, kStable and kIdle. A new row gets a ratio that treats lower as
    // better.
    const std::vector<Row> rows{
        {"exec to the first byte (median of 5)", [](const Figures& f) { return f.firstByteMs; },
         "%.1f ms"},
        {"exec to a stable first screen (last byte before 1 s of quiet; median of 5)",
         [](const Figures& f) { return f.stableMs; }, "%.1f ms"},
        {"idle CPU over 5 s at that screen", [](const Figures& f) { return f.idleCpuPercent; },
         "%.3f%% of a core"},
        {"wake-ups while idle (context switches)",
         [](const Figures& f) { return f.wakeupsPerSecond; }, "%.1f /s"},
        {"bytes written while idle", [](const Figures& f) { return f.idleBytes; }, "%.0f B"},
        {"resident memory (RSS) at that screen", [](const Figures& f) { return f.rssMiB; },
         "%.1f MiB"},
        {"proportional memory (PSS) at that screen", [](const Figures& f) { return f.pssMiB; },
         "%.1f MiB"},
        {"processes", [](const Figures& f) { return f.processes; }, "%.0f"},
    };

    std::string header = "| figure |";
    std::string rule = "|---|";
    for (const Program& program : programs) {
        header += " " + program.name + " |";
        rule += "---|";
    }
    std::printf("%s %s / best peer |\n%s---|\n", header.c_str(), programs[0].name.c_str(),
                rule.c_str());
    for (const Row& row : rows) {
        std::string line = "| " + row.figure + " |";
        for (const Figures& f : figures) {
            const auto value = row.value(f);
            // A column that failed as a whole repeats its reason in every row; a single missing
            // figure shows a bare n/a.
            line += " " +
                    (value ? formatted(row.format, *value)
                           : (f.problem.empty() ? std::string("n/a") : f.problem)) +
                    " |";
        }
        line +=
            " " +
            (row.figure == "processes" ? std::string() : ratioToBestPeer(row, programs, figures)) +
            " |";
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
