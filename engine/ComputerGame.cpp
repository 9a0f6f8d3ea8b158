#include "ComputerGame.h"

#include "Fen.h"

#include <cctype>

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
    if (FOutside && !FInEngineCall) FOutside->Stop();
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
    if (FOutside) {
        if (ComputerToMove() && HasLegalMove()) FOutside->Think(Fen(), GameLine());
        return;
    }
    if (!FThread->Suspended() || !ComputerToMove() || !HasLegalMove()) return;
    if (!FNoMoveSituation.empty()) {
        if (Situation() == FNoMoveSituation) return;
        FNoMoveSituation.clear();
    }
    FThread->Resume(SearchJob());
}

TEngineJob TComputerGame::SearchJob() const {
    TEngineJob job;
    job.Squares = Position();
    job.WhiteToMove = FWhiteToMove;
    job.Castling = FCastlingAllowed;
    job.EnPassant = FEnPassant;
    job.Depth = FSearchDepth;
    return job;
}

bool TComputerGame::Thinking() const {
    return (FThread && FThread->FThinking) || (FOutside && FOutside->Thinking());
}

void TComputerGame::SetThinkingPriority(TThreadPriority value) {
    FThinkingPriority = value;
    if (FThread) FThread->SetPriority(value);
    if (FOutside) FOutside->SetPriority(value);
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

// ---- The outside player ------------------------------------------------------------------

void TComputerGame::SetOutsidePlayer(TOutsidePlayer* player) {
    StopThinking();
    if (FOutside) {
        FOutside->OnMove = nullptr;
        FOutside->OnFailure = nullptr;
    }
    FOutside = player;
    if (FOutside) {
        FOutside->OnMove = [this](const std::string& fen, Square from, Square to, char promotion) {
            OutsideMove(fen, from, to, promotion);
        };
        FOutside->OnFailure = [this](const std::string& message) { OutsideFailed(message); };
        FOutside->SetPriority(FThinkingPriority);
    }
    FNoMoveSituation.clear();
    StartThinking();
}

void TComputerGame::OutsideMove(const std::string& fen, Square from, Square to, char promotion) {
    // A move searched for another position, or one that comes when the computer is not to
    // move, is late: the game has gone on without it.
    if (fen != Fen() || !ComputerToMove()) return;
    bool accepted = false;
    {
        EngineCallScope scope(FInEngineCall);
        const char rule = FPromotionPiece;
        if (promotion) FPromotionPiece = promotion;
        accepted = PerformMove(from, to);
        FPromotionPiece = rule;
    }
    if (accepted) StartThinking();
}

void TComputerGame::OutsideFailed(const std::string& message) {
    // The engine thread plays on from the position as it stands.
    SetOutsidePlayer(nullptr);
    if (OnOutsideFailure) OnOutsideFailure(message);
}

TGameLine TComputerGame::GameLine() const {
    // An engine that knows the moves, and not only the position, sees repetitions coming.
    int n = FFirstMove;
    bool white = FFirstWhiteToMove;
    const MoveInfo& first = HistoryRecord(n, white);
    if (first.Placement.size() != 64) return {};
    FenPosition start;
    start.Placement = first.Placement;
    start.WhiteToMove = white;
    start.Castling = UsableCastling(first.Placement, first.Castling);
    start.EnPassant = first.EnPassantSq;
    start.MoveNumber = n;
    TGameLine line;
    line.StartFen = FormatFen(start);
    TChessGame referee;
    if (!referee.SetFen(line.StartFen)) return {};
    char promoted = 0;
    referee.OnPromotion = [&promoted](TChessGame*, Square, Square, char& piece) {
        if (promoted) piece = promoted;
    };
    while (n != FCurrentMove || white != FWhiteToMove) {
        const MoveInfo& record = HistoryRecord(n, white);
        if (record.FromSq == None || n > FCurrentMove) return {};
        const int nextMove = white ? n : n + 1;
        const MoveInfo& next = HistoryRecord(nextMove, !white);
        std::string move = SquareName(record.FromSq) + SquareName(record.ToSq);
        const char piece = referee.SquareLetter(record.FromSq);
        promoted = 0;
        if ((piece == 'P' || piece == 'p') && (RankOf(record.ToSq) == 8 || RankOf(record.ToSq) == 1) &&
            next.Placement.size() == 64) {
            promoted = char(std::tolower(static_cast<unsigned char>(next.Placement[std::size_t(record.ToSq) - 1])));
            move += promoted;
        }
        if (!referee.PerformMove(record.FromSq, record.ToSq)) return {};
        line.Moves.push_back(move);
        n = nextMove;
        white = !white;
    }
    // A position changed by hand since its record began is not reached by the moves.
    if (referee.Fen() != Fen()) return {};
    return line;
}
