#include "UciEngineProcess.h"

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

UciEngineProcess::UciEngineProcess(const std::string& path, const std::string& argument) {
    int in[2], out[2];
    if (path.empty() || pipe(in) != 0 || pipe(out) != 0) return;
    FPid = fork();
    if (FPid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        if (argument.empty())
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        else
            execl(path.c_str(), path.c_str(), argument.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    FToEngine = in[1];
    FFromEngine = out[0];
    if (FPid < 0) return;
    Send("uci");
    if (ReadUntil("uciok", nullptr, 10000) != "uciok") return;
    Send("isready");
    FReady = ReadUntil("readyok", nullptr, 10000) == "readyok";
}

UciEngineProcess::~UciEngineProcess() {
    if (FToEngine >= 0) {
        Send("quit");
        close(FToEngine);
    }
    if (FFromEngine >= 0) close(FFromEngine);
    if (FPid > 0) {
        int status = 0;
        for (int i = 0; i < 50 && waitpid(FPid, &status, WNOHANG) == 0; ++i) usleep(20000);
        if (waitpid(FPid, &status, WNOHANG) == 0) {
            kill(FPid, SIGKILL);
            waitpid(FPid, &status, 0);
        }
    }
}

void UciEngineProcess::Send(const std::string& line) {
    const std::string text = line + "\n";
    if (write(FToEngine, text.data(), text.size()) < 0) FReady = false;
}

std::string UciEngineProcess::ReadUntil(const std::string& prefix, std::string* lastInfo, int timeoutMs) {
    for (;;) {
        const std::size_t nl = FBuffer.find('\n');
        if (nl != std::string::npos) {
            std::string line = FBuffer.substr(0, nl);
            FBuffer.erase(0, nl + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("id name ", 0) == 0) FName = line.substr(8);
            if (line.rfind(prefix, 0) == 0) return line;
            if (lastInfo && line.rfind("info ", 0) == 0 && line.find(" nodes ") != std::string::npos) *lastInfo = line;
            continue;
        }
        pollfd p{FFromEngine, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return "";
        char chunk[4096];
        const ssize_t n = read(FFromEngine, chunk, sizeof chunk);
        if (n <= 0) return "";
        FBuffer.append(chunk, std::size_t(n));
    }
}

std::string UciEngineProcess::Find(const std::string& program) {
    std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
    dirs += ":/usr/games:/usr/local/games";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty()) {
            const std::string candidate = dir + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return "";
}
