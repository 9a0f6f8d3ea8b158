#include "UciEngineProcess.h"

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

UciEngineProcess::UciEngineProcess(const std::string& program, const std::vector<std::string>& arguments) {
    if (program.empty()) return;
    // argv is built before fork: the child should only call async-signal-safe functions.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    if (pid < 0) {
        // No reader on the other end: a write would raise SIGPIPE.
        close(in[1]);
        close(out[0]);
        return;
    }
    FPid = pid;
    FToChild = in[1];
    FFromChild = out[0];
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
        const std::size_t nl = FBuffer.find('\n');
        if (nl != std::string::npos) {
            std::string line = FBuffer.substr(0, nl);
            FBuffer.erase(0, nl + 1);
            return line;
        }
        pollfd p{FFromChild, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t n = read(FFromChild, chunk, sizeof chunk);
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
    Send("quit");
    return Stop(graceMs);
}
