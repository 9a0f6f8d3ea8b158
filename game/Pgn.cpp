/*
 * Reads and writes games in PGN. ReadPgn runs a PgnReader over the text into a fresh PgnGame and
 * moves it into the caller's game only on success. The reader first takes the tag pairs, then sets
 * up its own TChessGame from a FEN tag if there is one. It then plays each main-line move on that
 * board, so every move is checked against the real position, and it stops at the result token.
 * WritePgn goes the other way: it writes the seven standard tags, the start FEN and the other
 * tags, then replays the moves on a fresh board to get SAN and check signs. RecordedGame,
 * PositionFen and ResultOf derive a game, a FEN and a result from a board's history.
 */
#include "Pgn.h"

#include "ChessGame.h"
#include "Fen.h"
#include "MessageText.h"

#include <algorithm>
#include <array>
#include <cctype>

// Returns the first tag with that name. An absent tag and a tag with an empty value both give "".
std::string PgnGame::Tag(std::string_view name) const {
    for (const auto& [n, v] : Tags)
        if (n == name) return v;
    return {};
}

// Replaces an existing value in place, which keeps the tag order; otherwise it appends.
void PgnGame::SetTag(std::string_view name, std::string value) {
    for (auto& [n, v] : Tags)
        if (n == name) {
            v = std::move(value);
            return;
        }
    Tags.emplace_back(std::string(name), std::move(value));
}

namespace {
constexpr std::array<std::string_view, 4> Results = {"1-0", "0-1", "1/2-1/2", "*"};
// WritePgn writes these tags in this order, before any other tag.
constexpr std::array<std::string_view, 7> SevenTags = {"Event", "Site",  "Date",  "Round",
                                                       "White", "Black", "Result"};
// The longest movetext line WritePgn builds before it wraps.
constexpr std::size_t MaxLine = 79;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Characters that end a move token.
bool IsDelimiter(char c) {
    // ';' and the bracket characters end a token too, so "e4{good}" splits into the move and the
    // comment.
    return IsBlank(c) || std::string_view("{}();[]$").find(c) != std::string_view::npos;
}

// Single-use reader. FPos, FLine and FLineStart move forward only, through Advance.
class PgnReader {
public:
    PgnReader(std::string_view text, PgnGame& game, std::string* error)
        : FText(text), FGame(game), FError(error) {}

