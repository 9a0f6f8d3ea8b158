// brettwerk-cli moves [FEN]: the legal moves of a position as the board judges them.

#include "CliCommand.h"

#include "CliArguments.h"
#include "ChessGame.h"

#include <algorithm>
#include <iostream>

namespace {
// Every from/to pair the board accepts, in coordinate form, sorted; a promotion once.
std::string LegalMovesLine(const TChessGame& game) {
    std::vector<std::string> moves;
    for (int from = A8; from <= H1; ++from)
        for (int to = A8; to <= H1; ++to)
            if (game.IsLegalMove(from, to)) moves.push_back(SquareName(from) + SquareName(to));
    std::sort(moves.begin(), moves.end());
    std::string line;
    for (const auto& m : moves) line += (line.empty() ? "" : " ") + m;
    return line;
}

// `line` is the line number of a FEN read from standard input, 0 for one given as an argument.
bool PrintMoves(const std::string& fen, int line) {
    TChessGame game;
    std::string error;
    if (!game.SetFen(fen, &error)) {
        std::cerr << "moves: " << (line > 0 ? "Zeile " + std::to_string(line) + ": " : "") << error << "\n";
        std::cout << "\n";
        return false;
    }
    std::cout << LegalMovesLine(game) << "\n";
    return true;
}

int Run(const std::vector<std::string>& args) {
    bool ok = true;
    if (!args.empty()) {
        std::string error;
        const auto fen = FenArgument(args, 0, error);
        if (!fen) return UsageError("moves", error);
        ok = PrintMoves(*fen, 0);
    } else {
        std::string line;
        for (int number = 1; std::getline(std::cin, line); ++number) ok = PrintMoves(line, number) && ok;
    }
    std::cout.flush();
    return ok ? 0 : 2;
}

CliCommand command("moves",
                   "[FEN|startpos]    legal moves of a position (FENs from standard input without FEN)", Run);
} // namespace
