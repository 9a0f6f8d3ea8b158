// Prints what the board's legality tests cost in a few middle-game positions:
// microseconds per call, the median of many timed runs.

#include "ChessGame.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
// Times runs batches of callsPerRun calls, turns each batch into microseconds per call, and
// returns the median; the default of 51 runs is odd, so index 25 is the middle one.
template <typename F>
double MedianMicroseconds(F&& call, int callsPerRun, int runs = 51) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < callsPerRun; ++i) call();
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / callsPerRun);
    }
    // nth_element only puts the median value at that index, without sorting the rest.
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[std::size_t(runs / 2)];
}

// Each result is stored here so that the compiler keeps the timed calls.
volatile bool sink;
} // namespace

int main() {
    struct Position {
        const char* name;
        const char* fen;
    } positions[] = {
        {"Italian game", "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 1 5"},
        {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
        {"Queen's gambit", "r2q1rk1/pp2bppp/2n1pn2/2pp4/2PP4/2N1PN2/PP2BPPP/R2Q1RK1 w - - 0 9"},
        {"Sicilian", "r1b1kb1r/1pqp1ppp/p1n1pn2/8/3NP3/2N1B3/PPP1BPPP/R2QK2R w KQkq - 2 8"},
        {"stalemate (worst case)", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"},
    };
    std::printf("%-24s %14s %14s %14s\n", "position", "HasLegalMove", "IsLegalMove", "all 4096 pairs");
    for (const auto& p : positions) {
        TChessGame g;
        if (!g.SetFen(p.fen)) return 1;
        const double has = MedianMicroseconds([&] { sink = g.HasLegalMove(); }, 200);
        // A legal move of the side to move (or e2e4 when there is none): the full test.
        int from = E2, to = E4;
        // The outer condition ends the scan once from has changed; with no legal move, e2e4 is
        // timed.
        for (int a = A8; a <= H1 && from == E2; ++a)
            for (int b = A8; b <= H1; ++b)
                if (g.IsLegalMove(a, b)) {
                    from = a, to = b;
                    break;
                }
        // A single test is cheap, so each run repeats it 20000 times.
        const double one = MedianMicroseconds([&] { sink = g.IsLegalMove(from, to); }, 20000);
        // Each call sweeps all 64 × 64 square pairs, so this median is the time of one whole
        // sweep, not of one test.
        const double all = MedianMicroseconds(
            [&] {
                for (int a = A8; a <= H1; ++a)
                    for (int b = A8; b <= H1; ++b) sink = g.IsLegalMove(a, b);
            },
            20);
        std::printf("%-24s %11.2f us %11.3f us %11.1f us\n", p.name, has, one, all);
    }
}