    bool Read() {
        // Skips a UTF-8 byte order mark. FLineStart stays true, so a '%' line right after the mark
        // still counts as an escape line.
        if (FText.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;
        if (!ReadTags()) return false;
        if (!StartBoard()) return false;
        return ReadMoves();
    }

private:
    // Takes the line explicitly because comments, tags and variations report the line where they
    // started, not where reading stopped.
    bool Fail(int line, const std::string& message) {
        if (FError) *FError = "Zeile " + std::to_string(line) + ": " + message;
        return false;
    }
    bool AtEnd() const { return FPos >= FText.size(); }
    // Callers must check AtEnd first; there is no bounds test here.
    char Peek() const { return FText[FPos]; }

    // One character forward, counting lines whichever end they have.
    void Advance() {
        const char c = FText[FPos++];
        if (c == '\n') {
            ++FLine;
            FLineStart = true;
        } else if (c == '\r') {
            ++FLine;
            // Swallows the LF of a CRLF pair, so the pair counts as one line.
            if (!AtEnd() && Peek() == '\n') ++FPos;
            FLineStart = true;
        } else {
            FLineStart = false;
        }
    }

    // Blanks, comments and escape lines ("%" in the first column).
    bool SkipSpace() {
        while (!AtEnd()) {
            const char c = Peek();
            // FLineStart is set by Advance and starts true, so a '%' on the very first line is an
            // escape line as well.
            if (c == '%' && FLineStart) {
                while (!AtEnd() && Peek() != '\n' && Peek() != '\r') Advance();
            } else if (IsBlank(c)) {
                Advance();
            } else if (c == ';') {
                while (!AtEnd() && Peek() != '\n' && Peek() != '\r') Advance();
            } else if (c == '{') {
                // The opening line is kept so that an unclosed comment is reported where it began.
                const int start = FLine;
                while (!AtEnd() && Peek() != '}') Advance();
                if (AtEnd()) return Fail(start, "der Kommentar wird nicht mit '}' geschlossen");
                Advance();
            } else {
                return true;
            }
        }
        return true;
    }

    bool ReadTags() {
        for (;;) {
            if (!SkipSpace()) return false;
            // The tag section ends at the first character after blanks and comments that is not
            // '['.
            if (AtEnd() || Peek() != '[') return true;
            if (!ReadTag()) return false;
        }
    }

    bool ReadTag() {
        const int line = FLine;
        Advance(); // '['
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) Advance();
        std::string name;
        // A tag name is made of letters, digits and '_'. The first other character ends it, and an
        // empty name is refused.
        while (!AtEnd() && (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_')) {
            name += Peek();
            Advance();
        }
        if (name.empty()) return Fail(line, "ungültiger Tag: der Name fehlt");
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) Advance();
        if (AtEnd() || Peek() != '"')
            return Fail(line, "ungültiger Tag " + QuotedToken(name) + ": der Wert fehlt");
        Advance();
        std::string value;
        for (;;) {
            // A tag value may not cross a line end.
            if (AtEnd() || Peek() == '\n' || Peek() == '\r')
                return Fail(line, "ungültiger Tag " + QuotedToken(name) + ": der Wert endet nicht mit '\"'");
            char c = Peek();
            Advance();
            if (c == '"') break;
            // A backslash escapes only a quote or another backslash: "a\"b" gives a"b, while
            // "c:\x" keeps its backslash.
            if (c == '\\' && !AtEnd() && (Peek() == '"' || Peek() == '\\')) {
                c = Peek();
                Advance();
            }
            value += c;
        }
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) Advance();
        if (AtEnd() || Peek() != ']')
            return Fail(line, "ungültiger Tag " + QuotedToken(name) + ": ']' fehlt");
        Advance();
        // A tag name given twice is refused.
        for (const auto& tag : FGame.Tags)
            if (tag.first == name) return Fail(line, "der Tag " + QuotedToken(name) + " steht doppelt");
        FGame.Tags.emplace_back(std::move(name), std::move(value));
        // FFenLine marks that a FEN tag exists, even one with an empty value, and where to report
        // its errors.
        if (FGame.Tags.back().first == "FEN") FFenLine = line;
        return true;
    }

    bool StartBoard() {
        const std::string fen = FGame.Tag("FEN");
        // Without a FEN tag the board stays as constructed.
        if (FFenLine == 0) return true;
        std::string reason;
        // Requires exactly one king a side, on top of what ParseFen checks.
        if (!ParsePlayableFen(fen, &reason)) return Fail(FFenLine, reason);
        FBoard.SetFen(fen);
        FenPosition p;
        // The FEN is parsed again only to store it in canonical form; missing counters, for
        // example, come back as "0 1".
        ParseFen(fen, p);
        FGame.StartFen = FormatFen(p);
        return true;
    }

    bool ReadMoves() {
        // depth counts the open '(' of variations that are being skipped. variationLine is the
        // line of the outermost one, for the unclosed-variation error.
        int depth = 0; // of the variation being skipped
        int variationLine = 0;
        for (;;) {
            if (!SkipSpace()) return false;
            // Reaching the end of the text is always an error: only a result token ends a game
            // successfully.
            if (AtEnd()) {
                if (depth > 0) return Fail(variationLine, "die Variante wird nicht mit ')' geschlossen");
                if (FGame.Moves.empty() && FGame.Tags.empty())
                    return Fail(FLine, "die Datei enthält keine Partie");
                return Fail(FLine, "die Partie endet ohne Ergebnis (1-0, 0-1, 1/2-1/2 oder *); "
                                   "ist die Datei abgeschnitten?");
            }
            const int line = FLine;
            const char c = Peek();
            if (c == '(') {
                // Only the outermost '(' records its line; nested ones do not overwrite it.
                if (depth++ == 0) variationLine = line;
                Advance();
                continue;
            }
            if (c == ')') {
                if (depth == 0) return Fail(line, "')' ohne vorangehendes '('");
                --depth;
                Advance();
                continue;
            }
            if (c == '[') {
                if (depth > 0) return Fail(variationLine, "die Variante wird nicht mit ')' geschlossen");
                return Fail(line, "ein Tag steht mitten in den Zügen; es fehlt das Ergebnis der Partie");
            }
            if (c == '}') return Fail(line, "'}' ohne vorangehendes '{'");
            if (c == ']') return Fail(line, "']' ohne vorangehendes '['");
            // A '$' annotation with its digits is skipped; "$" with no digits fails.
            if (c == '$') {
                Advance();
                if (AtEnd() || !std::isdigit(static_cast<unsigned char>(Peek())))
                    return Fail(line, "nach '$' fehlt die Nummer der Anmerkung");
                while (!AtEnd() && std::isdigit(static_cast<unsigned char>(Peek()))) Advance();
                continue;
            }
            // Control bytes and DEL cannot start a token.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                return Fail(line, "unerwartetes Zeichen " + QuotedToken(std::string(1, c)));
            const std::size_t start = FPos;
            while (!AtEnd() && !IsDelimiter(Peek()) && static_cast<unsigned char>(Peek()) >= 0x20) Advance();
            const std::string_view token = FText.substr(start, FPos - start);
            if (token.empty()) return Fail(line, "unerwartetes Zeichen " + QuotedToken(std::string(1, c)));
            // Tokens inside a variation are dropped without being read.
            if (depth > 0) continue;
            bool finished = false;
            if (!Token(token, line, finished)) return false;
            if (finished) return true;
        }
    }

