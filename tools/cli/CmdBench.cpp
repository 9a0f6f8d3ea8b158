// brettwerk-cli bench [DEPTH]: fixed-depth searches over a fixed set of positions. The total
// node count changes only when the search's behaviour changes.

#include "CliArguments.h"
#include "CliCommand.h"

#include "BenchPositions.h"
#include "EngineNotation.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

// The static object registers the command when the program starts.
static CliCommand benchCommand{
    "bench", "[DEPTH]     searches a fixed set of positions (default depth 5) and prints nodes and speed",
    [](const std::vector<std::string>& args) {
        if (args.size() > 1) return UsageError("bench", "zu viele Argumente");
        // No argument means depth 5; one argument must be a whole number from 1 to 12.
        const auto parsed = args.empty() ? std::optional<int>(5) : ParseIntArgument(args[0], 1, 12);
        if (!parsed) return UsageError("bench", "TIEFE muss eine Zahl von 1 bis 12 sein");
        const int depth = *parsed;
        // One engine searches every position in turn; after each Think its FNodes is added as that
        // position's node count.
        auto chess = std::make_unique<TChessEngine>();
        std::uint64_t totalNodes = 0;
        long long totalUs = 0;
        int index = 0;
        for (const auto& position : BenchPositions) {
            ++index;
            std::string error;
            if (!LoadFen(*chess, position.Fen, &error)) {
                std::cerr << "bench: " << position.Name << ": " << error << "\n";
                // A position that cannot be loaded ends the run with exit code 1, and no total is
                // printed.
                return 1;
            }
            const auto start = std::chrono::steady_clock::now();
            chess->Think(depth);
            const auto us =
                std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
            totalNodes += chess->FNodes;
            totalUs += us;
            char line[200];
            // Nodes per second are nodes × 1000000 / µs: 200000 nodes in 50000 µs give 4000000. A
            // time of 0 µs prints 0 instead of dividing by zero.
            std::snprintf(line, sizeof line, "%2d nodes %10llu time_ms %7lld nps %9llu bestmove %-6s %s", index,
                          static_cast<unsigned long long>(chess->FNodes), static_cast<long long>(us / 1000),
                          static_cast<unsigned long long>(us > 0 ? chess->FNodes * 1000000 / std::uint64_t(us) : 0),
                          MoveText(chess->FPV[0][0]).c_str(), position.Name);
            // endl flushes each line, so a long run shows its progress position by position.
            std::cout << line << std::endl;
        }
        // The total speed comes from the summed nodes and summed time, not from an average of the
        // lines' speeds.
        std::cout << "total nodes " << totalNodes << " time_ms " << totalUs / 1000 << " nps "
                  << (totalUs > 0 ? totalNodes * 1000000 / std::uint64_t(totalUs) : 0) << std::endl;
        return 0;
    }};
