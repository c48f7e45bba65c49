// Another process for a test: a second game on the same folder, or a call that might never
// return. The child runs a function and ends with its result as exit code; it never returns into
// the test framework.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

// What became of a child: its exit code, or one of these.
constexpr int CHILD_KILLED = -1;   // it was still running when its time was up
constexpr int CHILD_CRASHED = -2;  // a signal ended it
constexpr int CHILD_NOT_FORKED = -3;

// Starts work() in a child process, which ends with its result (0 to 255) as exit code.
template <typename Work>
pid_t StartChild(Work work) {
    std::fflush(nullptr);  // nothing buffered is written twice
    const pid_t child = fork();
    if (child == 0) {
        _exit(work());
    }
    return child;
}

// Waits up to `seconds` for the child, then kills it.
inline int WaitForChild(pid_t child, double seconds) {
    if (child < 0) {
        return CHILD_NOT_FORKED;
    }
    const struct timespec step = {0, 10'000'000};
    int status = 0;
    for (double waited = 0; waited < seconds; waited += 0.01) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : CHILD_CRASHED;
        }
        if (ended < 0) {
            return CHILD_NOT_FORKED;
        }
        nanosleep(&step, nullptr);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return CHILD_KILLED;
}

// work() in a child process, given `seconds` to finish.
template <typename Work>
int RunInChild(Work work, double seconds) {
    return WaitForChild(StartChild(work), seconds);
}
