#pragma once
// The engine thread's scheduling priority on Linux, where each thread has a nice value and a
// policy of its own.
//
//   tpIdle          SCHED_IDLE (runs only when nothing else wants the core), nice 19
//   tpLowest        nice 15
//   tpLower         nice 5
//   tpNormal        nice 0
//   tpHigher        nice -5
//   tpHighest       nice -10
//   tpTimeCritical  nice -20
//
// A raise that the system refuses (no CAP_SYS_NICE, RLIMIT_NICE too small) leaves the thread
// at nice 0. An unprivileged thread cannot come back to nice 0 once lowered; it then stays
// at the nearest value granted, and the engine thread is replaced by a fresh one (which
// starts at the main thread's priority) before its next search.

#include "BoardTypes.h"

#include <sys/types.h>

int NiceOf(TThreadPriority priority);
// Applies priority to the thread tid of this process: the wanted value, or normal for a
// refused raise. False when the thread is left lower than that.
bool ApplyThreadPriority(pid_t tid, TThreadPriority priority);
// The calling thread's id, for ApplyThreadPriority and /proc/self/task/TID.
pid_t CurrentThreadId();
