/*
 * Turns the text files under /proc into usage totals for whole terminal sessions. One pass over
 * /proc sorts live processes by session id, then each process is read thread by thread for CPU
 * time and context switches and, on request, for memory and descriptors. Processes may end between
 * being listed and being read, so missing or short files count as zero or skip the process. No
 * state is kept between calls, so callers subtract two readings themselves.
 */
#include "proc_stats.hpp"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace bench {

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The fields of /proc/<pid>/stat after the command name, which sits in
// parentheses and may hold blanks: [0] is the state, [3] the session,
// [11] and [12] the user and system clock ticks.
std::vector<std::string> statFields(const fs::path& statFile) {
    const std::string text = slurp(statFile);
    // Searches from the end because the name may itself hold a closing parenthesis: in "12 (a) b)
    // S 1" the state is still found as S.
    const auto close = text.rfind(')');
    std::vector<std::string> fields;
    if (close == std::string::npos || close + 2 > text.size()) {
        return fields;
    }
    std::istringstream in(text.substr(close + 2));
    for (std::string field; in >> field;) {
        fields.push_back(field);
    }
    return fields;
}

// Parsing stops at the first character that is not a digit. Text without a leading number, or one
// too large for the type, leaves the initial 0.
long long toNumber(std::string_view text) {
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The number after "Key:" in a file of "Key: value" lines, or 0.
long long keyedValue(const std::string& text, std::string_view key) {
    const auto at = text.find(key);
    if (at == std::string::npos) {
        return 0;
    }
    // A number that ends the text gives npos for its end, and substr then cuts the oversized
    // length to what is left.
    auto from = text.find_first_of("0123456789", at + key.size());
    auto to = text.find_first_not_of("0123456789", from);
    return from == std::string::npos ? 0 : toNumber(std::string_view(text).substr(from, to - from));
}

double threadCpuSeconds(const fs::path& task) {
    // The scheduler's own account in nanoseconds, where the kernel keeps one;
    // otherwise the clock ticks of stat.
    std::ifstream schedstat(task / "schedstat");
    double nanoseconds = 0;
    if (schedstat >> nanoseconds) {
        return nanoseconds / 1e9;
    }
    // With 150 user and 50 system ticks at 100 ticks a second this gives 2 seconds.
    const auto fields = statFields(task / "stat");
    if (fields.size() < 13) {
        return 0;
    }
    return static_cast<double>(toNumber(fields[11]) + toNumber(fields[12])) /
           static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

Usage& Usage::operator+=(const Usage& other) {
    cpuSeconds += other.cpuSeconds;
    switches += other.switches;
    rssKiB += other.rssKiB;
    pssKiB += other.pssKiB;
    pageTableKiB += other.pageTableKiB;
    processes += other.processes;
    fds += other.fds;
    // One unreadable process marks the whole sum, because its memory was added as 0 and the total
    // is then too low.
    memoryReadable = memoryReadable && other.memoryReadable;
    return *this;
}

std::map<pid_t, std::vector<pid_t>> sessionMembers(const std::vector<pid_t>& leaders) {
    const std::set<pid_t> wanted(leaders.begin(), leaders.end());
    std::map<pid_t, std::vector<pid_t>> members;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const auto fields = statFields(entry.path() / "stat");
        // Too few fields mean the process went away after it was listed. Zombies have ended and
        // only wait to be reaped, so they are left out.
        if (fields.size() < 4 || fields[0] == "Z") {
            continue;
        }
        const auto session = static_cast<pid_t>(toNumber(fields[3]));
        // A session without live members gets no entry, so callers must not expect a key for every
        // leader.
        if (wanted.contains(session)) {
            members[session].push_back(static_cast<pid_t>(toNumber(name)));
        }
    }
    return members;
}

Usage usageOf(const std::vector<pid_t>& processes, bool withMemory) {
    Usage usage;
    for (const pid_t pid : processes) {
        const fs::path process = "/proc/" + std::to_string(pid);
        std::error_code error;
        for (const auto& task : fs::directory_iterator(process / "task", error)) {
            usage.cpuSeconds += threadCpuSeconds(task.path());
            const std::string status = slurp(task.path() / "status");
            // The leading newline ties the key to the start of a line; without it the text would
            // also match inside "nonvoluntary_ctxt_switches:".
            usage.switches += keyedValue(status, "\nvoluntary_ctxt_switches:") +
                              keyedValue(status, "nonvoluntary_ctxt_switches:");
        }
        if (error) {
            continue;  // it has just ended
        }
        ++usage.processes;
        if (!withMemory) {
            continue;
        }
        const std::string rollup = slurp(process / "smaps_rollup");
        if (rollup.empty()) {
            usage.memoryReadable = false;
        }
        usage.rssKiB += keyedValue(rollup, "\nRss:");
        usage.pssKiB += keyedValue(rollup, "\nPss:");
        usage.pageTableKiB += keyedValue(slurp(process / "status"), "\nVmPTE:");
        // Stepping with the error code ends the count quietly if the process exits midway, where a
        // plain ++ would throw.
        for (auto it = fs::directory_iterator(process / "fd", error);
             !error && it != fs::directory_iterator(); it.increment(error)) {
            ++usage.fds;
        }
    }
    return usage;
}

Usage sessionsUsage(const std::vector<pid_t>& leaders, bool withMemory) {
    Usage total;
    // A process belongs to exactly one session, so nothing is added twice.
    for (const auto& [leader, processes] : sessionMembers(leaders)) {
        total += usageOf(processes, withMemory);
    }
    return total;
}

}  // namespace bench
