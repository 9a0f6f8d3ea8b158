#pragma once
// The computer player's search object: its own copy of the position in a form built for
// fast move generation, the move and undo stacks, the evaluation tables and the
// iterative-deepening alpha-beta search. It knows nothing of threads or of the board
// component; the engine thread owns one and feeds it the board's fields.
//
// Nothing here allocates: every table is a fixed array inside the object (about 80 KB,
// so create it on the heap or in a thread's object rather than on a small stack).

#include "EngineTypes.h"

#include "BoardTypes.h"

#include <atomic>
#include <cstdint>
#include <string_view>

class TSplitPicker;

class TChessEngine {
public:
    TChessEngine();
    TChessEngine(const TChessEngine&) = delete;
    TChessEngine& operator=(const TChessEngine&) = delete;

    // ---- Position and move generation ------------------------------------------------
    // squares: the board's letters for A8..H1 (" PNBRQKpnbrqk"; anything else is empty,
    // missing letters too). Castling rights whose king or rook is not at home are dropped,
    // and so is an en-passant square that no pawn has just passed.
    void LoadPosition(std::string_view squares, bool whiteToMove, CastleSet castling, Square enPassant);
    void GenerateMoves();
    void GenerateCaptures();
    // For a side in check: the moves that may answer it (see LeavesCheck), highest score
    // first, at the start of the ply's list, and their number in count. Returns how many lead
    // with scores no other answer has; the order of the rest depends on the whole list. The
    // list's end is left as it was.
    int GenerateCheckAnswers(std::uint64_t evasions, int& count);
    // How many entries GenerateMoves would write.
    int CountMoves() const;
    void AddMove(int from, int to, int flags);
    void AddPromotions(int from, int to, int flags);
    bool MakeMove(TEngineMove m);
    // As MakeMove, for a caller that has just asked InCheck(FSide) of this very position.
    bool MakeMove(TEngineMove m, bool sideInCheck);
    void UnmakeMove();
    // Plays a legal move at the root and makes the result the new root position.
    bool PlayRootMove(TEngineMove m);
    bool InCheck(int colour) const;
    bool IsAttacked(int sq, int byColour) const;
    // For a side to move in check: the squares a piece other than its king must move to,
    // the checker's and those between it and the king; none in a double check.
    std::uint64_t EvasionSquares() const;

    // ---- Evaluation ------------------------------------------------------------------------
    void PrepareEvalTables();
    int Evaluate() const;
    // Recomputes the piece sets and the running totals from the squares; needed only after
    // the squares were changed by hand rather than by LoadPosition, MakeMove and UnmakeMove.
    void RecountPieces();

    // ---- Search ------------------------------------------------------------------------
    // Searches the loaded position by iterative deepening to depth and leaves the move to
    // play in FPV[0][0]. Call LoadPosition first.
    void Think(int depth);
    // Think in steps, for callers that decide between iterations whether to go on.
    void BeginSearch();
    // One iteration; true when it ran to its end, and then FBestLine, FBestScore and
    // FCompletedDepth hold its result. An interrupted iteration leaves them as they were.
    bool SearchIteration(int depth);
    // Moves to the mate that FBestScore announces: positive when the side to move mates,
    // negative when it is mated, 0 without a mate.
    int MateInMoves() const;
    // The last completed iteration found a mate, for either side, no longer than its own
    // depth: every line to it was searched in full, so no deeper iteration finds a shorter one.
    bool MateProven() const;
    int AlphaBeta(int alpha, int beta, int depth);
    int QuiescenceSearch(int alpha, int beta);
    void MarkPVMove();
    void PickBestMove(int start);

    // Leaf nodes reached from the loaded position, by the engine's own legality.
    std::uint64_t Perft(int depth);
    // The legal moves of the side to move, in generation order; returns how many were written.
    int LegalMoves(TEngineMove* out, int capacity);

    // ---- Position ------------------------------------------------------------------------
    std::int32_t FColor[64];
    std::int32_t FPiece[64];
    std::int32_t FSide = engine::White;
    std::int32_t FXSide = engine::Black;
    std::int32_t FCastle = 0;
    std::int32_t FEpSquare = -1;
    std::int32_t FFifty = 0;
    std::int32_t FPly = 0;

    // ---- Move lists, undo and ordering ----------------------------------------------------
    TMoveEntry FMoves[engine::MoveStackSize];
    std::int32_t FListStart[engine::MaxPly];
    std::int32_t FListEnd[engine::MaxPly];
    TUndoEntry FUndo[engine::MaxPly];
    std::int32_t FHistory[64][64];

    // ---- Principal variation and control ----------------------------------------------------
    TEngineMove FPV[engine::MaxPly][engine::MaxPly];
    std::int32_t FPVLength[engine::MaxPly];
    bool FFollowPV = false;
    std::atomic<bool> FStop{false};
    // Limits for the UCI front end; the board's searches leave them as they are. The search
    // stops itself (sets FStop) once it has counted FNodeLimit nodes, and at the root it
    // tries only the FRootMoveCount moves of FRootMoves (none listed: every move).
    std::uint64_t FNodeLimit = UINT64_MAX;
    TEngineMove FRootMoves[engine::MaxMovesPerPosition];
    std::int32_t FRootMoveCount = 0;

    // ---- Result of the last completed iteration and counters ------------------------------
    TEngineMove FBestLine[engine::MaxPly];
    std::int32_t FBestLineLength = 0;
    std::int32_t FBestScore = 0;
    std::int32_t FCompletedDepth = 0;
    std::uint64_t FNodes = 0;

