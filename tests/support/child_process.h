#pragma once
// Work done in a child process: a second program writing at the same time, or another user
// (as root every file reads and every folder is writable, so permission faults need one).
#include <functional>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

inline constexpr uid_t kOtherUser = 65534; // nobody

inline bool isRoot() {
    return ::geteuid() == 0;
}

// Starts body in a child process, as kOtherUser when asked; body's result is the exit status.
// The child calls the platform layer only, never the widgets.
inline pid_t spawn(const std::function<int()>& body, bool asOtherUser = false) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (asOtherUser &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0))
        ::_exit(99);
    ::_exit(body());
}

// The child's exit status; -1 when it did not end normally.
inline int finish(pid_t pid) {
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace testing_support
