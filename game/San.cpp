/*
 * Converts moves between ChessMove and SAN text for a TChessGame, and plays them. SanToMove parses
 * a token, then searches the board for exactly one legal origin that fits it. MoveToSan builds the
 * text with SanWithoutCheck, then plays the move on a copy made by CopyPosition to hear the
 * OnCheck and OnMate callbacks. PlayChessMove forces the move's own promotion piece and keeps any
 * OnPromotion handler out of the move.
 */
#include "San.h"

#include "ChessGame.h"
#include "MessageText.h"

#include <cctype>
#include <vector>

namespace {
// Stores the message only when error is non-null and always returns false, so callers can write
// return Fail(...).
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Upper-cases a piece letter so that white and black pieces compare alike, e.g. 'n' becomes 'N'.
char Kind(char letter) {
    return char(std::toupper(static_cast<unsigned char>(letter)));
}

// Reads the piece on m.From, so it must be asked in the position before the move is played.
bool ReachesLastRank(const TChessGame& game, const ChessMove& m) {
    return Kind(game.SquareLetter(m.From)) == 'P' && (RankOf(m.To) == 8 || RankOf(m.To) == 1);
}

bool IsCastling(const TChessGame& game, const ChessMove& m) {
    return Kind(game.SquareLetter(m.From)) == 'K' && (m.From == E1 || m.From == E8) &&
           (m.To == m.From + 2 || m.To == m.From - 2);
}
} // namespace

// Only these four settings are carried over; the target's callbacks and promotion piece stay as
// they were.
void CopyPosition(const TChessGame& from, TChessGame& to) {
    to.SetPosition(from.Position());
    to.SetWhiteToMove(from.WhiteToMove());
    to.SetCastlingAllowed(from.CastlingAllowed());
    to.SetEnPassant(from.EnPassant());
}

bool IsLegalChessMove(const TChessGame& game, const ChessMove& m) {
    // Squares are range-checked before the board is asked. A promotion piece is required exactly
    // on the last rank, so e7-e8 with Promotion 0 is refused.
    if (!IsSquare(m.From) || !IsSquare(m.To) || !game.IsLegalMove(m.From, m.To)) return false;
    if (ReachesLastRank(game, m))
        return m.Promotion == 'N' || m.Promotion == 'B' || m.Promotion == 'R' || m.Promotion == 'Q';
    return m.Promotion == 0;
}

bool PlayChessMove(TChessGame& game, const ChessMove& m) {
    if (!IsLegalChessMove(game, m)) return false;
    const char ownPiece = game.PromotionPiece();
    // A handler that asks the user which piece to take must not be asked: the move says it.
    const TPromotionEvent handler = std::move(game.OnPromotion);
    game.OnPromotion = nullptr;
    // The board is given the piece in lower case, e.g. 'Q' becomes 'q'.
    if (m.Promotion) game.SetPromotionPiece(char(std::tolower(static_cast<unsigned char>(m.Promotion))));
    const bool played = game.PerformMove(m.From, m.To);
    game.SetPromotionPiece(ownPiece);
    game.OnPromotion = std::move(handler);
    return played;
}

std::string SanWithoutCheck(const TChessGame& game, const ChessMove& m) {
    if (IsCastling(game, m)) return m.To > m.From ? "O-O" : "O-O-O";
    const char piece = game.SquareLetter(m.From);
    const char kind = Kind(piece);
    // En passant lands on an empty square, so any pawn that changes file counts as a capture.
    const bool capture = game.SquareLetter(m.To) != ' ' || (kind == 'P' && FileOf(m.From) != FileOf(m.To));
    std::string san;
    if (kind == 'P') {
        if (capture) san += char('a' + FileOf(m.From) - 1);
    } else {
        san += kind;
        // Another piece of the same kind that could go there too: name the file if that
        // tells them apart, else the rank, else both.
        bool rival = false, sameFile = false, sameRank = false;
        for (int s = A8; s <= H1; ++s) {
            if (s == m.From || game.SquareLetter(s) != piece || !game.IsLegalMove(s, m.To)) continue;
            rival = true;
            sameFile = sameFile || FileOf(s) == FileOf(m.From);
            sameRank = sameRank || RankOf(s) == RankOf(m.From);
        }
        // Knights on b1 and f3 both reaching d2 differ by file, giving "Nbd2". Rooks on a1 and a5
        // going to a3 share a file, giving "R1a3".
        if (rival) {
            if (!sameFile)
                san += char('a' + FileOf(m.From) - 1);
            else if (!sameRank)
                san += char('0' + RankOf(m.From));
            else
                san += SquareName(m.From);
        }
    }
    if (capture) san += 'x';
    san += SquareName(m.To);
    if (m.Promotion) {
        san += '=';
        san += m.Promotion;
    }
    return san;
}

std::string MoveToSan(const TChessGame& game, const ChessMove& m) {
    if (!IsLegalChessMove(game, m)) return {};
    std::string san = SanWithoutCheck(game, m);
    // A fresh board keeps the caller's game and callbacks untouched; sign stays 0 when neither
    // callback fires.
    TChessGame after;
    CopyPosition(game, after);
    char sign = 0;
    after.OnCheck = [&sign](TChessGame*, Square, Square) { sign = '+'; };
    after.OnMate = [&sign](TChessGame*, Square, Square) { sign = '#'; };
    PlayChessMove(after, m);
    if (sign) san += sign;
    return san;
}

