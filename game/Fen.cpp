/*
 * Reads and writes FEN text. ParseFen splits the text on blanks into 4 to 6 fields and hands the
 * first to ParsePlacement. It then checks the side to move, the castling letters, the en-passant
 * square against the pawns placed, that the side not to move is not in check, and the two
 * counters. It fills a local FenPosition and moves it into out only after every check passes, so a
 * refused FEN leaves out as it was. FormatFen writes the same fields back in the same order.
 */
#include "Fen.h"

#include "MessageText.h"

#include <charconv>
#include <vector>

namespace {
// Any run of spaces, tabs, CR or LF separates fields, and blanks at either end yield no field, so
// "  8/8 w  - -\n" gives four fields. The views point into s and live only as long as the caller's
// text.
std::vector<std::string_view> SplitFields(std::string_view s) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '\n') ++i;
        // Skips the empty span left when s ends in blanks.
        if (i > start) fields.push_back(s.substr(start, i - start));
    }
    return fields;
}

// Writes the German message only when error is non-null. It always returns false, so callers can
// return its result directly.
bool Fail(std::string* error, std::string message) {
    if (error) *error = "Ungültige FEN: " + std::move(message);
    return false;
}

// Succeeds only when from_chars consumes every byte and reports no error, so "12x", "" and
// out-of-range values fail. A leading minus parses, so callers reject negative values themselves.
bool ParseNumber(std::string_view s, int& value) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}
} // namespace

// Fills letters row by row from A8 (index 0) to H1 (index 63). rank counts the '/' seen so far,
// file counts the squares filled in the current row, and a digit skips that many empty squares.
// For example, "4k3" as the first row puts 'k' at index 4.
bool ParsePlacement(std::string_view field, std::string& out, std::string* error) {
    std::string letters(64, ' ');
    int rank = 0, file = 0;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '/') {
            // A '/' is allowed only after exactly 8 squares. 8 - rank turns the 0-based row into
            // the rank shown to the user, so row 0 is reported as rank 8.
            if (file != 8) return Fail(error, "Reihe " + std::to_string(8 - rank) + " hat nicht 8 Felder");
            // rank reaches 8 only at the eighth '/', which would open a ninth row.
            if (++rank > 7) return Fail(error, "mehr als 8 Reihen");
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8) return Fail(error, "Reihe " + std::to_string(8 - rank) + " hat mehr als 8 Felder");
        } else if (IsPieceLetter(c) && c != ' ') {
            // This test comes before the write, which keeps rank * 8 + file within 0..63.
            if (file >= 8) return Fail(error, "Reihe " + std::to_string(8 - rank) + " hat mehr als 8 Felder");
            letters[std::size_t(rank * 8 + file)] = c;
            ++file;
        } else {
            return Fail(error, "unbekanntes Zeichen " + QuotedToken(FirstCharacter(field.substr(i))) +
                                   " in der Stellung");
        }
    }
    // A full board ends on row 7 with file 8; a trailing '/' or fewer than eight rows fails here.
    if (rank != 7 || file != 8) return Fail(error, "die Stellung braucht 8 Reihen zu je 8 Feldern");
    out = std::move(letters);
    return true;
}

