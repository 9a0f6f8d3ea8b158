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

bool PrintMoves(const std::string& fen) {
    TChessGame game;
    std::string error;
    if (!game.SetFen(fen, &error)) {
        std::cerr << error << "\n";
        std::cout << "\n";
        return false;
    }
    std::cout << LegalMovesLine(game) << "\n";
    return true;
}

int Run(const std::vector<std::string>& args) {
    bool ok = true;
    if (!args.empty()) {
        ok = PrintMoves(JoinArguments(args, 0, args.size()));
    } else {
        std::string line;
        while (std::getline(std::cin, line)) ok = PrintMoves(line) && ok;
    }
    std::cout.flush();
    return ok ? 0 : 2;
}

CliCommand command("moves", "[FEN]    legal moves of a position (FENs from standard input without FEN)", Run);
} // namespace
