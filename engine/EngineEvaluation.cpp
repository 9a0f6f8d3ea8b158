// Static evaluation: material and placement from per-search tables, plus pawn structure and
// rook files from pawn counts per file.

#include "ChessEngine.h"


using namespace engine;

void TChessEngine::PrepareEvalTables() {
    int k = 0;
    for (int c = White; c <= Black; ++c) {
        for (int s = 0; s < 64; ++s) {
            const int m = c == White ? s : FFlip[s];
            FPieceSquare[c][Pawn][s] = FBaseTable[0][m] + FPieceValue[Pawn];
            FPieceSquare[c][Knight][s] = FBaseTable[3][m] + FPieceValue[Knight];
            FPieceSquare[c][Bishop][s] = FBaseTable[3][m] + FPieceValue[Bishop];
            FPieceSquare[c][Rook][s] = FPieceValue[Rook];
            FPieceSquare[c][Queen][s] = FPieceValue[Queen];
        }

        int opponentMaterial = 0;
        for (int s = 0; s < 64; ++s) {
            if (FColor[s] == 1 - c && FPiece[s] >= Knight && FPiece[s] <= Queen)
                opponentMaterial += FPieceValue[FPiece[s]];
            // A colour without a king keeps the square found before: a8 for White, White's
            // king square for Black.
            if (FColor[s] == c && FPiece[s] == King) k = s;
        }

        // The root decides once per search between middle game and end game, and which wing
        // shelters the king; captures in the search do not switch.
        const bool middleGame = opponentMaterial > 1400;
        for (int s = 0; s < 64; ++s) {
            const int m = c == White ? s : FFlip[s];
            if (middleGame) {
                FPieceSquare[c][King][s] = FBaseTable[4][m];
                if (FileOfSquare(k) >= 5) FPieceSquare[c][Pawn][s] += FBaseTable[1][m];
                if (FileOfSquare(k) <= 2) FPieceSquare[c][Pawn][s] += FBaseTable[2][m];
            } else {
                FPieceSquare[c][King][s] = FBaseTable[5][m];
            }
        }
    }
    RecountPieces();
}

void TChessEngine::RecountPieces() {
    ClearPawnCache();
    for (int c = 0; c < 2; ++c) {
        FPlacement[c] = 0;
        FOccupancy[c] = 0;
        for (auto& bits : FBits[c]) bits = 0;
    }
    for (int s = 0; s < 64; ++s) {
        const int c = FColor[s];
        if (c == Empty) continue;
        FPlacement[c] += FPieceSquare[c][FPiece[s]][s];
        FBits[c][FPiece[s]] |= std::uint64_t(1) << s;
        FOccupancy[c] |= std::uint64_t(1) << s;
    }
}

namespace {
// The files (bit f for file f) that hold at least one of the squares.
inline unsigned FilesOf(std::uint64_t squares) {
    squares |= squares >> 32;
    squares |= squares >> 16;
    squares |= squares >> 8;
    return unsigned(squares & 0xFF);
}

// Few squares (the pawns of one file, the rooks off their pawns' files), so counting bit by bit
// costs little.
inline int CountFew(std::uint64_t squares) {
    int n = 0;
    for (; squares; squares &= squares - 1) ++n;
    return n;
}
} // namespace

void TChessEngine::ClearPawnCache() {
    // Both colours' pawns on every square: no position has that.
    for (auto& e : FPawnCache) e = TPawnEntry{{~std::uint64_t(0), ~std::uint64_t(0)}, {0, 0}, {0, 0}};
}

void TChessEngine::PawnStructure(const std::uint64_t pawns[2], std::int32_t score[2]) const {
    const unsigned files[2] = {FilesOf(pawns[White]), FilesOf(pawns[Black])};
    for (int c = 0; c < 2; ++c) {
        const unsigned own = files[c];
        const unsigned other = files[1 - c];
        // A file is isolated without own pawns beside it; a pawn is passed when the opponent
        // has none on its file or the two beside it.
        const unsigned isolated = own & ~((own << 1) | (own >> 1));
        const unsigned passed = own & ~(other | (other << 1) | (other >> 1));
        int total = 0;
        for (unsigned f = own; f; f &= f - 1) {
            const int file = LowestSquare(f);
            const std::uint64_t onFile = pawns[c] & (FileA << file);
            const int n = (onFile & (onFile - 1)) ? CountFew(onFile) : 1;
            if (n > 1) total -= 5 * n;
            if (isolated & (1u << file)) total -= (other & (1u << file)) ? 20 * n : 30 * n;
        }
        if (passed) {
            std::uint64_t squares = 0;
            for (unsigned f = passed; f; f &= f - 1) squares |= FileA << LowestSquare(f);
            for (squares &= pawns[c]; squares; squares &= squares - 1)
                total += 2 * FPieceSquare[c][Pawn][LowestSquare(squares)];
        }
        score[c] = total;
    }
}

int TChessEngine::Evaluate() const {
    // Material and placement are kept as running totals by MakeMove; the pawn structure
    // comes from the cache or the pawn sets file by file, the rook files from the pawn files.
    const std::uint64_t pawns[2] = {FBits[White][Pawn], FBits[Black][Pawn]};
    const std::uint64_t key = pawns[White] * 0x9E3779B97F4A7C15ULL ^ pawns[Black] * 0xC2B2AE3D27D4EB4FULL;
    TPawnEntry& entry = FPawnCache[key >> 53 & (PawnCacheSize - 1)];
    if (entry.Pawns[White] != pawns[White] || entry.Pawns[Black] != pawns[Black]) {
        entry.Pawns[White] = pawns[White];
        entry.Pawns[Black] = pawns[Black];
        PawnStructure(pawns, entry.Score);
        entry.Files[White] = std::uint8_t(FilesOf(pawns[White]));
        entry.Files[Black] = std::uint8_t(FilesOf(pawns[Black]));
    }
    int total[2] = {FPlacement[White] + entry.Score[White], FPlacement[Black] + entry.Score[Black]};

    if (FBits[White][Rook] | FBits[Black][Rook]) {
        // Each colour's pawn files spread over every rank: a rook off them stands on an open
        // file, or a half-open one where only the opponent has pawns.
        constexpr std::uint64_t EveryRank = 0x0101010101010101ULL;
        const std::uint64_t pawnFiles[2] = {entry.Files[White] * EveryRank, entry.Files[Black] * EveryRank};
        for (int c = 0; c < 2; ++c) {
            const std::uint64_t loose = FBits[c][Rook] & ~pawnFiles[c];
            if (!loose) continue;
            total[c] += 15 * CountFew(loose & ~pawnFiles[1 - c]) + 10 * CountFew(loose & pawnFiles[1 - c]);
        }
    }

    // White is 0 and Black 1: the difference from the mover's side without a branch on it.
    return (1 - 2 * FSide) * (total[White] - total[Black]);
}