bool ParseFen(std::string_view fen, FenPosition& out, std::string* error) {
    const auto fields = SplitFields(fen);
    if (fields.size() < 4 || fields.size() > 6)
        return Fail(error, "erwartet werden 4 bis 6 Felder, gefunden " + std::to_string(fields.size()));

    FenPosition p;
    if (!ParsePlacement(fields[0], p.Placement, error)) return false;

    if (fields[1] == "w")
        p.WhiteToMove = true;
    else if (fields[1] == "b")
        p.WhiteToMove = false;
    else
        return Fail(error, "am Zug muss 'w' oder 'b' sein, nicht " + QuotedToken(fields[1]));

    // The castling letters may come in any order, but each at most once, so "qK" passes and "KK"
    // fails at the duplicate test.
    if (fields[2] != "-") {
        for (std::size_t i = 0; i < fields[2].size(); ++i) {
            const char c = fields[2][i];
            CanStillCastle right;
            switch (c) {
            case 'K':
                right = WhiteKingSide;
                break;
            case 'Q':
                right = WhiteQueenSide;
                break;
            case 'k':
                right = BlackKingSide;
                break;
            case 'q':
                right = BlackQueenSide;
                break;
            default:
                return Fail(error,
                            "unbekanntes Rochaderecht " + QuotedToken(FirstCharacter(fields[2].substr(i))));
            }
            if (p.Castling.Has(right)) return Fail(error, "Rochaderecht doppelt angegeben");
            p.Castling.Include(right);
        }
    }

    if (fields[3] != "-") {
        const Square ep = SquareFromName(fields[3]);
        if (ep == None) return Fail(error, "ungültiges En-passant-Feld " + QuotedToken(fields[3]));
        // When White is to move, a black pawn has just gone from rank 7 to rank 5, so the square
        // must lie on rank 6; with Black to move it must lie on rank 3.
        if (RankOf(ep) != (p.WhiteToMove ? 6 : 3))
            return Fail(error, "das En-passant-Feld passt nicht zur Seite am Zug");
        // The square names where a pawn has just passed with its double step: it and the
        // pawn's origin behind it are empty, the pawn stands in front of it.
        const int forward = p.WhiteToMove ? -1 : 1; // the passing pawn's direction, in ranks
        // Squares are numbered from 1, so square s is Placement index s - 1.
        const auto letter = [&p](int square) { return p.Placement[std::size_t(square - 1)]; };
        // Example: White to move, ep e6, forward -1: e6 and e7 must be empty and e5 must hold 'p'.
        if (letter(ep) != ' ' || letter(SquareAt(FileOf(ep), RankOf(ep) - forward)) != ' ' ||
            letter(SquareAt(FileOf(ep), RankOf(ep) + forward)) != (p.WhiteToMove ? 'p' : 'P'))
            return Fail(error,
                        "über das En-passant-Feld " + ShownToken(fields[3]) + " ist kein Bauer gezogen");
        p.EnPassant = ep;
    }
    // The side that has just moved cannot have left its own king in check.
    if (KingInCheck(p.Placement, !p.WhiteToMove))
        return Fail(error, p.WhiteToMove ? "der schwarze König steht im Schach, aber Weiß ist am Zug"
                                         : "der weiße König steht im Schach, aber Schwarz ist am Zug");

    // Missing counter fields keep the defaults, 0 and 1.
    if (fields.size() >= 5 && (!ParseNumber(fields[4], p.HalfMoveClock) || p.HalfMoveClock < 0))
        return Fail(error, "ungültiger Halbzugzähler " + QuotedToken(fields[4]));
    if (fields.size() >= 6) {
        if (!ParseNumber(fields[5], p.MoveNumber) || p.MoveNumber < 0 || p.MoveNumber > MaxFenMoveNumber)
            return Fail(error, "ungültige Zugnummer " + QuotedToken(fields[5]));
        if (p.MoveNumber == 0) p.MoveNumber = 1; // some programs write 0
    }
    out = std::move(p);
    return true;
}

// Each row's run of empty squares becomes one digit. For example, 4 blanks, 'k', then 3 blanks
// give "4k3". A Placement shorter than 64 counts the missing squares as empty.
std::string FormatFen(const FenPosition& p) {
    std::string fen;
    for (int rank = 0; rank < 8; ++rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const std::size_t i = std::size_t(rank * 8 + file);
            const char c = i < p.Placement.size() ? p.Placement[i] : ' ';
            // Any character that is not a piece letter counts as an empty square.
            if (IsPieceLetter(c) && c != ' ') {
                if (empty) fen += char('0' + empty);
                empty = 0;
                fen += c;
            } else {
                ++empty;
            }
        }
        if (empty) fen += char('0' + empty);
        if (rank < 7) fen += '/';
    }
    fen += p.WhiteToMove ? " w " : " b ";
    std::string castling;
    // The castling letters always come out in the order KQkq, whatever order was parsed.
    if (p.Castling.Has(WhiteKingSide)) castling += 'K';
    if (p.Castling.Has(WhiteQueenSide)) castling += 'Q';
    if (p.Castling.Has(BlackKingSide)) castling += 'k';
    if (p.Castling.Has(BlackQueenSide)) castling += 'q';
    fen += castling.empty() ? "-" : castling;
    fen += ' ';
    fen += p.EnPassant == None ? "-" : SquareName(p.EnPassant);
    fen += ' ' + std::to_string(p.HalfMoveClock) + ' ' + std::to_string(p.MoveNumber);
    return fen;
}
