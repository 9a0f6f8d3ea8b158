#pragma once
// What the kernel shows of one thread of this process in /proc/self/task/TID/stat.

#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

struct ThreadStat {
    bool Exists = false;
    char State = '?';
    long CpuTicks = 0;  // user and system time
    int Nice = 0;
    int Policy = 0;
};

inline ThreadStat ReadThreadStat(pid_t tid) {
    ThreadStat result;
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return result;
    // The fields after the command name, which is in parentheses and may hold spaces.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::vector<std::string> f;
    for (std::string x; fields >> x;) f.push_back(x);
    // f[0] is field 3 of the file.
    if (f.size() < 39) return result;
    result.Exists = true;
    result.State = f[0][0];
    result.CpuTicks = std::stol(f[11]) + std::stol(f[12]);
    result.Nice = std::stoi(f[16]);
    result.Policy = std::stoi(f[38]);
    return result;
}

// A thread that has been joined may still be listed for a moment while the kernel reaps
// it: wait for it to go, up to a deadline, rather than look once.
inline bool ThreadGoneWithin(pid_t tid, std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (ReadThreadStat(tid).Exists) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