    // ---- Geometry and evaluation tables ---------------------------------------------------
    std::int32_t FMailbox[120];
    std::int32_t FMailboxIndex[64];
    std::int32_t FDirections[6][8];
    std::int32_t FDirCount[6];
    bool FSlides[6];
    std::int32_t FCastleMask[64];
    std::int32_t FFlip[64];
    std::int32_t FPieceValue[6];
    std::int32_t FBaseTable[6][64];
    std::int32_t FPieceSquare[2][6][64];

    // Attack masks: the squares from which a piece of the kind reaches a square, and the
    // squares along each of the eight rays (in the queen's direction order) from it.
    std::uint64_t FPawnAttackers[2][64];
    std::uint64_t FKnightMask[64];
    std::uint64_t FKingMask[64];
    std::uint64_t FRayMask[64][8];
    // How many squares each ray from a square holds.
    std::int32_t FRayLength[64][8];
    // All squares on a square's four diagonal rays, and on its four straight ones.
    std::uint64_t FDiagonalLines[64];
    std::uint64_t FStraightLines[64];
    // The ray (queen direction index) that leads from the first square to the second, -1
    // when they share no line.
    std::int8_t FLineDirection[64][64];

private:
    void InitConstantTables();
    void PushMove(int from, int to, int promote, int flags, int score);
    void AddPawnMove(int from, int to, int flags);
    template <bool CapturesOnly> void Generate();
    template <bool CapturesOnly, int Ray>
    void SlideRay(TMoveEntry*& out, int from, int kind, std::uint64_t occupied) const;
    template <bool CapturesOnly, int... Rays>
    void SlideAlong(TMoveEntry*& out, int from, int kind, std::uint64_t occupied) const;
    template <int Ray> int RayMoves(int from, std::uint64_t occupied, std::uint64_t victims) const;
    int KingSquare(int colour) const;
    // The tables hold plies 0..63 and generating at ply p also opens the list of ply p + 1,
    // so a node at the last ply, or one whose list might overrun the move stack, is not expanded.
    bool LeavesTables() const {
        return FPly >= engine::MaxPly - 1 ||
               FListStart[FPly] > engine::MoveStackSize - engine::MaxMovesPerPosition;
    }
    void UpdatePV(TEngineMove m);
    int CheckAnswers(std::uint64_t evasions, bool resumeTies, int& tieScore);
    template <bool Ceiling, class Picker> auto Picked(Picker picker, int ceiling = 0);
    auto InOrder(int count);
    TSplitPicker WholeListPicker();
    bool LeavesCheck(TEngineMove m, std::uint64_t evasions) const;
    bool IsRootMove(TEngineMove m) const;
    void CountNode() {
        if (++FNodes >= FNodeLimit) FStop.store(true, std::memory_order_relaxed);
    }
    std::uint64_t PerftFrom(int depth);
    std::uint64_t CountLegalMoves();
    std::uint64_t CountByMaking(bool inCheck);

    // Kept up to date by MakeMove and UnmakeMove so that neither the attack test nor the
    // evaluation scans the board: each colour's pieces of each kind as a set of squares
    // (bit s for square s), and the sum of FPieceSquare over each colour's pieces.
    std::uint64_t FBits[2][6] = {};
    std::uint64_t FOccupancy[2] = {0, 0};
    std::int32_t FPlacement[2] = {0, 0};

    // Scratch for picking from long lists, indexed like the move stack.
    std::int64_t FPickKeys[engine::MoveStackSize];
    std::int16_t FPickSlots[engine::MoveStackSize];

    // The pawn-structure terms of recently seen pawn sets: the same pawns recur across a
    // search's many leaves. The terms read the per-search tables, so the cache is emptied
    // whenever those or the pieces are set afresh.
    struct TPawnEntry {
        std::uint64_t Pawns[2];
        std::int32_t Score[2];
        // The files holding each colour's pawns, bit f for file f.
        std::uint8_t Files[2];
    };
    static constexpr int PawnCacheSize = 2048;
    mutable TPawnEntry FPawnCache[PawnCacheSize];
    void ClearPawnCache();
    void PawnStructure(const std::uint64_t pawns[2], std::int32_t score[2]) const;
    // The nearest piece on ray d from sq, -1 for none.
    int FirstOnRay(int sq, int d) const;
    // Calls reach(from, d) for each bishop, rook or queen of the colour that reaches sq along
    // a free line, d the ray from sq to it, until reach returns true; returns whether it did.
    // Only rays holding such a piece are looked at, each once, and the first piece decides.
    template <class Reach> bool ForSlidersReaching(int sq, int colour, Reach reach) const {
        const std::uint64_t occupied = FOccupancy[engine::White] | FOccupancy[engine::Black];
        const auto& bits = FBits[colour];
        std::uint64_t aligned = ((bits[engine::Bishop] | bits[engine::Queen]) & FDiagonalLines[sq]) |
                                ((bits[engine::Rook] | bits[engine::Queen]) & FStraightLines[sq]);
        while (aligned) {
            const int d = FLineDirection[sq][engine::LowestSquare(aligned)];
            const std::uint64_t ray = FRayMask[sq][d];
            const int first = engine::NearestOnRay(ray & occupied, d);
            if (((aligned >> first) & 1) && reach(first, d)) return true;
            aligned &= ~ray;
        }
        return false;
    }
    // Whether the side that has just moved left its king attacked; sideWasInCheck tells
    // whether it stood in check before the move.
    bool LeftKingAttacked(TEngineMove m, int moved, bool sideWasInCheck) const;
};