    // A token of the main line: a result, a move number, a mark, or a move.
    bool Token(std::string_view token, int line, bool& finished) {
        // A result ends the game, and nothing after it in the text is read.
        for (const std::string_view result : Results)
            if (token == result) {
                FGame.Result = std::string(result);
                finished = true;
                return true;
            }
        // digits and dots measure a leading move number: "12." has digits 2 and dots 3.
        std::size_t digits = 0;
        while (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits]))) ++digits;
        std::size_t dots = digits;
        while (dots < token.size() && token[dots] == '.') ++dots;
        // Tokens that are only a number with dots, or only dots, are skipped.
        if (dots == token.size()) return true; // "12.", "12...", "..."
        // A number glued to a move, as in "12.e4", is stripped to "e4". Digits with no dot are
        // refused unless the token holds '-' or '/', which lets "0-0" through as a move and
        // refuses "12e4".
        if (dots > digits)
            token.remove_prefix(dots); // "12.e4"
        else if (digits > 0 && token.find_first_of("-/") == std::string_view::npos)
            return Fail(line, "unverständlicher Zug " + QuotedToken(token));
        // Annotation marks such as "!?" that stand alone are skipped.
        if (token.find_first_not_of("!?") == std::string_view::npos) return true; // a mark on its own
        if (token == "--") return Fail(line, "Nullzüge ('--') werden nicht unterstützt");
        if (FGame.Moves.size() >= MaxPgnHalfMoves)
            return Fail(line, "die Partie ist länger als " + std::to_string(MaxPgnHalfMoves) + " Halbzüge");

        ChessMove move;
        std::string reason;
        // The move number and side, for example "12. " or "12... ", prefix the move's error
        // message.
        const std::string who = std::to_string(FBoard.CurrentMove()) + (FBoard.WhiteToMove() ? ". " : "... ");
        // Once a position has occurred three times, no further move is accepted.
        if (FBoard.IsThreefoldRepetition())
            return Fail(line, "Zug " + who + QuotedToken(token) +
                                  ": nach dreifacher Wiederholung der Stellung ist kein Zug mehr möglich");
        if (!SanToMove(FBoard, token, move, &reason)) return Fail(line, "Zug " + who + reason);
        PlayChessMove(FBoard, move);
        FGame.Moves.push_back(move);
        return true;
    }

    std::string_view FText;
    PgnGame& FGame;
    std::string* FError;
    std::size_t FPos = 0;
    int FLine = 1;
    bool FLineStart = true;
    int FFenLine = 0;
    // The board the main line is played on. StartBoard sets it from the FEN tag when there is one.
    TChessGame FBoard;
};

// Escapes backslash and quote, and turns line breaks and tabs into spaces so that a tag stays on
// one line; a"b becomes a\"b.
std::string Escaped(std::string_view value) {
    std::string out;
    for (const char c : value) {
        if (c == '\\' || c == '"') out += '\\';
        out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    }
    return out;
}

