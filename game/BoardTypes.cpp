/*
 * Converts between square numbers and names like "e4", and narrows castling rights to those whose
 * king and rook still stand on their home squares in a 64-letter placement.
 */
#include "BoardTypes.h"

std::string SquareName(int s) {
    if (!IsSquare(s)) return {};
    // E4 is 37: file (36 mod 8) + 1 = 5 gives 'e', rank 8 − 36 / 8 = 4 gives '4'.
    return {char('a' + FileOf(s) - 1), char('0' + RankOf(s))};
}

Square SquareFromName(std::string_view name) {
    if (name.size() != 2) return None;
    const char file = char(name[0] | 0x20);  // either case
    if (file < 'a' || file > 'h' || name[1] < '1' || name[1] > '8') return None;
    return SquareAt(file - 'a' + 1, name[1] - '0');
}

CastleSet UsableCastling(std::string_view placement, CastleSet rights) {
    struct Home {
        CanStillCastle right;
        Square king, rook;
        char k, r;
    };
    static constexpr Home homes[4] = {{WhiteKingSide, E1, H1, 'K', 'R'},
                                      {WhiteQueenSide, E1, A1, 'K', 'R'},
                                      {BlackKingSide, E8, H8, 'k', 'r'},
                                      {BlackQueenSide, E8, A8, 'k', 'r'}};
    CastleSet usable;
    if (placement.size() < 64) return usable;
    // The placement string starts at A8 = 1, so a square is read at index square − 1; E1 = 61
    // reads index 60.
    for (const Home& h : homes)
        if (rights.Has(h.right) && placement[h.king - 1] == h.k && placement[h.rook - 1] == h.r)
            usable.Include(h.right);
    return usable;
}
