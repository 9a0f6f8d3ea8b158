// What the user waits for: the time from the user's move to the computer's move in five
// middle games at search depth 6, through the game with its engine thread as the board plays
// it (the user's move stops and restarts the engine, the engine thread searches and hands its
// move back to the main thread, where the game executes it). No Qt: this process's own thread
// serves the engine's main-thread calls.
//
//   engine_reply_bench [--depth N] [--rounds N]
// To compare with an older engine, build this file against that commit's libraries.

#include "ComputerGame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

struct Reply {
    const char* Fen;
    const char* UserMove;
};

// White is the user, Black the computer.
const Reply Replies[] = {
    {"r1bq1rk1/pp2bppp/2n2n2/3p4/3P4/2NB1N2/PP3PPP/R1BQ1RK1 w - - 0 10", "c1g5"},
    {"r2q1rk1/pp1nbppp/2p1pn2/3p4/2PP1B2/2N1PN2/PPQ2PPP/R3KB1R w KQ - 0 9", "f1d3"},
    {"r1b2rk1/2q1bppp/p2p1n2/npp1p3/3PP3/2P2N1P/PPB2PP1/RNBQR1K1 w - - 0 12", "b1d2"},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", "h2h3"},
    {"2rq1rk1/pp1bppbp/3p1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 0 13", "c1b1"},
};

int Arg(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}
} // namespace

int main(int argc, char** argv) {
    const int depth = Arg(argc, argv, "--depth", 6);
    const int rounds = Arg(argc, argv, "--rounds", 1);

    TComputerGame game(std::make_unique<TMainThreadQueue>());
    std::vector<std::string> moves;
    game.OnLegalMove = [&](TChessGame*, Square a, Square b) { moves.push_back(SquareName(a) + SquareName(b)); };
    game.SetSearchDepth(depth);

    std::vector<double> all;
    double total = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const auto& r : Replies) {
            game.SetComputerPlaysBlack(false);
            std::string error;
            if (!game.SetFen(r.Fen, &error)) {
                std::fprintf(stderr, "engine_reply_bench: %s: %s\n", r.Fen, error.c_str());
                return 1;
            }
            game.SetComputerPlaysBlack(true);
            moves.clear();
            const std::string user = r.UserMove;
            const auto start = Clock::now();
            if (!game.PlayerMove(SquareFromName(user.substr(0, 2)), SquareFromName(user.substr(2, 2)))) {
                std::fprintf(stderr, "engine_reply_bench: %s refused in %s\n", r.UserMove, r.Fen);
                return 1;
            }
            game.MainThread().ServeUntil([&] { return moves.size() >= 2; });
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            all.push_back(ms);
            total += ms;
            std::printf("%-5s -> %-5s %9.1f ms  %s\n", r.UserMove, moves[1].c_str(), ms, r.Fen);
            game.StopThinking();
        }
    }
    std::sort(all.begin(), all.end());
    std::printf("user's move to the computer's move, depth %d: %zu replies, median %.1f ms, maximum %.1f ms, total %.1f ms\n",
                depth, all.size(), all[all.size() / 2], all.back(), total);
    return 0;
}