// Rebuilds a board from one history record, with the side to move passed in separately.
void SetUpFromRecord(TChessGame& board, const MoveInfo& record, bool whiteToMove) {
    board.SetPosition(record.Placement);
    board.SetWhiteToMove(whiteToMove);
    board.SetCastlingAllowed(record.Castling);
    board.SetEnPassant(record.EnPassantSq);
}

// Pawn, rook and queen count 5, bishop 3, knight 2, king 0. A side under 5 therefore has at most a
// bishop or up to two knights; bishop plus knight makes 5 and does not count as too little.
int MaterialValue(char c) {
    switch (c | 0x20) {
    case 'p':
    case 'r':
    case 'q':
        return 5;
    case 'b':
        return 3;
    case 'n':
        return 2;
    default:
        return 0;
    }
}
} // namespace

bool ParsePlayableFen(std::string_view fen, std::string* error) {
    FenPosition p;
    if (!ParseFen(fen, p, error)) return false;
    // Counts every letter equal to k in the 64 letters.
    const auto kings = [&p](char k) { return std::count(p.Placement.begin(), p.Placement.end(), k); };
    if (kings('K') != 1 || kings('k') != 1) {
        if (error) *error = "Ungültige FEN: jede Seite braucht genau einen König";
        return false;
    }
    return true;
}

bool ReadPgn(std::string_view text, PgnGame& game, std::string* error) {
    PgnGame read;
    // Reads into a temporary so that a failed read leaves game untouched.
    if (!PgnReader(text, read, error).Read()) return false;
    game = std::move(read);
    return true;
}

