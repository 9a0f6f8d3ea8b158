// brettwerk-cli play FEN|startpos MOVE... [--back N]: plays moves through the board and
// prints the events each one raises.

#include "CliCommand.h"

#include "ChessGame.h"
#include "CliArguments.h"
#include "Fen.h"
#include "MessageText.h"

#include <algorithm>
#include <climits>
#include <iostream>
#include <optional>

namespace {
// Only the form is checked here: four or five letters whose first two pairs name squares. The
// fifth letter and legality are judged later.
bool LooksLikeMove(const std::string& s) {
    return (s.size() == 4 || s.size() == 5) && SquareFromName(s.substr(0, 2)) != None &&
           SquareFromName(s.substr(2, 2)) != None;
}

// Every event appends its name to events, which is cleared before each move, so the printed names
// belong to that move alone.
void ListenToEverything(TChessGame& game, std::vector<std::string>& events, char& promoteTo) {
    auto note = [&events](const char* name) { events.push_back(name); };
    game.OnLegalMove = [note](TChessGame*, Square, Square) { note("LegalMove"); };
    game.OnCapture = [note](TChessGame*, Square, Square, char) { note("Capture"); };
    // promoteTo is held by reference, so the letter set before each move is the piece the
    // promotion takes.
    game.OnPromotion = [note, &promoteTo](TChessGame*, Square, Square, char& piece) {
        note("Promotion");
        piece = promoteTo;
    };
    game.OnCastle = [note](TChessGame*, Square, Square) { note("Castle"); };
    game.OnCheck = [note](TChessGame*, Square, Square) { note("Check"); };
    game.OnMate = [note](TChessGame*, Square, Square) { note("Mate"); };
    game.OnStaleMate = [note](TChessGame*, Square, Square) { note("StaleMate"); };
    game.OnNoMatingMaterial = [note](TChessGame*) { note("NoMatingMaterial"); };
    game.OnThreefoldPosition = [note](TChessGame*) { note("ThreefoldPosition"); };
    game.OnDraw = [note](TChessGame*) { note("Draw"); };
    game.OnPaint = [note](TChessGame*) { note("Paint"); };
}

// The FEN with another half-move clock: the board keeps none, the tool counts it.
std::string WithHalfMoveClock(const std::string& fen, int clock) {
    FenPosition p;
    // A FEN that does not parse is returned unchanged, with its own clock.
    if (!ParseFen(fen, p)) return fen;
    p.HalfMoveClock = clock;
    return FormatFen(p);
}

int Run(const std::vector<std::string>& args) {
    // Everything before the first argument that looks like a move or is "--back" is the FEN:
    // "startpos e2e4 e7e5" gives i = 1.
    std::size_t i = 0;
    while (i < args.size() && !LooksLikeMove(args[i]) && args[i] != "--back") ++i;
    std::string error;
    // With nothing trailing, a FEN of five separate fields is taken too.
    const auto fen =
        FenArgument(std::vector<std::string>(args.begin(), args.begin() + std::ptrdiff_t(i)), 0, error);
    if (!fen) return UsageError("play", error);
    TChessGame game;
    game.SetAnimateMoves(false);
    if (!game.SetFen(*fen, &error)) {
        std::cerr << "play: " << error << "\n";
        // A FEN whose content the board rejects exits 2.
        return 2;
    }
    // The moves, then at most one "--back N" and nothing after it.
    const std::size_t firstMove = i;
    while (i < args.size() && args[i] != "--back") ++i;
    // The moves run up to "--back" or to the end of the arguments.
    const std::size_t endOfMoves = i;
    std::optional<int> back;
    if (i < args.size()) {
        // N must be a whole number from 0 to 1 << 20 (1048576); a missing or unreadable N is a
        // usage error.
        back = i + 1 < args.size() ? ParseIntArgument(args[i + 1], 0, 1 << 20) : std::nullopt;
        if (!back) return UsageError("play", "--back braucht eine Anzahl von Halbzügen");
        // Any argument after N is rejected.
        if (i + 2 < args.size())
            return UsageError("play", "unerwartetes Argument " + QuotedToken(args[i + 2]));
    }
    // Every move's form is checked before any is played, so a badly written move prints nothing
    // but the usage error.
    for (std::size_t k = firstMove; k < endOfMoves; ++k) {
        const std::string& m = args[k];
        if (!LooksLikeMove(m)) return UsageError("play", "kein Zug: " + QuotedToken(m));
        // The fifth letter must be a lower-case q, r, b or n.
        if (m.size() == 5 && std::string_view("qrbn").find(m[4]) == std::string_view::npos)
            return UsageError("play", "in " + QuotedToken(m) +
                                          " ist der fünfte Buchstabe keine Figur (q, r, b oder n)");
    }

    FenPosition start;
    // Only the starting half-move clock is taken from this parse.
    ParseFen(*fen, start);
    // The half-move clock before each move played and after the last one.
    std::vector<int> clocks{start.HalfMoveClock};
    std::vector<std::string> events;
    char promoteTo = 'q';
    ListenToEverything(game, events, promoteTo);

    int status = 0;
    for (std::size_t k = firstMove; k < endOfMoves; ++k) {
        const std::string& m = args[k];
        const Square from = SquareFromName(m.substr(0, 2)), to = SquareFromName(m.substr(2, 2));
        // The piece is read before the move, while it still stands on from.
        const char piece = game.SquareLetter(from);
        const bool pawn = piece == 'P' || piece == 'p';
        const bool promotes = pawn && (RankOf(to) == 8 || RankOf(to) == 1);
        // A Black move at MaxFenMoveNumber would need a move number no FEN can hold, so the run
        // stops with exit code 2.
        if (!game.WhiteToMove() && game.CurrentMove() >= MaxFenMoveNumber) {
            std::cerr << "play: nach Zug " << MaxFenMoveNumber << " zählt keine FEN weiter\n";
            return 2;
        }
        events.clear();
        // A four-letter promotion becomes a queen.
        promoteTo = m.size() == 5 ? m[4] : 'q';
        // A piece letter on a move that promotes nothing makes it another move than the one played.
        if ((m.size() == 5 && !promotes) || !game.PerformMove(from, to)) {
            std::cout << m << ": illegal\n";
            status = 1;
            break;
        }
        // A capture is known only from the events the move raised.
        const bool capture = std::find(events.begin(), events.end(), "Capture") != events.end();
        // Pawn moves and captures reset the clock; any other move adds one, which stops at
        // INT_MAX. From 3, a knight move gives 4 and a pawn move gives 0.
        clocks.push_back(pawn || capture ? 0 : clocks.back() + (clocks.back() < INT_MAX));
        std::cout << m << ":";
        for (const auto& e : events) std::cout << " " << e;
        std::cout << "\n";
    }
    // The board's FEN with the clock the tool counted, printed even after an illegal move.
    std::cout << WithHalfMoveClock(game.Fen(), clocks.back()) << "\n";

    // At most N moves are taken back, fewer when TakeBack refuses. The clock is picked by counting
    // from the end: clocks 0 1 2 0 with two taken back give 1.
    if (back) {
        int taken = 0;
        while (taken < *back && game.TakeBack()) ++taken;
        // Taking back never reaches past the FEN's position, where the game began.
        std::cout << WithHalfMoveClock(game.Fen(), clocks[clocks.size() - 1 - std::size_t(taken)]) << "\n";
    }
    // The exit code is 1 when a move was illegal and 0 otherwise.
    return status;
}

// The namespace-scope object registers the command when the program starts.
CliCommand command("play", "FEN|startpos MOVE... [--back N]    plays moves and prints the events each raises",
                   Run);
} // namespace
