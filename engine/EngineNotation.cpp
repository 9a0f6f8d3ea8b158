/*
 * Converts between the engine's square numbers, 0 for a8 through 63 for h1, and coordinate text,
 * loads a FEN through ParseFen into the engine, and matches typed moves against the engine's own
 * legal list.
 */
#include "EngineNotation.h"

#include "Fen.h"

namespace {
// Indexed by promotion code: 1 to 4 give n, b, r, q; the space at 0 is never a valid letter.
constexpr char PromotionLetters[] = " nbrq";

int ParseSquare(std::string_view text) {
    if (text.size() < 2) return -1;
    const char f = text[0], r = text[1];
    if (f < 'a' || f > 'h' || r < '1' || r > '8') return -1;
    // Rank 8 comes first: "e2" gives 6 * 8 + 4 = 52.
    return ('8' - r) * 8 + (f - 'a');
}

void AppendSquare(std::string& out, int s) {
    out += char('a' + s % 8);
    out += char('8' - s / 8);
}
} // namespace

bool LoadFen(TChessEngine& chess, std::string_view fen, std::string* error) {
    FenPosition position;
    if (!ParseFen(fen, position, error)) return false;
    chess.LoadPosition(position.Placement, position.WhiteToMove, position.Castling, position.EnPassant);
    return true;
}

std::string MoveText(TEngineMove m) {
    std::string out;
    AppendSquare(out, m.From);
    AppendSquare(out, m.To);
    if (m.Promote >= 1 && m.Promote <= 4) out += PromotionLetters[m.Promote];
    return out;
}

bool FindLegalMove(TChessEngine& chess, std::string_view text, TEngineMove& out) {
    if (text.size() < 4 || text.size() > 5) return false;
    const int from = ParseSquare(text.substr(0, 2));
    const int to = ParseSquare(text.substr(2, 2));
    if (from < 0 || to < 0) return false;
    int promote = 4;
    if (text.size() == 5) {
        const std::string_view letters = PromotionLetters;
        // OR with 0x20 lowers an ASCII capital, so "Q" matches too.
        const auto k = letters.find(char(text[4] | 0x20));
        if (k == std::string_view::npos || k == 0) return false;
        promote = int(k);
    }
    TEngineMove moves[engine::MaxMovesPerPosition];
    const int n = chess.LegalMoves(moves, engine::MaxMovesPerPosition);
    for (int i = 0; i < n; ++i) {
        const TEngineMove m = moves[i];
        if (m.From != from || m.To != to) continue;
        // Moves without a promotion match on squares alone.
        if (m.Promote != 0 && m.Promote != promote) continue;
        out = m;
        return true;
    }
    return false;
}
