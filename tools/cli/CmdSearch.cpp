// brettwerk-cli search FEN DEPTH: one search as the computer player makes it.

#include "CliCommand.h"

#include "CliArguments.h"
#include "EngineNotation.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

// Deeper than the board ever asks for; the search's ply guard keeps any depth safe.
constexpr int MaxSearchDepth = 32;

static CliCommand searchCommand{
    "search", "FEN DEPTH   the computer player's move, score and line at DEPTH",
    [](const std::vector<std::string>& args) {
        std::string error;
        const auto fen = FenArgument(args, 1, error);
        if (!fen) return UsageError("search", error);
        const auto depth = ParseIntArgument(args.back(), 1, MaxSearchDepth);
        if (!depth)
            return UsageError("search",
                              "TIEFE muss eine Zahl von 1 bis " + std::to_string(MaxSearchDepth) + " sein");
        auto chess = std::make_unique<TChessEngine>();
        if (!LoadFen(*chess, *fen, &error)) {
            std::cerr << "search: " << error << "\n";
            return 2;
        }
        TEngineMove any;
        const bool canMove = chess->LegalMoves(&any, 1) > 0;
        const auto start = std::chrono::steady_clock::now();
        // As the board's search, but a mate proven within the searched depth ends the
        // deepening: no deeper iteration finds a shorter one.
        chess->BeginSearch();
        for (int d = 1; d <= *depth && !chess->MateProven(); ++d) chess->SearchIteration(d);
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        std::cout << "bestmove " << (canMove ? MoveText(chess->FPV[0][0]) : "0000") << " score " << chess->FBestScore
                  << " depth " << chess->FCompletedDepth << " nodes " << chess->FNodes << " time_ms " << us / 1000
                  << " nps " << (us > 0 ? chess->FNodes * 1000000 / std::uint64_t(us) : 0) << " pv";
        for (int j = 0; j < chess->FBestLineLength; ++j) std::cout << ' ' << MoveText(chess->FBestLine[j]);
        std::cout << std::endl;
        return 0;
    }};
