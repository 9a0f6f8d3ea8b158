// Speed of the computer player, each figure beside a yardstick in one run:
//  - perft on the six usual positions beside another engine's bulk-counting perft ("go perft");
//  - the `bench` searches and depth-6 searches of five middle games beside a reference build
//    of brettwerk-cli (an older commit built elsewhere), whose results must match exactly;
//  - searches for a fixed time beside the other engine.
// The machine may be busy: every figure is given as processor time (the process's own, the
// child's from the kernel's accounting) as well as wall time, and ratios use processor time.
// Everything runs on one processor, as a virtual machine's processors can differ in speed.
//
//   engine_bench [--perft-depth N] [--depth N] [--middle-depth N] [--movetime MS]
//                [--rounds N] [--rival PATH|none] [--reference PATH|none]
// The searches beside the reference run --rounds times (3), the two builds taking turns.
// The reference may also be named by the environment variable BRETTWERK_REFERENCE_CLI.

#include "BenchPositions.h"
#include "ChessEngine.h"
#include "EngineNotation.h"
#include "PipedChild.h"
#include "UciBenchEngine.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double Mnps(unsigned long long nodes, double seconds) { return seconds > 0 ? nodes / seconds / 1e6 : 0; }

double Ratio(double a, double b) { return b > 0 ? a / b : 0; }

// Wall and processor time of one measured stretch of this process.
struct Span {
    Clock::time_point Wall = Clock::now();
    double Cpu = ProcessCpuSeconds();
    double WallSeconds() const { return Seconds(Wall); }
    double CpuSeconds() const { return ProcessCpuSeconds() - Cpu; }
};

// The number after "key " in a line, -1 if it is not there.
long long Field(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(" " + key + " ");
    if (at == std::string::npos) return -1;
    return std::atoll(line.c_str() + at + key.size() + 2);
}

// The word after "key " in a line, "" if it is not there.
std::string Word(const std::string& line, const std::string& key) {
    const std::size_t at = line.find(key + " ");
    if (at == std::string::npos) return "";
    const std::size_t start = at + key.size() + 1;
    return line.substr(start, line.find(' ', start) - start);
}

// One run of another program: its output, wall time and the kernel's count of its processor time.
struct ChildRun {
    bool Ok = false;
    std::string Output;
    double Wall = 0;
    double Cpu = 0;
};

ChildRun RunChild(const std::vector<std::string>& argv, const std::string& input) {
    ChildRun run;
    const auto start = Clock::now();
    const PipedChild child = StartPipedChild(argv, true);
    if (child.Pid < 0) return run;
    const pid_t pid = child.Pid;
    // The input is a few short lines: it fits the pipe, so writing it first cannot block.
    // (A child that dies first makes the write fail: SIGPIPE is ignored, see main.)
    const bool wrote = input.empty() || write(child.In, input.data(), input.size()) == ssize_t(input.size());
    close(child.In);
    char buffer[4096];
    for (ssize_t n; (n = read(child.Out, buffer, sizeof buffer)) > 0;) run.Output.append(buffer, std::size_t(n));
    close(child.Out);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.Wall = Seconds(start);
    run.Cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.Ok = wrote && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// A program kept running between questions, for timing each answer by its processor time
// (the kernel's count of the child's user and system time, in clock ticks) without its start.
class Conversation {
public:
    explicit Conversation(const std::string& program) {
        const PipedChild child = StartPipedChild({program}, true);
        FPid = child.Pid;
        FIn = child.In;
        FOut = child.Out;
    }
    ~Conversation() {
        if (FIn >= 0) close(FIn);
        if (FOut >= 0) close(FOut);
        if (FPid > 0) waitpid(FPid, nullptr, 0);
    }
    Conversation(const Conversation&) = delete;
    Conversation& operator=(const Conversation&) = delete;

    bool Send(const std::string& line) {
        const std::string text = line + "\n";
        return FIn >= 0 && write(FIn, text.data(), text.size()) == ssize_t(text.size());
    }
    // The next line that starts with prefix; "" when the program ends first.
    std::string ReadUntil(const std::string& prefix) {
        for (;;) {
            const std::size_t end = FBuffer.find('\n');
            if (end != std::string::npos) {
                const std::string line = FBuffer.substr(0, end);
                FBuffer.erase(0, end + 1);
                if (line.rfind(prefix, 0) == 0) return line;
                continue;
            }
            char chunk[4096];
            const ssize_t n = FOut >= 0 ? read(FOut, chunk, sizeof chunk) : -1;
            if (n <= 0) return "";
            FBuffer.append(chunk, std::size_t(n));
        }
    }
    double CpuSeconds() const {
        if (FPid <= 0) return 0;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/stat", int(FPid));
        FILE* f = std::fopen(path, "r");
        if (!f) return 0;
        char text[1024] = {};
        const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
        std::fclose(f);
        text[n] = 0;
        // Fields 14 and 15 (user and system ticks) follow the command name in parentheses.
        const char* p = std::strrchr(text, ')');
        if (!p) return 0;
        unsigned long long utime = 0, stime = 0;
        if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2) return 0;
        return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
    }

private:
    pid_t FPid = -1;
    int FIn = -1;
    int FOut = -1;
    std::string FBuffer;
};

