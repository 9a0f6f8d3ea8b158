#pragma once
// A UCI engine for the benchmarks: started and greeted, its name noted, its answers awaited.

#include "UciEngineProcess.h"

#include <string>

class UciBenchEngine {
public:
    // Starts the program (with one argument when it is not empty) and completes the UCI
    // handshake; Ready() tells whether that worked.
    explicit UciBenchEngine(const std::string& path, const std::string& argument = "");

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
    // Ending it (sending "quit", then killing it after a second) is left to the process.
    UciEngineProcess FProcess;
    bool FReady = false;
    std::string FName;
};
