// Iterative deepening over a negamax alpha-beta search with a check extension and a
// quiescence search that also answers checks.

#include "ChessEngine.h"
#include "MovePicking.h"

#include <climits>
#include <cstring>

using namespace engine;

namespace {
constexpr int PVBonus = 10000000;
// History counts only grow from 0 and every other ordering score is positive, so 0 is the
// lowest score a list can hold.
constexpr int LowestScore = 0;
// History counts stop short of overflowing when the PV bonus is added on top.
constexpr int HistoryCap = INT_MAX - PVBonus - 2 * MaxPly;
} // namespace

void TChessEngine::Think(int depth) {
    BeginSearch();
    for (int d = 1; d <= depth; ++d)
        if (!FStop) SearchIteration(d);
}

void TChessEngine::BeginSearch() {
    PrepareEvalTables();
    std::memset(FHistory, 0, sizeof FHistory);
    FFollowPV = true;
    FNodes = 0;
    FCompletedDepth = 0;
    FBestLineLength = 0;
    FBestScore = 0;
}

bool TChessEngine::SearchIteration(int depth) {
    FFollowPV = true;
    const int score = AlphaBeta(-Infinity, Infinity, depth);
    // An interrupted iteration has meaningless scores and a half-written line.
    if (FStop) return false;
    FBestScore = score;
    FCompletedDepth = depth;
    FBestLineLength = FPVLength[0] < 0 ? 0 : FPVLength[0];
    for (int j = 0; j < FBestLineLength; ++j) FBestLine[j] = FPV[0][j];
    return true;
}

int TChessEngine::MateInMoves() const {
    // A side mated at ply p scores p - Infinity, so the distance in plies gives the moves.
    if (FBestScore > Infinity - MaxPly) return (Infinity - FBestScore + 1) / 2;
    if (FBestScore < -Infinity + MaxPly) return -((Infinity + FBestScore) / 2);
    return 0;
}

bool TChessEngine::MateProven() const {
    if (FCompletedDepth == 0 || MateInMoves() == 0) return false;
    const int plies = FBestScore > 0 ? Infinity - FBestScore : Infinity + FBestScore;
    return plies <= FCompletedDepth;
}

bool TChessEngine::IsRootMove(TEngineMove m) const {
    for (int i = 0; i < FRootMoveCount; ++i)
        if (FRootMoves[i] == m) return true;
    return false;
}

// A move of a piece other than the king that neither takes the checker nor blocks its line
// leaves the check standing; MakeMove would refuse it only after playing it. En passant is
// left to MakeMove, as its victim is not on its destination.
inline bool TChessEngine::LeavesCheck(TEngineMove m, std::uint64_t evasions) const {
    return !((evasions >> m.To) & 1) && FPiece[m.From] != King && !(m.Flags & mfEnPassant);
}

inline void TChessEngine::UpdatePV(TEngineMove m) {
    const int p = FPly;
    FPV[p][p] = m;
    const int end = FPVLength[p + 1];
    for (int j = p + 1; j < end; ++j) FPV[p][j] = FPV[p + 1][j];
    FPVLength[p] = end;
}

int TChessEngine::AlphaBeta(int alpha, int beta, int depth) {
    if (FStop.load(std::memory_order_relaxed)) return 0;
    if (depth == 0) return QuiescenceSearch(alpha, beta);
    CountNode();
    const int p = FPly;
    FPVLength[p] = p;
    if (LeavesTables()) return Evaluate();

    const bool inCheck = InCheck(FSide);
    if (inCheck) ++depth;
    GenerateMoves();
    if (FFollowPV) MarkPVMove();
    const std::uint64_t evasions = inCheck ? EvasionSquares() : 0;

    bool legal = false;
    TSplitPicker picker(FMoves, FListStart[p], FListEnd[p], FPickKeys, FPickSlots, LowestScore);
    for (int i = FListStart[p]; i < FListEnd[p]; ++i) {
        if (FStop.load(std::memory_order_relaxed)) break;
        picker.Next(i);
        const TEngineMove m = FMoves[i].Move;
        if (p == 0 && FRootMoveCount > 0 && !IsRootMove(m)) continue;
        if (inCheck && LeavesCheck(m, evasions)) continue;
        if (!MakeMove(m, inCheck)) continue;
        legal = true;
        const int x = -AlphaBeta(-beta, -alpha, depth - 1);
        UnmakeMove();
        if (x > alpha) {
            int& h = FHistory[m.From][m.To];
            if (h < HistoryCap) h += depth;
            if (x >= beta) return beta;
            alpha = x;
            UpdatePV(m);
        }
    }
    if (!legal) return inCheck ? p - Infinity : 0;
    if (FFifty > 100) return 0;
    return alpha;
}

int TChessEngine::QuiescenceSearch(int alpha, int beta) {
    // Captures and check evasions alone can run for minutes in a crowded position, so the
    // stop flag is looked at here as in the main search.
    if (FStop.load(std::memory_order_relaxed)) return 0;
    CountNode();
    const int p = FPly;
    FPVLength[p] = p;
    if (LeavesTables()) return Evaluate();

    const bool inCheck = InCheck(FSide);
    if (inCheck) {
        // No standing pat in check: every evasion is tried.
        GenerateMoves();
    } else {
        const int s = Evaluate();
        if (s >= beta) return beta;
        if (s > alpha) alpha = s;
        GenerateCaptures();
    }
    if (FFollowPV) MarkPVMove();
    const std::uint64_t evasions = inCheck ? EvasionSquares() : 0;

    bool legal = false;
    bool cutoff = false;
    // Evasions come from every move, a long list; captures make a short one.
    auto tryMoves = [&](auto picker) {
        for (int i = FListStart[p]; i < FListEnd[p]; ++i) {
            if (FStop.load(std::memory_order_relaxed)) break;
            picker.Next(i);
            const TEngineMove m = FMoves[i].Move;
            if (inCheck && LeavesCheck(m, evasions)) continue;
            if (!MakeMove(m, inCheck)) continue;
            legal = true;
            const int x = -QuiescenceSearch(-beta, -alpha);
            UnmakeMove();
            if (x > alpha) {
                if (x >= beta) {
                    cutoff = true;
                    return;
                }
                alpha = x;
                UpdatePV(m);
            }
        }
    };
    if (inCheck)
        tryMoves(TSplitPicker(FMoves, FListStart[p], FListEnd[p], FPickKeys, FPickSlots, LowestScore));
    else
        tryMoves(TMovePicker(FMoves, FListEnd[p]));
    if (cutoff) return beta;
    if (!legal && inCheck) return p - Infinity;
    return alpha;
}

void TChessEngine::MarkPVMove() {
    FFollowPV = false;
    const int p = FPly;
    const TEngineMove pv = FPV[0][p];
    for (int i = FListStart[p]; i < FListEnd[p]; ++i) {
        const TEngineMove m = FMoves[i].Move;
        if (m.From == pv.From && m.To == pv.To) {
            FFollowPV = true;
            FMoves[i].Score += PVBonus;
            return;
        }
    }
}

void TChessEngine::PickBestMove(int start) {
    const int end = FListEnd[FPly];
    int best = start;
    int bestScore = FMoves[start].Score;
    for (int i = start + 1; i < end; ++i) {
        if (FMoves[i].Score > bestScore) {
            bestScore = FMoves[i].Score;
            best = i;
        }
    }
    if (best != start) {
        const TMoveEntry t = FMoves[start];
        FMoves[start] = FMoves[best];
        FMoves[best] = t;
    }
}