struct Options {
    int PerftDepth = 5;
    int Depth = 5;
    int MiddleDepth = 6;
    int MoveTime = 1000;
    int Rounds = 3;
    std::string Rival;
    std::string Reference;
};

// Five middle games of the bench set, searched deeper: the searches a user waits for.
const char* const MiddleGames[] = {
    "r1bq1rk1/pp2bppp/2n2n2/3p4/3P4/2NB1N2/PP3PPP/R1BQ1RK1 w - - 0 10",
    "r2q1rk1/pp1nbppp/2p1pn2/3p4/2PP1B2/2N1PN2/PPQ2PPP/R3KB1R w KQ - 0 9",
    "2rq1rk1/pp1bppbp/3p1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 0 13",
    "r1b2rk1/2q1bppp/p2p1n2/npp1p3/3PP3/2P2N1P/PPB2PP1/RNBQR1K1 w - - 0 12",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
};

void Perft(const Options& o, TChessEngine& chess) {
    std::printf("\nPerft to depth %d; Mnps by processor time; speed = Brettwerk's Mnps / the rival's\n", o.PerftDepth);
    std::printf("%-18s %12s %9s %9s %8s", "position", "nodes", "wall", "cpu", "Mnps");
    if (!o.Rival.empty()) std::printf(" | %9s %9s %8s %7s", "rival wall", "cpu", "Mnps", "speed");
    std::printf("\n(the rival's processor time is counted in clock ticks of %.0f ms)", 1000.0 / double(sysconf(_SC_CLK_TCK)));
    std::printf("\n");
    unsigned long long total = 0;
    double ours = 0, oursWall = 0, theirs = 0, theirsWall = 0;
    std::unique_ptr<Conversation> rival;
    if (!o.Rival.empty()) {
        rival = std::make_unique<Conversation>(o.Rival);
        rival->Send("uci");
        if (rival->ReadUntil("uciok").empty()) rival.reset();
    }
    for (const auto& p : PerftPositions) {
        LoadFen(chess, p.Fen);
        const Span span;
        const unsigned long long nodes = chess.Perft(o.PerftDepth);
        const double cpu = span.CpuSeconds(), wall = span.WallSeconds();
        total += nodes;
        ours += cpu;
        oursWall += wall;
        std::printf("%-18s %12llu %8.2fs %8.2fs %8.2f", p.Name, nodes, wall, cpu, Mnps(nodes, cpu));
        if (rival) {
            rival->Send(std::string("position fen ") + p.Fen);
            rival->Send("isready");
            rival->ReadUntil("readyok");
            const double before = rival->CpuSeconds();
            const auto start = Clock::now();
            rival->Send("go perft " + std::to_string(o.PerftDepth));
            const std::string line = rival->ReadUntil("Nodes searched");
            const double rw = Seconds(start), rc = rival->CpuSeconds() - before;
            const unsigned long long rn = line.empty() ? 0 : std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10);
            theirs += rc;
            theirsWall += rw;
            if (rc > 0)
                std::printf(" | %9.2fs %8.2fs %8.2f %7.2f", rw, rc, Mnps(rn, rc), Ratio(Mnps(nodes, cpu), Mnps(rn, rc)));
            else
                std::printf(" | %9.2fs %8.2fs %8s %7s", rw, rc, "-", "-");  // shorter than a clock tick
            if (rn != nodes) std::printf("  rival counts %llu", rn);
        }
        if (o.PerftDepth == 5 && nodes != p.NodesAtDepth5) std::printf("  WRONG, expected %llu", p.NodesAtDepth5);
        std::printf("\n");
    }
    std::printf("%-18s %12llu %8.2fs %8.2fs %8.2f", "all six", total, oursWall, ours, Mnps(total, ours));
    if (rival)
        std::printf(" | %9.2fs %8.2fs %8.2f %7.2f", theirsWall, theirs, Mnps(total, theirs), Ratio(theirs, ours));
    std::printf("\n");
}

