#pragma once
// The hint: the built-in player's move for a position, searched on a thread of its own with
// a search object of its own, so that the computer's opponent thread is never disturbed.
//
// The main thread starts and withdraws hints and never waits for a search: a withdrawn or
// replaced search is interrupted through its stop flag and its result is dropped when the
// thread reports back. Every search ends with one main-thread call (TMainThreadCall), in
// which the result is handed over while the hint thread waits.

#include "ChessEngine.h"
#include "ChessThread.h"
#include "MainThreadCall.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The move found: origin and target; both None when the side to move has no move.
using THintResultEvent = std::function<void(Square From, Square To)>;

class THintSearch {
public:
    // Starts the thread, asleep until the first Start.
    explicit THintSearch(TMainThreadCall& mainThread);
    // Interrupts a search and ends the thread.
    ~THintSearch();
    THintSearch(const THintSearch&) = delete;
    THintSearch& operator=(const THintSearch&) = delete;

    // ---- Main thread -------------------------------------------------------------------
    // Searches job.Depth deep; onResult runs on the main thread with the move, unless the
    // hint is withdrawn or replaced first. A search still under way is interrupted, and the
    // new one begins as soon as the thread has let go of it.
    void Start(const TEngineJob& job, THintResultEvent onResult);
    // Withdraws the hint: a running search is interrupted and no result arrives for it.
    void Stop();
    // A search for the present hint runs, or its result has not yet arrived.
    bool Searching() const { return FQueued.has_value() || (FBusy && FRunning == FGeneration); }
    // The thread is inside a search, also one withdrawn and not yet unwound.
    bool Busy() const { return FBusy; }

private:
    struct Job {
        TEngineJob Position;
        unsigned Generation = 0;
    };
    struct Result {
        unsigned Generation = 0;
        bool Stopped = false;
        Square From = None;
        Square To = None;
    };

    void Execute();
    void Launch(const Job& job);
    // Runs on the main thread at the end of every search, while the hint thread waits.
    void Finish(const Result& result);

    std::unique_ptr<TChessEngine> FEngine;
    TMainThreadCall& FMainThread;

    // Main thread only.
    unsigned FGeneration = 0;  // counts starts and withdrawals; a result of another is stale
    unsigned FRunning = 0;     // the generation of the search under way
    bool FBusy = false;        // a search runs or its main-thread call is outstanding
    std::optional<Job> FQueued;
    THintResultEvent FOnResult;

    // Shared with the hint thread.
    std::mutex FLock;
    std::condition_variable FWake;
    std::optional<Job> FPending;
    bool FTerminated = false;
    std::thread FThread;
};
