#pragma once
// The engine behind the UCI protocol: commands come in as lines, answers go out as lines
// through a sink. Searches run on a thread of their own so that "stop" and "isready" are
// answered while the engine thinks.

#include "ChessEngine.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

class TUciSession {
public:
    // The sink gets one line at a time, without its line end, never from two threads at once.
    using LineSink = std::function<void(const std::string& line)>;

    explicit TUciSession(LineSink sink);
    ~TUciSession();
    TUciSession(const TUciSession&) = delete;
    TUciSession& operator=(const TUciSession&) = delete;

    // Handles one command line; false after "quit". Lines it does not understand are ignored.
    bool HandleLine(std::string_view line);
    // Waits until a running search has sent its best move; one under "infinite" is stopped.
    void WaitForSearch();

    // Deepest iteration a search may start.
    static constexpr int MaxDepth = 48;

private:
    struct SearchLimits {
        int Depth = MaxDepth;
        bool Infinite = false;
        // Budget in milliseconds: no new iteration after Soft, interruption at Hard; 0 for none.
        long long Soft = 0;
        long long Hard = 0;
    };

    void Send(const std::string& line);
    void SetPosition(std::string_view args);
    void Go(std::string_view args);
    void StopSearch();
    void Search(SearchLimits limits);
    void Watch(std::chrono::steady_clock::time_point deadline);

    LineSink FSink;
    std::mutex FSinkMutex;
    std::unique_ptr<TChessEngine> FEngine;
    std::thread FSearchThread;
    std::thread FWatchThread;

    // Guards FStopRequested and wakes the watchdog and an infinite search waiting for "stop".
    std::mutex FControlMutex;
    std::condition_variable FControlSignal;
    bool FStopRequested = false;
    bool FInfinite = false;
};