// The best of several runs: this machine's speed drifts within minutes, so the two builds
// take turns and each keeps its fastest run.
struct Best {
    double Cpu = 0, Wall = 0;
    bool Any = false;
    void Take(double cpu, double wall) {
        if (!Any || cpu < Cpu) Cpu = cpu, Wall = wall;
        Any = true;
    }
};

// The `bench` command's searches, here and in the reference build.
void FixedDepth(const Options& o, TChessEngine& chess) {
    std::printf("\nbench: search to depth %d over %d positions (the node total is the search's signature),"
                " best of %d alternating runs\n",
                o.Depth, BenchPositionCount, o.Rounds);
    unsigned long long total = 0;
    long long refNodes = -1;
    Best ours, theirs;
    for (int round = 0; round < o.Rounds; ++round) {
        total = 0;
        const Span span;
        for (const auto& p : BenchPositions) {
            LoadFen(chess, p.Fen);
            chess.Think(o.Depth);
            total += chess.FNodes;
        }
        ours.Take(span.CpuSeconds(), span.WallSeconds());
        if (o.Reference.empty()) continue;
        const ChildRun r = RunChild({o.Reference, "bench", std::to_string(o.Depth)}, "");
        const std::size_t at = r.Output.find("total nodes");
        refNodes = at == std::string::npos ? -1 : Field(r.Output.substr(at), "nodes");
        theirs.Take(r.Cpu, r.Wall);
    }
    std::printf("%-10s nodes %9llu wall %6.2fs cpu %6.2fs %6.2f Mnps\n", "Brettwerk", total, ours.Wall, ours.Cpu,
                Mnps(total, ours.Cpu));
    if (o.Reference.empty()) return;
    std::printf("%-10s nodes %9lld wall %6.2fs cpu %6.2fs %6.2f Mnps\n", "reference", refNodes, theirs.Wall, theirs.Cpu,
                Mnps(static_cast<unsigned long long>(std::max(0LL, refNodes)), theirs.Cpu));
    std::printf("time Brettwerk / reference: cpu %.2f, wall %.2f%s\n", Ratio(ours.Cpu, theirs.Cpu),
                Ratio(ours.Wall, theirs.Wall), refNodes == static_cast<long long>(total) ? "; same nodes" : "; NODE COUNTS DIFFER");
}