std::string WritePgn(const PgnGame& game) {
    std::string out;
    const auto tag = [&out](std::string_view name, std::string_view value) {
        out += '[';
        out += name;
        out += " \"";
        out += Escaped(value);
        out += "\"]\n";
    };
    for (const std::string_view name : SevenTags) {
        // Result comes from game.Result, never from Tags.
        std::string value = name == "Result" ? game.Result : game.Tag(name);
        if (value.empty()) value = name == "Date" ? "????.??.??" : "?";
        tag(name, value);
    }
    if (!game.StartFen.empty()) {
        tag("SetUp", "1");
        tag("FEN", game.StartFen);
    }
    // Tags already written above are skipped, so none appears twice.
    for (const auto& [name, value] : game.Tags)
        if (std::find(SevenTags.begin(), SevenTags.end(), name) == SevenTags.end() && name != "SetUp" &&
            name != "FEN")
            tag(name, value);
    out += '\n';

    TChessGame board;
    // If the start FEN does not load, the moves are written from the standard start instead.
    if (!game.StartFen.empty() && !board.SetFen(game.StartFen)) board.NewGame();
    char sign = 0;
    // The handlers record the check sign of the move just played; sign is reset before each move.
    board.OnCheck = [&sign](TChessGame*, Square, Square) { sign = '+'; };
    board.OnMate = [&sign](TChessGame*, Square, Square) { sign = '#'; };
    std::string line;
    const auto put = [&](const std::string& unit) {
        // Flushes the line before a unit would push it past 79 characters. A 75-character line
        // plus a space plus "12. Nf3" would be 83, so the unit starts a new line.
        if (!line.empty() && line.size() + 1 + unit.size() > MaxLine) {
            out += line;
            out += '\n';
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += unit;
    };
    bool first = true;
    for (const ChessMove& move : game.Moves) {
        // Writing stops at the first move that is illegal on the replay board.
        if (!IsLegalChessMove(board, move)) break;
        std::string unit;
        // White's moves get "12. "; a Black move gets "12... " only when it is the first move
        // written.
        if (board.WhiteToMove())
            unit = std::to_string(board.CurrentMove()) + ". ";
        else if (first)
            unit = std::to_string(board.CurrentMove()) + "... ";
        unit += SanWithoutCheck(board, move);
        sign = 0;
        PlayChessMove(board, move);
        if (sign) unit += sign;
        put(unit);
        first = false;
    }
    // The result is always the last unit written, even when there are no moves.
    put(game.Result);
    out += line;
    out += '\n';
    return out;
}

// Rebuilds the game that leads to the position shown, using only the board's history records.
PgnGame RecordedGame(const TChessGame& board) {
    PgnGame game;
    int n = board.CurrentMove();
    bool white = board.WhiteToMove();
    const MoveInfo* current = &board.HistoryRecord(n, white);
    // When the record for the shown position does not match it, no recorded move leads here.
    if (current->Placement != board.Position()) {
        // Set up by hand and not moved from: the board's own position is the whole game.
        if (board.Fen() != StartFen) game.StartFen = board.Fen();
        return game;
    }
    // Back from the position shown, as long as the record before it leads here.
    std::vector<ChessMove> moves;
    for (;;) {
        // The half-move before: with White to move now, it was Black's move of n - 1.
        const int pn = white ? n - 1 : n;
        const bool pw = !white;
        const MoveInfo& before = board.HistoryRecord(pn, pw);
        // Stops at a record with no placement or no stored move.
        if (before.Placement.size() != 64 || !IsSquare(before.FromSq) || !IsSquare(before.ToSq)) break;
        TChessGame scratch;
        SetUpFromRecord(scratch, before, pw);
        ChessMove move{before.FromSq, before.ToSq, 0};
        const char moving = before.Placement[std::size_t(move.From - 1)];
        // The promotion piece is read from the placement after the move.
        if ((moving == 'P' || moving == 'p') && (RankOf(move.To) == 8 || RankOf(move.To) == 1))
            move.Promotion =
                char(std::toupper(static_cast<unsigned char>(current->Placement[std::size_t(move.To - 1)])));
        // A move is accepted only if replaying it gives exactly the next recorded placement, so
        // the walk ends at the first break in the chain.
        if (!PlayChessMove(scratch, move) || scratch.Position() != current->Placement) break;
        moves.push_back(move);
        n = pn;
        white = pw;
        current = &before;
    }
    std::reverse(moves.begin(), moves.end());
    FenPosition start;
    start.Placement = current->Placement;
    start.WhiteToMove = white;
    start.Castling = UsableCastling(current->Placement, current->Castling);
    start.EnPassant = current->EnPassantSq;
    // HalfMoveClock stays 0, so fen matches StartFen only when this is move 1 of the standard
    // position.
    start.MoveNumber = n;
    const std::string fen = FormatFen(start);
    if (fen != StartFen) game.StartFen = fen;
    game.Moves = std::move(moves);
    return game;
}

// The checks run in order: repetition first, then no legal move (stalemate is a draw, mate loses
// for the side to move), then too little material on both sides.
std::string ResultOf(const TChessGame& board) {
    if (board.IsThreefoldRepetition()) return "1/2-1/2";
    const std::string placement = board.Position();
    if (!board.HasLegalMove()) {
        if (!KingInCheck(placement, board.WhiteToMove())) return "1/2-1/2";
        return board.WhiteToMove() ? "0-1" : "1-0";
    }
    int white = 0, black = 0;
    for (int s = A8; s <= H1; ++s) {
        const char c = board.SquareLetter(s);
        if (PieceColorOfLetter(c) == 1)
            white += MaterialValue(c);
        else if (PieceColorOfLetter(c) == 0)
            black += MaterialValue(c);
    }
    return white < 5 && black < 5 ? "1/2-1/2" : "*";
}

// Replays the recorded game to count the half-moves since the last pawn move or capture, and puts
// that count into the board's FEN. For example, 1. e4 Nf6 2. Nc3 gives 0, 1 and then 2.
std::string PositionFen(const TChessGame& board) {
    const PgnGame game = RecordedGame(board);
    TChessGame replay;
    if (game.StartFen.empty() || !replay.SetFen(game.StartFen)) replay.NewGame();
    int clock = 0;
    for (const ChessMove& move : game.Moves) {
        const char moving = replay.SquareLetter(move.From);
        const bool pawn = moving == 'P' || moving == 'p';
        const bool capture = replay.SquareLetter(move.To) != ' ';
        // The count stops at the first move that fails to play.
        if (!PlayChessMove(replay, move)) break;
        clock = pawn || capture ? 0 : clock + 1;
    }
    FenPosition p;
    std::string error;
    // If the board's own FEN does not parse, it is returned unchanged.
    if (!ParseFen(board.Fen(), p, &error)) return board.Fen();
    p.HalfMoveClock = clock;
    return FormatFen(p);
}
