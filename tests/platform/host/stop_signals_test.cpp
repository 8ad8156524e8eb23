// Stop signals: a caught one is noted and the process goes on; one that was ignored when the
// process started (a background job's SIGINT) stays ignored. Each case runs in a child, since
// the handlers stay for the rest of a process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/host/host_services.h"

namespace {

namespace host = platform::host;

// 0: noted; 1: not noted; 2: the handlers could not be installed. A signal that ended the
// child is its exit status.
int childRaising(int signalNumber, bool ignoredAtStart) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (ignoredAtStart) ::signal(signalNumber, SIG_IGN);
        if (!host::catchStopSignals()) ::_exit(2);
        ::raise(signalNumber);
        ::_exit(host::takeStopSignal() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(StopSignals, CaughtUnlessIgnoredAtStart) {
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        EXPECT_EQ(childRaising(signalNumber, false), 0) << strsignal(signalNumber);
        EXPECT_EQ(childRaising(signalNumber, true), 1) << strsignal(signalNumber);
    }
}

}  // namespace
