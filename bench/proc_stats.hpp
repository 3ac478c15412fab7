#pragma once

#include <sys/types.h>

#include <map>
#include <vector>

namespace bench {

// What a group of processes costs the machine, as the kernel accounts for
// it in /proc. Counters (CPU, switches) only make sense as the difference of
// two readings.
struct Usage {
    double cpuSeconds = 0;   // user and system time of all threads
    long long switches = 0;  // voluntary and involuntary context switches of all threads
    long long rssKiB = 0;    // resident memory, from smaps_rollup
    long long pssKiB = 0;    // proportional memory: shared pages split among their users
    long long pageTableKiB = 0;
    int processes = 0;
    int fds = 0;                 // open file descriptors
    bool memoryReadable = true;  // false when some smaps_rollup could not be read

    Usage& operator+=(const Usage& other);
};

// The processes in each of the given sessions: a program on its own
// terminal is the leader of its session, and whatever it starts stays in it.
// One pass over /proc answers for all of them.
[[nodiscard]] std::map<pid_t, std::vector<pid_t>> sessionMembers(const std::vector<pid_t>& leaders);

// Reads the counters of the processes; memory and descriptors only when asked,
// since reading smaps_rollup walks the page tables.
[[nodiscard]] Usage usageOf(const std::vector<pid_t>& processes, bool withMemory);

// The usage of every process in the sessions, added up.
[[nodiscard]] Usage sessionsUsage(const std::vector<pid_t>& leaders, bool withMemory);

}  // namespace bench
