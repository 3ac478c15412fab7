#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace wyrm::testing {

// Runs `body(n)` for n in [0, count), each in a child process of its own,
// all let go at the same moment (when the pipe they wait on closes), as
// programs that meet over one file do; how many of them failed (`body`
// returned false, or the child did not end by itself).
template <typename Body>
int failedAtOnce(int count, Body body) {
    int start[2];
    if (::pipe(start) != 0) {
        return count;
    }
    std::vector<pid_t> children;
    for (int n = 0; n < count; ++n) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(start[1]);
            char go = 0;
            (void)!::read(start[0], &go, 1);
            ::_exit(body(n) ? 0 : 1);
        }
        if (pid > 0) {
            children.push_back(pid);
        }
    }
    ::close(start[0]);
    ::close(start[1]);
    int failed = count - static_cast<int>(children.size());
    for (const pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        failed += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
    }
    return failed;
}

}  // namespace wyrm::testing
