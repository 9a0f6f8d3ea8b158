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

// The answers to a check in score order, as far as their scores tell it: returns how many
// lead with scores of their own, -1 when the whole list is needed from the start. The rest,
// from tieScore down, follow in the whole list's order; without resumeTies they too need the
// whole list from the start. When answers are tried, the list's end stands where the whole
// list would have put it, as the deeper plies' lists start there.
inline int TChessEngine::CheckAnswers(std::uint64_t evasions, bool resumeTies, int& tieScore) {
    int count = 0;
    const int distinct = GenerateCheckAnswers(evasions, count);
    if (distinct < count && (distinct == 0 || !resumeTies)) return -1;
    tieScore = distinct < count ? FMoves[FListStart[FPly] + distinct].Score : INT_MAX;
    if (distinct > 0) {
        const int p = FPly;
        FListEnd[p] = FListStart[p] + CountMoves();
        FListStart[p + 1] = FListEnd[p];
    }
    return distinct;
}

// The ply's list entry by entry, in the order a picker puts it; with a ceiling, the entries
// scoring above it are passed over.
template <bool Ceiling, class Picker> inline auto TChessEngine::Picked(Picker picker, int ceiling) {
    return [this, picker, ceiling, i = FListStart[FPly], end = FListEnd[FPly]](TEngineMove& m) mutable {
        while (i != end) {
            picker.Next(i);
            const TMoveEntry& e = FMoves[i++];
            if (Ceiling && e.Score > ceiling) continue;
            m = e.Move;
            return true;
        }
        return false;
    };
}

// The picking of the ply's whole list.
inline TSplitPicker TChessEngine::WholeListPicker() {
    const int p = FPly;
    return TSplitPicker(FMoves, FListStart[p], FListEnd[p], FPickKeys, FPickSlots, LowestScore);
}

// The first count entries of the ply's list as they stand.
inline auto TChessEngine::InOrder(int count) {
    return [entry = FMoves + FListStart[FPly], end = FMoves + FListStart[FPly] + count](TEngineMove& m) mutable {
        if (entry == end) return false;
        m = (entry++)->Move;
        return true;
    };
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
    const std::uint64_t evasions = inCheck ? EvasionSquares() : 0;
    const bool rootList = p == 0 && FRootMoveCount > 0;
    // The children change the history, so the list could not be had again later: the answers
    // are taken by their scores only when those tell the whole order.
    int tieScore = INT_MAX;
    const int answers = inCheck && !FFollowPV && !rootList ? CheckAnswers(evasions, false, tieScore) : -1;
    if (answers < 0) GenerateMoves();
    if (FFollowPV) MarkPVMove();

    bool legal = false;
    auto tryMoves = [&](auto next) {
        TEngineMove m;
        while (!FStop.load(std::memory_order_relaxed) && next(m)) {
            if (rootList && !IsRootMove(m)) continue;
            if (inCheck && LeavesCheck(m, evasions)) continue;
            if (!MakeMove(m, inCheck)) continue;
            legal = true;
            const int x = -AlphaBeta(-beta, -alpha, depth - 1);
            UnmakeMove();
            if (x > alpha) {
                int& h = FHistory[m.From][m.To];
                if (h < HistoryCap) h += depth;
                if (x >= beta) return true;
                alpha = x;
                UpdatePV(m);
            }
        }
        return false;
    };
    const bool cutoff = answers >= 0 ? tryMoves(InOrder(answers)) : tryMoves(Picked<false>(WholeListPicker()));
    if (cutoff) return beta;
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
    std::uint64_t evasions = 0;
    int answers = -1;
    int tieScore = INT_MAX;
    if (inCheck) {
        // No standing pat in check: every evasion is tried.
        evasions = EvasionSquares();
        if (!FFollowPV) answers = CheckAnswers(evasions, true, tieScore);
        if (answers < 0) GenerateMoves();
    } else {
        const int s = Evaluate();
        if (s >= beta) return beta;
        if (s > alpha) alpha = s;
        GenerateCaptures();
    }
    if (FFollowPV) MarkPVMove();

    bool legal = false;
    auto tryMoves = [&](auto next) {
        TEngineMove m;
        while (!FStop.load(std::memory_order_relaxed) && next(m)) {
            if (inCheck && LeavesCheck(m, evasions)) continue;
            if (!MakeMove(m, inCheck)) continue;
            legal = true;
            const int x = -QuiescenceSearch(-beta, -alpha);
            UnmakeMove();
            if (x > alpha) {
                if (x >= beta) return true;
                alpha = x;
                UpdatePV(m);
            }
        }
        return false;
    };
    // Evasions come from every move, a long list; captures make a short one.
    bool cutoff;
    if (answers >= 0) {
        cutoff = tryMoves(InOrder(answers));
        // Answers of equal scores follow in the whole list's order. Nothing below changes the
        // history, so the list is the one this node would have generated first; the answers
        // already tried score above the tie.
        if (!cutoff && tieScore != INT_MAX) {
            GenerateMoves();
            cutoff = tryMoves(Picked<true>(WholeListPicker(), tieScore));
        }
    } else {
        cutoff = inCheck ? tryMoves(Picked<false>(WholeListPicker())) : tryMoves(Picked<false>(TMovePicker(FMoves, FListEnd[p])));
    }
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
