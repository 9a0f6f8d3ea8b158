// brettwerk-cli perft FEN DEPTH: leaf nodes counted with the engine's generator and legality.

#include "CliCommand.h"

#include "CliArguments.h"
#include "EngineNotation.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

static CliCommand perftCommand{
    "perft", "FEN DEPTH    leaf nodes to DEPTH by the engine's own move generation",
    [](const std::vector<std::string>& args) {
        if (args.size() < 2) {
            std::cerr << "Aufruf: brettwerk-cli perft FEN TIEFE\n";
            return 2;
        }
        const std::string fen = JoinArguments(args, 0, args.size() - 1);
        const auto depth = ParseIntArgument(args.back(), 0, 20);
        if (!depth) {
            std::cerr << "perft: TIEFE muss eine Zahl von 0 bis 20 sein\n";
            return 2;
        }
        auto chess = std::make_unique<TChessEngine>();
        std::string error;
        if (!LoadFen(*chess, fen, &error)) {
            std::cerr << "perft: " << error << "\n";
            return 2;
        }
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t nodes = chess->Perft(*depth);
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        std::cout << "time_ms " << us / 1000 << "\n";
        std::cout << "nps " << (us > 0 ? nodes * 1000000 / std::uint64_t(us) : 0) << "\n";
        std::cout << "nodes " << nodes << std::endl;
        return 0;
    }};
