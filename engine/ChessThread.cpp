#include "ChessThread.h"

#include "ThreadPriority.h"

#include <pthread.h>

#include <string>

namespace {

// The engine's thread under its own name in top and /proc; the kernel keeps the first
// 15 bytes of it.
constexpr char EngineThreadName[] = "brettwerk-engine";

void NameThisThread() {
    const std::string name = std::string(EngineThreadName).substr(0, 15);
    pthread_setname_np(pthread_self(), name.c_str());
}

} // namespace

TChessThread::TChessThread(TMainThreadCall& mainThread)
    : FEngine(std::make_unique<TChessEngine>()), FStop(FEngine->FStop), FMainThread(mainThread) {
    Launch();
}

void TChessThread::Launch() {
    std::unique_lock lock(FLock);
    FThreadId = 0;
    FThread = std::thread([this] { Execute(); });
    // The id is needed for the priority, which may be set before the first search; and a
    // new thread is asleep, as a parked one would be.
    FWake.wait(lock, [this] { return FAsleep; });
}

TChessThread::~TChessThread() { Terminate(); }

void TChessThread::Execute() {
    NameThisThread();
    {
        std::lock_guard lock(FLock);
        FThreadId = CurrentThreadId();
    }
    for (;;) {
        TEngineJob job;
        {
            std::unique_lock lock(FLock);
            FAsleep = true;
            FWake.notify_all();
            FWake.wait(lock, [this] { return FRunning || FTerminated || FRetire; });
            FAsleep = false;
            if (FTerminated || FRetire) return;
            job = FJob;
        }
        {
            std::lock_guard lock(FPriorityLock);
            FPriorityGranted = ApplyThreadPriority(FThreadId, FPriority);
        }
        FEngine->LoadPosition(job.Squares, job.WhiteToMove, job.Castling, job.EnPassant);
        FEngine->Think(job.Depth);
        if (!FStop) {
            FHasMove = FEngine->FBestLineLength > 0;
            FMove = FEngine->FBestLine[0];
            FThinking = false;
            if (!FMainThread.Call([this] { SendMove(); })) return;
        } else {
            FHasMove = false;
        }
        if (!FMainThread.Call([this] { SendDone(); })) return;
    }
}

void TChessThread::SendMove() {
    // A stop that came after the search ended still keeps the move back: the board may
    // have changed since.
    if (FStop || !FHasMove) return;
    FMoveAccepted = FOnEngineMove && FOnEngineMove(Square(FMove.From + 1), Square(FMove.To + 1));
}

void TChessThread::SendDone() {
    if (FOnEngineDone) FOnEngineDone(this);
    FMoveAccepted = false;
}

void TChessThread::Resume(const TEngineJob& job) {
    bool replace = false;
    {
        std::scoped_lock lock(FLock, FPriorityLock);
        replace = FAsleep && !FRunning && !FPriorityGranted;
        if (replace) FRetire = true;
    }
    if (replace) {
        FWake.notify_all();
        FThread.join();
        {
            std::lock_guard lock(FLock);
            FRetire = false;
        }
        Launch();
        SetPriority(FPriority);
    }
    {
        std::lock_guard lock(FLock);
        if (FRunning || FTerminated) return;
        FJob = job;
        FRunning = true;
        FThinking = true;
    }
    FWake.notify_all();
}

void TChessThread::Suspend() {
    std::lock_guard lock(FLock);
    FRunning = false;
}

bool TChessThread::Suspended() const {
    std::lock_guard lock(FLock);
    return !FRunning;
}

void TChessThread::Terminate() {
    if (!FThread.joinable()) return;
    {
        std::lock_guard lock(FLock);
        FTerminated = true;
    }
    FStop = true;
    FMainThread.Cancel();
    FWake.notify_all();
    FThread.join();
}

void TChessThread::SetPriority(TThreadPriority priority) {
    std::lock_guard lock(FPriorityLock);
    FPriority = priority;
    FPriorityGranted = ApplyThreadPriority(FThreadId, priority);
}
