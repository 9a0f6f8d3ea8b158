#include "ThreadPriority.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

int NiceOf(TThreadPriority priority) {
    switch (priority) {
    case tpIdle: return 19;
    case tpLowest: return 15;
    case tpLower: return 5;
    case tpNormal: return 0;
    case tpHigher: return -5;
    case tpHighest: return -10;
    case tpTimeCritical: return -20;
    }
    return 0;
}

namespace {
bool SetNice(pid_t tid, int nice) { return setpriority(PRIO_PROCESS, id_t(tid), nice) == 0; }

int NiceNow(pid_t tid) {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, id_t(tid));
    return errno == 0 ? nice : 0;
}
} // namespace

bool ApplyThreadPriority(pid_t tid, TThreadPriority priority) {
    // The policy first: leaving SCHED_IDLE is checked against the nice value the thread has.
    sched_param param{};
    const int policy = priority == tpIdle ? SCHED_IDLE : SCHED_OTHER;
    bool granted = sched_getscheduler(tid) == policy || sched_setscheduler(tid, policy, &param) == 0;
    const int wanted = NiceOf(priority);
    if (SetNice(tid, wanted)) return granted;
    if (wanted < 0 && SetNice(tid, 0)) return granted;
    // Not even normal is granted: go as near as the limit allows.
    for (int nice = std::max(wanted, 0) + 1; nice <= 19; ++nice)
        if (SetNice(tid, nice)) return false;
    return NiceNow(tid) <= std::max(wanted, 0) && granted;
}

pid_t CurrentThreadId() { return gettid(); }
