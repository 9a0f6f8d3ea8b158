#pragma once
// Starting a program with its standard input and output on pipes.

#include <string>
#include <sys/types.h>
#include <vector>

struct PipedChild {
    pid_t Pid = -1;  // -1 when it could not be started
    int In = -1;     // the child's standard input
    int Out = -1;    // the child's standard output
};

// Starts argv[0] with the remaining arguments; with discardErrors its standard error goes to
// /dev/null, otherwise it shares ours.
PipedChild StartPipedChild(const std::vector<std::string>& argv, bool discardErrors);
