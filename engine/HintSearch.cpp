#include "HintSearch.h"

THintSearch::THintSearch(TMainThreadCall& mainThread)
    : FEngine(std::make_unique<TChessEngine>()), FMainThread(mainThread) {
    FThread = std::thread([this] { Execute(); });
}

THintSearch::~THintSearch() {
    {
        std::lock_guard lock(FLock);
        FTerminated = true;
    }
    FEngine->FStop = true;
    // A result waiting for the main thread is refused, which lets the thread end.
    FMainThread.Cancel();
    FWake.notify_all();
    FThread.join();
}

void THintSearch::Execute() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(FLock);
            FWake.wait(lock, [this] { return FPending.has_value() || FTerminated; });
            if (FTerminated) return;
            job = *FPending;
            FPending.reset();
        }
        const TEngineJob& p = job.Position;
        FEngine->LoadPosition(p.Squares, p.WhiteToMove, p.Castling, p.EnPassant);
        FEngine->Think(p.Depth);
        Result result;
        result.Generation = job.Generation;
        result.Stopped = FEngine->FStop;
        if (!result.Stopped && FEngine->FBestLineLength > 0) {
            result.From = Square(FEngine->FBestLine[0].From + 1);
            result.To = Square(FEngine->FBestLine[0].To + 1);
        }
        if (!FMainThread.Call([this, result] { Finish(result); })) return;
    }
}

void THintSearch::Launch(const Job& job) {
    // The thread is asleep or waits in its main-thread call: it reads the flag again only
    // in the search it is about to be handed.
    FEngine->FStop = false;
    FRunning = job.Generation;
    FBusy = true;
    {
        std::lock_guard lock(FLock);
        FPending = job;
    }
    FWake.notify_all();
}

void THintSearch::Start(const TEngineJob& job, THintResultEvent onResult) {
    FOnResult = std::move(onResult);
    const Job next{job, ++FGeneration};
    if (FBusy) {
        FEngine->FStop = true;
        FQueued = next;
        return;
    }
    Launch(next);
}

void THintSearch::Stop() {
    ++FGeneration;
    FQueued.reset();
    if (FBusy) FEngine->FStop = true;
}

void THintSearch::Finish(const Result& result) {
    FBusy = false;
    if (FQueued) {
        const Job next = *FQueued;
        FQueued.reset();
        Launch(next);
        return;
    }
    if (result.Stopped || result.Generation != FGeneration) return;
    // The handler may start the next hint; it gets a copy of itself to run.
    const THintResultEvent handler = FOnResult;
    if (handler) handler(result.From, result.To);
}
