// Speed of the computer player beside another UCI engine, in one run so the ratio can be read:
// perft on the usual positions, a fixed-depth search over the bench positions, and the same
// positions searched for a fixed time by both engines.
//
//   engine_bench [--perft-depth N] [--depth N] [--movetime MS] [--rival PATH|none]

#include "BenchPositions.h"
#include "ChessEngine.h"
#include "EngineNotation.h"
#include "UciBenchEngine.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double Mnps(unsigned long long nodes, double seconds) { return seconds > 0 ? nodes / seconds / 1e6 : 0; }

// The number after "key " in a UCI info line, -1 if it is not there.
long long Field(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(" " + key + " ");
    if (at == std::string::npos) return -1;
    return std::atoll(line.c_str() + at + key.size() + 2);
}

struct Options {
    int PerftDepth = 5;
    int Depth = 5;
    int MoveTime = 1000;
    std::string Rival;
};

void Perft(const Options& o, TChessEngine& chess, UciBenchEngine* rival) {
    std::printf("\nPerft to depth %d (million nodes per second; speed = Brettwerk's Mnps / the rival's)\n",
                o.PerftDepth);
    std::printf("%-18s %12s %10s %8s", "position", "nodes", "Brettwerk", "Mnps");
    if (rival) std::printf(" %10s %8s %7s", "rival", "Mnps", "speed");
    std::printf("\n");
    unsigned long long total = 0;
    double ours = 0, theirs = 0;
    for (const auto& p : PerftPositions) {
        LoadFen(chess, p.Fen);
        const auto start = Clock::now();
        const unsigned long long nodes = chess.Perft(o.PerftDepth);
        const double s = Seconds(start);
        total += nodes;
        ours += s;
        std::printf("%-18s %12llu %9.2fs %8.2f", p.Name, nodes, s, Mnps(nodes, s));
        if (o.PerftDepth == 5 && nodes != p.NodesAtDepth5) std::printf("  WRONG, expected %llu", p.NodesAtDepth5);
        if (rival) {
            rival->Send(std::string("position fen ") + p.Fen);
            const auto rs = Clock::now();
            rival->Send("go perft " + std::to_string(o.PerftDepth));
            const std::string line = rival->ReadUntil("Nodes searched");
            const double r = Seconds(rs);
            theirs += r;
            const unsigned long long rn = line.empty() ? 0 : std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10);
            std::printf(" %9.2fs %8.2f %7.2f", r, Mnps(rn, r), Mnps(rn, r) > 0 ? Mnps(nodes, s) / Mnps(rn, r) : 0);
            if (rn != nodes) std::printf("  rival counts %llu", rn);
        }
        std::printf("\n");
    }
    std::printf("%-18s %12llu %9.2fs %8.2f", "total", total, ours, Mnps(total, ours));
    if (rival) std::printf(" %9.2fs %8.2f %7.2f", theirs, Mnps(total, theirs), ours > 0 ? theirs / ours : 0);
    std::printf("\n");
}

void FixedDepth(const Options& o, TChessEngine& chess) {
    std::printf("\nSearch to depth %d over %d positions (the node total is the search's signature)\n", o.Depth,
                BenchPositionCount);
    unsigned long long total = 0;
    double seconds = 0;
    for (const auto& p : BenchPositions) {
        LoadFen(chess, p.Fen);
        const auto start = Clock::now();
        chess.Think(o.Depth);
        seconds += Seconds(start);
        total += chess.FNodes;
    }
    std::printf("Brettwerk: nodes %llu time %.2fs %.2f Mnps\n", total, seconds, Mnps(total, seconds));
}

void FixedTime(const Options& o, TChessEngine& chess, UciBenchEngine* rival) {
    std::printf("\nSearch for %d ms per position over %d positions\n", o.MoveTime, BenchPositionCount);
    unsigned long long nodes = 0, rivalNodes = 0;
    double seconds = 0, rivalSeconds = 0;
    int depths = 0, rivalDepths = 0;
    for (const auto& p : BenchPositions) {
        LoadFen(chess, p.Fen);
        chess.FStop = false;
        const auto start = Clock::now();
        std::thread timer([&] {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(o.MoveTime));
            chess.FStop = true;
        });
        chess.BeginSearch();
        for (int d = 1; d <= 60 && chess.SearchIteration(d); ++d) {
        }
        timer.join();
        seconds += Seconds(start);
        nodes += chess.FNodes;
        depths += chess.FCompletedDepth;
        chess.FStop = false;

        if (rival) {
            rival->Send("ucinewgame");
            rival->Send(std::string("position fen ") + p.Fen);
            std::string info;
            const auto rs = Clock::now();
            rival->Send("go movetime " + std::to_string(o.MoveTime));
            rival->ReadUntil("bestmove", &info);
            rivalSeconds += Seconds(rs);
            rivalNodes += static_cast<unsigned long long>(std::max(0LL, Field(info, "nodes")));
            rivalDepths += static_cast<int>(std::max(0LL, Field(info, "depth")));
        }
    }
    std::printf("Brettwerk: nodes %llu %.2f Mnps, average depth %.1f\n", nodes, Mnps(nodes, seconds),
                double(depths) / BenchPositionCount);
    if (rival) {
        std::printf("%s: nodes %llu %.2f Mnps, average depth %.1f\n", rival->Name().c_str(), rivalNodes,
                    Mnps(rivalNodes, rivalSeconds), double(rivalDepths) / BenchPositionCount);
        if (rivalNodes > 0)
            std::printf("speed ratio Brettwerk / rival: %.2f\n", Mnps(nodes, seconds) / Mnps(rivalNodes, rivalSeconds));
    }
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    o.Rival = UciBenchEngine::Find("stockfish");
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--perft-depth") o.PerftDepth = std::atoi(value.c_str());
        else if (key == "--depth") o.Depth = std::atoi(value.c_str());
        else if (key == "--movetime") o.MoveTime = std::atoi(value.c_str());
        else if (key == "--rival") o.Rival = value == "none" ? "" : value;
        else {
            std::fprintf(stderr, "usage: engine_bench [--perft-depth N] [--depth N] [--movetime MS] [--rival PATH|none]\n");
            return 2;
        }
    }

    std::unique_ptr<UciBenchEngine> rival;
    if (!o.Rival.empty()) {
        rival = std::make_unique<UciBenchEngine>(o.Rival);
        if (!rival->Ready()) rival.reset();
    }
    if (rival) {
        // One thread, like Brettwerk.
        rival->Send("setoption name Threads value 1");
        std::printf("rival: %s (%s)\n", rival->Name().c_str(), o.Rival.c_str());
    } else {
        std::printf("rival: missing (install the Debian package stockfish, or pass --rival PATH); Brettwerk alone\n");
    }

    auto chess = std::make_unique<TChessEngine>();
    Perft(o, *chess, rival.get());
    FixedDepth(o, *chess);
    FixedTime(o, *chess, rival.get());
    return 0;
}