bool SanToMove(const TChessGame& game, std::string_view token, ChessMove& move, std::string* error) {
    const std::string shown = QuotedToken(token);
    std::string_view san = token;
    // Trailing check signs and marks are dropped, so "Qh5#" and "e4!?" are read as "Qh5" and "e4".
    while (!san.empty() && std::string_view("+#!?").find(san.back()) != std::string_view::npos)
        san.remove_suffix(1);
    if (san.empty()) return Fail(error, "leerer Zug " + shown);

    const bool white = game.WhiteToMove();
    if (san == "O-O" || san == "0-0" || san == "O-O-O" || san == "0-0-0") {
        const Square from = white ? E1 : E8;
        // "O-O" has three characters and means from+2; "O-O-O" has five and means from-2.
        const ChessMove m{from, Square(san.size() == 3 ? from + 2 : from - 2), 0};
        if (game.SquareLetter(from) != (white ? 'K' : 'k') || !IsLegalChessMove(game, m))
            return Fail(error, "die Rochade " + shown + " ist hier nicht erlaubt");
        move = m;
        return true;
    }

    // [piece] [file] [rank] [x] square [=piece]
    char kind = 'P';
    std::size_t i = 0;
    // Only an upper-case first letter names a piece; "bxc3" is a pawn capture, not a bishop move.
    if (std::isupper(static_cast<unsigned char>(san[0]))) {
        if (std::string_view("KQRBN").find(san[0]) == std::string_view::npos)
            return Fail(error, "unbekannte Figur " + QuotedToken(FirstCharacter(san)) + " in " + shown);
        kind = san[0];
        i = 1;
    }
    char promotion = 0;
    // Both "e8=Q" and "e8Q" give promotion 'Q' and leave "e8" to be read.
    if (kind == 'P' && san.size() >= 2) {
        const char last = san.back();
        if (std::isupper(static_cast<unsigned char>(last))) {
            if (std::string_view("QRBN").find(last) == std::string_view::npos)
                return Fail(error, "unbekannte Umwandlungsfigur " + QuotedToken(std::string(1, last)) +
                                       " in " + shown);
            promotion = last;
            san.remove_suffix(1);
            if (!san.empty() && san.back() == '=') san.remove_suffix(1);
        }
    }
    if (san.size() < i + 2) return Fail(error, "unverständlicher Zug " + shown);
    // The last two characters are the target; the islower test refuses an upper-case file such as
    // "E4".
    const Square to = SquareFromName(san.substr(san.size() - 2));
    if (to == None || !std::islower(static_cast<unsigned char>(san[san.size() - 2])))
        return Fail(error, "unverständlicher Zug " + shown);
    std::string_view middle = san.substr(i, san.size() - 2 - i);
    bool capture = false;
    if (!middle.empty() && middle.back() == 'x') {
        capture = true;
        middle.remove_suffix(1);
    }
    int file = 0, rank = 0;
    // A file must come before a rank, and each may appear at most once. "Nbd7" gives file 2;
    // "Qh4e1" gives file 8 and rank 4.
    for (const char c : middle) {
        if (c >= 'a' && c <= 'h' && file == 0 && rank == 0)
            file = c - 'a' + 1;
        else if (c >= '1' && c <= '8' && rank == 0)
            rank = c - '0';
        else
            return Fail(error, "unverständlicher Zug " + shown);
    }
    if (kind == 'P') {
        // A pawn names its file only when it captures, and then it must.
        if (rank != 0 || capture != (file != 0)) return Fail(error, "unverständlicher Bauernzug " + shown);
        if (file == 0) file = FileOf(to);
    }

    const char letter = white ? kind : char(std::tolower(static_cast<unsigned char>(kind)));
    std::vector<ChessMove> found;
    // Every legal origin that fits is collected, so that an ambiguous token is refused rather than
    // resolved to the first match.
    for (int s = A8; s <= H1; ++s) {
        if (game.SquareLetter(s) != letter) continue;
        if ((file && FileOf(s) != file) || (rank && RankOf(s) != rank)) continue;
        if (!game.IsLegalMove(s, to)) continue;
        found.push_back({Square(s), to, promotion});
    }
    if (found.empty()) return Fail(error, "der Zug " + shown + " ist hier nicht erlaubt");
    if (found.size() > 1) return Fail(error, "der Zug " + shown + " ist mehrdeutig");
    const ChessMove m = found.front();
    if (ReachesLastRank(game, m) && !promotion)
        return Fail(error, "beim Zug " + shown + " fehlt die Figur, in die der Bauer sich umwandelt");
    if (!ReachesLastRank(game, m) && promotion)
        return Fail(error, "der Zug " + shown + " wandelt keinen Bauern um");
    // A written 'x' must match a real capture, but a capture written without 'x' is still
    // accepted.
    const bool takes = game.SquareLetter(to) != ' ' || (kind == 'P' && FileOf(m.From) != FileOf(to));
    if (capture && !takes) return Fail(error, "der Zug " + shown + " schlägt nichts");
    move = m;
    return true;
}
