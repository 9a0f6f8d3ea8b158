#include "ComputerGame.h"

namespace {
// Marks the main thread as inside one of the engine's calls for as long as it lives.
class EngineCallScope {
public:
    explicit EngineCallScope(bool& flag) : FFlag(flag), FOld(flag) { flag = true; }
    ~EngineCallScope() { FFlag = FOld; }
    EngineCallScope(const EngineCallScope&) = delete;
    EngineCallScope& operator=(const EngineCallScope&) = delete;

private:
    bool& FFlag;
    bool FOld;
};
} // namespace

TComputerGame::TComputerGame(std::unique_ptr<TMainThreadCall> mainThread)
    : FMainThread(std::move(mainThread)), FThread(std::make_unique<TChessThread>(*FMainThread)) {
    FThread->SetPriority(FThinkingPriority);
    FThread->FOnEngineMove = [this](Square oldSq, Square newSq) {
        EngineCallScope scope(FInEngineCall);
        return PerformMove(oldSq, newSq);
    };
    FThread->FOnEngineDone = [this](TChessThread* sender) {
        EngineCallScope scope(FInEngineCall);
        ThreadDone(sender);
    };
}

TComputerGame::~TComputerGame() { EndThread(); }

void TComputerGame::EndThread() {
    if (!FThread) return;
    FThread->Terminate();
    FThread.reset();
}

bool TComputerGame::ComputerToMove() const {
    return FWhiteToMove ? FComputerPlaysWhite : FComputerPlaysBlack;
}

std::string TComputerGame::Situation() const {
    std::string s = Fen();
    s += FComputerPlaysWhite ? " W" : " -";
    s += FComputerPlaysBlack ? "B" : "-";
    return s;
}

void TComputerGame::StopThinking() {
    if (!FThread || FInEngineCall) return;
    FThread->FStop = true;
    if (FThread->Suspended()) return;
    ++FStopsWaiting;
    FMainThread->ServeUntil([this] { return FThread->Suspended(); });
    --FStopsWaiting;
}

void TComputerGame::StartThinking() {
    // A start inside a stop's wait would clear the stop flag under it, or hand the engine a
    // new search that the wait would then sit out with the user's input held back.
    if (!FThread || FStopsWaiting > 0) return;
    FThread->FStop = false;
    if (!FThread->Suspended() || !ComputerToMove() || !HasLegalMove()) return;
    if (!FNoMoveSituation.empty()) {
        if (Situation() == FNoMoveSituation) return;
        FNoMoveSituation.clear();
    }
    TEngineJob job;
    job.Squares = Position();
    job.WhiteToMove = FWhiteToMove;
    job.Castling = FCastlingAllowed;
    job.EnPassant = FEnPassant;
    job.Depth = FSearchDepth;
    FThread->Resume(job);
}

bool TComputerGame::Thinking() const { return FThread && FThread->FThinking; }

void TComputerGame::SetThinkingPriority(TThreadPriority value) {
    FThinkingPriority = value;
    if (FThread) FThread->SetPriority(value);
}

void TComputerGame::ThreadDone(TChessThread* Sender) {
    Sender->FThinking = false;
    Sender->Suspend();
    if (Sender->FStop) return;
    // A search that ran to its end without a move the game took is not repeated for the
    // same situation.
    if (!Sender->MoveAccepted()) FNoMoveSituation = Situation();
    StartThinking();
}