// Searches as `brettwerk-cli search FEN DEPTH` makes them, here and in the reference build.
void MiddleGameSearches(const Options& o) {
    std::printf("\nSearch to depth %d of five middle games, Brettwerk | reference, best of %d alternating runs\n",
                o.MiddleDepth, o.Rounds);
    double cpu = 0, wall = 0, refCpu = 0, refWall = 0;
    bool same = true;
    for (const char* fen : MiddleGames) {
        Best ours, theirs;
        std::string best, refBest;
        unsigned long long nodes = 0;
        long long refNodes = -1;
        bool match = true;
        for (int round = 0; round < o.Rounds; ++round) {
            // A fresh engine, as each run of the command: a used one starts from its last line.
            auto fresh = std::make_unique<TChessEngine>();
            TChessEngine& chess = *fresh;
            LoadFen(chess, fen);
            const Span span;
            chess.BeginSearch();
            for (int d = 1; d <= o.MiddleDepth && !chess.MateProven(); ++d) chess.SearchIteration(d);
            ours.Take(span.CpuSeconds(), span.WallSeconds());
            best = MoveText(chess.FPV[0][0]);
            nodes = chess.FNodes;
            if (o.Reference.empty()) continue;
            const ChildRun r = RunChild({o.Reference, "search", fen, std::to_string(o.MiddleDepth)}, "");
            refNodes = Field(" " + r.Output, "nodes");
            refBest = Word(r.Output, "bestmove");
            theirs.Take(r.Cpu, r.Wall);
            match = match && refNodes == static_cast<long long>(nodes) && refBest == best &&
                    Field(" " + r.Output, "score") == chess.FBestScore;
        }
        same = same && match;
        cpu += ours.Cpu;
        wall += ours.Wall;
        std::printf("%-6s %9llu nodes wall %6.2fs cpu %6.2fs", best.c_str(), nodes, ours.Wall, ours.Cpu);
        if (!o.Reference.empty()) {
            refCpu += theirs.Cpu;
            refWall += theirs.Wall;
            std::printf(" | %-6s %9lld nodes wall %6.2fs cpu %6.2fs %s", refBest.c_str(), refNodes, theirs.Wall,
                        theirs.Cpu, match ? "same" : "DIFFERENT");
        }
        std::printf("\n");
    }
    std::printf("total: Brettwerk wall %.2fs cpu %.2fs", wall, cpu);
    if (!o.Reference.empty())
        std::printf(" | reference wall %.2fs cpu %.2fs; time Brettwerk / reference: cpu %.2f, wall %.2f%s", refWall,
                    refCpu, Ratio(cpu, refCpu), Ratio(wall, refWall), same ? "; same results" : "; RESULTS DIFFER");
    std::printf("\n");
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
    signal(SIGPIPE, SIG_IGN);
    // The processors of a virtual machine may run at different speeds at the same moment, so
    // the benchmark and the programs it starts (the reference, the rival) all stay on the one
    // it starts on: the children inherit the mask.
    const int cpu = sched_getcpu();
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    const bool pinned = cpu >= 0 && sched_setaffinity(0, sizeof one, &one) == 0;
    Options o;
    o.Rival = UciBenchEngine::Find("stockfish");
    if (const char* reference = std::getenv("BRETTWERK_REFERENCE_CLI")) o.Reference = reference;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--perft-depth") o.PerftDepth = std::atoi(value.c_str());
        else if (key == "--depth") o.Depth = std::atoi(value.c_str());
        else if (key == "--middle-depth") o.MiddleDepth = std::atoi(value.c_str());
        else if (key == "--movetime") o.MoveTime = std::atoi(value.c_str());
        else if (key == "--rounds") o.Rounds = std::max(1, std::atoi(value.c_str()));
        else if (key == "--rival") o.Rival = value == "none" ? "" : value;
        else if (key == "--reference") o.Reference = value == "none" ? "" : value;
        else {
            std::fprintf(stderr, "usage: engine_bench [--perft-depth N] [--depth N] [--middle-depth N] [--movetime MS]\n"
                                 "                    [--rounds N] [--rival PATH|none] [--reference PATH|none]\n");
            return 2;
        }
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "engine_bench: %s needs a value\n", argv[argc - 1]);
        return 2;
    }
    if (!o.Reference.empty() && access(o.Reference.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "engine_bench: reference %s is not an executable file\n", o.Reference.c_str());
        return 2;
    }

    std::unique_ptr<UciBenchEngine> rival;
    if (!o.Rival.empty() && o.MoveTime > 0) {
        rival = std::make_unique<UciBenchEngine>(o.Rival);
        if (!rival->Ready()) rival.reset();
        // One thread, like Brettwerk.
        if (rival) rival->Send("setoption name Threads value 1");
    }
    if (!o.Rival.empty()) std::printf("rival: %s\n", o.Rival.c_str());
    else std::printf("rival: missing (install the Debian package stockfish, or pass --rival PATH)\n");
    if (!o.Reference.empty()) std::printf("reference: %s\n", o.Reference.c_str());
    else std::printf("reference: none (pass --reference PATH or set BRETTWERK_REFERENCE_CLI to an older brettwerk-cli)\n");

    if (pinned) std::printf("processor: all runs on processor %d\n", cpu);
    auto chess = std::make_unique<TChessEngine>();
    Perft(o, *chess);
    FixedDepth(o, *chess);
    MiddleGameSearches(o);
    if (o.MoveTime > 0) FixedTime(o, *chess, rival.get());
    return 0;
}
