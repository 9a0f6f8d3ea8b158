#include "PipedChild.h"

#include <fcntl.h>
#include <unistd.h>

PipedChild StartPipedChild(const std::vector<std::string>& argv, bool discardErrors) {
    PipedChild child;
    if (argv.empty() || argv[0].empty()) return child;
    // Everything the child needs is made before fork: after it, only async-signal-safe calls.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int in[2], out[2];
    if (pipe(in) != 0) return child;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return child;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        if (discardErrors) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, STDERR_FILENO);
        }
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        execv(args[0], args.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    if (pid < 0) {
        // No reader on the other end: a write would raise SIGPIPE.
        close(in[1]);
        close(out[0]);
        return child;
    }
    child.Pid = pid;
    child.In = in[1];
    child.Out = out[0];
    return child;
}
