#pragma once
// The engine behind the UCI protocol: commands come in as lines, answers go out as lines
// through a sink. Searches run on a thread of their own so that "stop" and "isready" are
// answered while the engine thinks.

#include "ChessEngine.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class TUciSession {
public:
    // The sink gets one line at a time, without its line end, never from two threads at once.
    using LineSink = std::function<void(const std::string& line)>;

    explicit TUciSession(LineSink sink);
    ~TUciSession();
    TUciSession(const TUciSession&) = delete;
    TUciSession& operator=(const TUciSession&) = delete;

    // Handles one command line; false after "quit", which stops a running search at once
    // (it still sends its best move). Commands it does not know are ignored; bad arguments
    // of known ones are answered with "info string".
    bool HandleLine(std::string_view line);

    // Deepest iteration a search may start.
    static constexpr int MaxDepth = 48;
    // Every time in a "go" is clamped to this many milliseconds (more than eleven days).
    static constexpr long long MaxMilliseconds = 1000000000;
    // A "go" without any limit searches this long.
    static constexpr long long DefaultMoveTime = 5000;

private:
    struct SearchLimits {
        int Depth = MaxDepth;
        bool Infinite = false;
        // Budget in milliseconds: no new iteration after Soft, interruption at Hard; 0 for none.
        long long Soft = 0;
        long long Hard = 0;
        std::uint64_t Nodes = 0;            // 0: no node limit
        int Mate = 0;                       // stop at a mate in this many moves or fewer; 0: no such limit
        std::vector<TEngineMove> RootMoves; // empty: every legal move
    };

    void Send(const std::string& line);
    void SetPosition(std::string_view args);
    SearchLimits ReadLimits(std::string_view args);
    void Go(std::string_view args);
    void StopSearch();
    void Search(SearchLimits limits);
    void Watch(std::chrono::steady_clock::time_point deadline);

    LineSink FSink;
    std::mutex FSinkMutex;
    std::unique_ptr<TChessEngine> FEngine;
    // False after a bad "position" line: "go" then answers "bestmove 0000" rather than a
    // move of an older position.
    bool FPositionValid = true;
    std::thread FSearchThread;
    std::thread FWatchThread;

    // Guards FStopRequested and wakes the watchdog and an infinite search waiting for "stop".
    std::mutex FControlMutex;
    std::condition_variable FControlSignal;
    bool FStopRequested = false;
    bool FPondering = false;
};
