#pragma once
// The computer player's thread. It owns the search object and sleeps until the board hands
// it a position to search. Then it searches, hands its move to the board on the main thread
// (SendMove) and ends the cycle there (SendDone); in both calls it waits until the main
// thread has run them. The board decides in its ThreadDone whether the thread parks or goes
// on with the next position.

#include "BoardTypes.h"
#include "ChessEngine.h"
#include "MainThreadCall.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

class TChessThread;

using TEngineMoveEvent = std::function<bool(Square oldSq, Square newSq)>;
using TEngineDoneEvent = std::function<void(TChessThread* Sender)>;

// What one search needs, copied from the board on the main thread.
struct TEngineJob {
    std::string Squares;  // the 64 letters A8..H1
    bool WhiteToMove = true;
    CastleSet Castling;
    Square EnPassant = None;
    int Depth = 1;
};

class TChessThread {
    // First, so that FStop can refer to the search's own flag.
    std::unique_ptr<TChessEngine> FEngine;

public:
    // Created parked: the thread runs no search before the first Resume.
    explicit TChessThread(TMainThreadCall& mainThread);
    // Ends the thread (Terminate).
    ~TChessThread();
    TChessThread(const TChessThread&) = delete;
    TChessThread& operator=(const TChessThread&) = delete;

    // ---- Main thread -----------------------------------------------------------------------
    // Lets a parked thread search job. On a thread that is not parked it does nothing. A
    // thread left at a lower priority than asked (the system refused to raise it again) is
    // replaced by a fresh one first, when it is asleep.
    void Resume(const TEngineJob& job);
    // Parks the thread at the end of its cycle; called from the board's ThreadDone, while the
    // thread waits in SendDone.
    void Suspend();
    bool Suspended() const;
    // Stops a search and ends the thread: stop, cancel its main-thread calls, wake, join.
    void Terminate();
    // Applies at once, and again at the start of every search.
    void SetPriority(TThreadPriority priority);
    // After SendDone: whether the cycle handed a move over and the board played it. False
    // when the search found no move or the board refused it.
    bool MoveAccepted() const { return FMoveAccepted; }

    // ---- Shared flags --------------------------------------------------------------------------
    // True while a search runs; set when a position is handed over, cleared before the move
    // goes to the board and at the end of every cycle.
    std::atomic<bool> FThinking{false};
    // Interrupts the search and keeps the move from being handed over.
    std::atomic<bool>& FStop;

    TEngineMoveEvent FOnEngineMove;
    TEngineDoneEvent FOnEngineDone;

    pid_t ThreadId() const { return FThreadId; }
    const TChessEngine& Engine() const { return *FEngine; }

private:
    void Launch();
    void Execute();
    // Run on the main thread while the engine thread waits.
    void SendMove();
    void SendDone();

    TMainThreadCall& FMainThread;
    TEngineMove FMove;
    bool FHasMove = false;
    bool FMoveAccepted = false;

    mutable std::mutex FLock;
    std::condition_variable FWake;
    bool FRunning = false;
    bool FTerminated = false;
    bool FRetire = false;  // the thread is to end so that a fresh one replaces it
    bool FAsleep = false;  // waiting for Resume, outside any main-thread call
    TEngineJob FJob;
    pid_t FThreadId = 0;
    // The priority the board asks for; applied under the lock, so that a change from the
    // main thread and the engine's own at the start of a search cannot cross.
    std::mutex FPriorityLock;
    TThreadPriority FPriority = tpNormal;
    bool FPriorityGranted = true;
    std::thread FThread;
};
