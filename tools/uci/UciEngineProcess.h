#pragma once
// A program (usually a UCI engine) run as a child process with its standard input and output
// on pipes: lines go in, lines come out.

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class UciEngineProcess {
public:
    // Starts program with the given arguments; an empty program starts nothing.
    explicit UciEngineProcess(const std::string& program, const std::vector<std::string>& arguments = {});
    // Still running: Quit() with a second's grace.
    ~UciEngineProcess();
    UciEngineProcess(const UciEngineProcess&) = delete;
    UciEngineProcess& operator=(const UciEngineProcess&) = delete;

    // Started and not yet waited for.
    bool Running() const { return FPid > 0; }

    // Writes line and a newline; false unless all of it went out.
    bool Send(const std::string& line);

    // The next line the program prints, without its newline; nothing when it stays silent
    // for timeoutMs or closes its output.
    std::optional<std::string> ReadLine(int timeoutMs);

    // Closes the program's input and waits up to graceMs (without limit when negative) for it
    // to end, then kills it. The wait status; -1 when there was nothing to wait for.
    int Stop(int graceMs);

    // The clean ending: sends "quit", then Stop(graceMs).
    int Quit(int graceMs);

private:
    pid_t FPid = -1;
    int FToChild = -1;
    int FFromChild = -1;
    std::string FBuffer;
};
