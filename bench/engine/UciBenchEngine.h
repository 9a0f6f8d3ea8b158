#pragma once
// A UCI engine run as a child process, spoken to over pipes.

#include <string>
#include <sys/types.h>

class UciEngineProcess {
public:
    // Starts the program (with one argument when it is not empty) and completes the UCI
    // handshake; Ready() tells whether that worked.
    explicit UciEngineProcess(const std::string& path, const std::string& argument = "");
    ~UciEngineProcess();
    UciEngineProcess(const UciEngineProcess&) = delete;
    UciEngineProcess& operator=(const UciEngineProcess&) = delete;

    bool Ready() const { return FReady; }
    const std::string& Name() const { return FName; }

    void Send(const std::string& line);
    // The next line starting with prefix; the last info line with a node count before it goes
    // to *lastInfo when given.
    // "" when the engine falls silent for timeoutMs.
    std::string ReadUntil(const std::string& prefix, std::string* lastInfo = nullptr, int timeoutMs = 600000);

    // The first executable among the usual places of a Debian-packaged engine; "" if none.
    static std::string Find(const std::string& program);

private:
    pid_t FPid = -1;
    int FToEngine = -1;
    int FFromEngine = -1;
    bool FReady = false;
    std::string FName;
    std::string FBuffer;
};
