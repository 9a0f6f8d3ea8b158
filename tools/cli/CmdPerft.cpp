// brettwerk-cli perft FEN DEPTH: leaf nodes counted with the engine's generator and legality.

#include "CliCommand.h"

#include "CliArguments.h"
#include "EngineNotation.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

// The static object registers the command when the program starts.
static CliCommand perftCommand{
    "perft", "FEN DEPTH    leaf nodes to DEPTH by the engine's own move generation",
    [](const std::vector<std::string>& args) {
        std::string error;
        // One trailing argument: the last one is the depth and all before it make up the FEN.
        const auto fen = FenArgument(args, 1, error);
        if (!fen) return UsageError("perft", error);
        // args.back() exists here, since the FEN check needs at least two arguments.
        const auto depth = ParseIntArgument(args.back(), 0, 20);
        if (!depth) return UsageError("perft", "TIEFE muss eine Zahl von 0 bis 20 sein");
        auto chess = std::make_unique<TChessEngine>();
        if (!LoadFen(*chess, *fen, &error)) {
            std::cerr << "perft: " << error << "\n";
            // A FEN the engine rejects exits 2, like wrong arguments, but without the usage line.
            return 2;
        }
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t nodes = chess->Perft(*depth);
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        std::cout << "time_ms " << us / 1000 << "\n";
        // Speed as nodes × 1000000 / µs, for example 8902 nodes in 2000 µs give 4451000; a time of
        // 0 µs prints 0.
        std::cout << "nps " << (us > 0 ? nodes * 1000000 / std::uint64_t(us) : 0) << "\n";
        std::cout << "nodes " << nodes << std::endl;
        return 0;
    }};
