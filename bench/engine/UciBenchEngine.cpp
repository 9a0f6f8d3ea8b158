/*
 * Wraps a UCI engine process: the constructor sends "uci" and then "isready", waiting up to 10
 * seconds for each answer, and sets FReady only when both arrive. A later failed Send clears
 * FReady. ReadUntil skips lines until the wanted prefix, noting the engine's name on the way. Find
 * looks for a program in PATH and then two game directories.
 */
#include "UciBenchEngine.h"

#include <cstdlib>
#include <unistd.h>
#include <vector>

UciBenchEngine::UciBenchEngine(const std::string& path, const std::string& argument)
    : FProcess(path, argument.empty() ? std::vector<std::string>{} : std::vector<std::string>{argument}) {
    if (!FProcess.Running()) return;
    Send("uci");
    if (ReadUntil("uciok", nullptr, 10000) != "uciok") return;
    Send("isready");
    FReady = ReadUntil("readyok", nullptr, 10000) == "readyok";
}

void UciBenchEngine::Send(const std::string& line) {
    if (!FProcess.Send(line)) FReady = false;
}

std::string UciBenchEngine::ReadUntil(const std::string& prefix, std::string* lastInfo, int timeoutMs) {
    while (std::optional<std::string> read = FProcess.ReadLine(timeoutMs)) {
        std::string& line = *read;
        // Drops the carriage return of an engine that ends its lines with CRLF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The name is noted while waiting for any prefix, so the handshake's wait for "uciok"
        // records it.
        if (line.rfind("id name ", 0) == 0) FName = line.substr(8);
        if (line.rfind(prefix, 0) == 0) return line;
        if (lastInfo && line.rfind("info ", 0) == 0 && line.find(" nodes ") != std::string::npos) *lastInfo = line;
    }
    // Reached when ReadLine yields nothing within timeoutMs.
    return "";
}

std::string UciBenchEngine::Find(const std::string& program) {
    // An unset PATH counts as empty; the appended directories are searched last, and empty entries
    // are skipped.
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
