/*
 * Runs a child program through StartPipedChild and talks to it in lines. A failed start leaves
 * FPid at -1, so Running is false. ReadLine keeps a buffer of output that has not yet been
 * returned. Stop closes the child's input, reaps it, killing it if it is late, and resets FPid, so
 * the destructor's Quit happens only once.
 */
#include "UciEngineProcess.h"

#include "PipedChild.h"

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

UciEngineProcess::UciEngineProcess(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const PipedChild child = StartPipedChild(argv, false);
    FPid = child.Pid;
    FToChild = child.In;
    FFromChild = child.Out;
}

UciEngineProcess::~UciEngineProcess() {
    if (Running()) Quit(1000);
    if (FToChild >= 0) close(FToChild);
    if (FFromChild >= 0) close(FFromChild);
}

bool UciEngineProcess::Send(const std::string& line) {
    // One write: a pipe takes a line shorter than PIPE_BUF whole or not at all.
    const std::string text = line + "\n";
    return write(FToChild, text.data(), text.size()) == ssize_t(text.size());
}

std::optional<std::string> UciEngineProcess::ReadLine(int timeoutMs) {
    for (;;) {
        // Lines already buffered are returned without polling.
        const std::size_t nl = FBuffer.find('\n');
        if (nl != std::string::npos) {
            std::string line = FBuffer.substr(0, nl);
            FBuffer.erase(0, nl + 1);
            return line;
        }
        pollfd p{FFromChild, POLLIN, 0};
        // The timeout applies to each poll, so partial lines arriving slowly can stretch the total
        // wait beyond timeoutMs.
        if (poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t n = read(FFromChild, chunk, sizeof chunk);
        // On end of file, output with no trailing newline stays in FBuffer and is not returned.
        if (n <= 0) return std::nullopt;
        FBuffer.append(chunk, std::size_t(n));
    }
}

int UciEngineProcess::Stop(int graceMs) {
    if (FToChild >= 0) {
        close(FToChild);
        FToChild = -1;
    }
    if (!Running()) return -1;
    int status = -1;
    if (graceMs < 0) {
        waitpid(FPid, &status, 0);
    } else {
        pid_t done = 0;
        // Checks every 20 ms without blocking until the child has ended or graceMs is used up.
        for (int waited = 0; (done = waitpid(FPid, &status, WNOHANG)) == 0 && waited < graceMs; waited += 20)
            usleep(20000);
        if (done == 0) {
            kill(FPid, SIGKILL);
            waitpid(FPid, &status, 0);
        }
    }
    FPid = -1;
    return status;
}

int UciEngineProcess::Quit(int graceMs) {
    // The result of Send is not checked, so Stop still waits even if the input is already closed.
    Send("quit");
    return Stop(graceMs);
}
