// The search runs on fixed tables inside the engine object: not one allocation from the start
// of a search to its end, nor while perft walks the tree. Every allocation of this test
// program is counted, so it runs apart from the other engine tests.

#include "EngineFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> Allocations{0};
int* volatile Probe = nullptr;  // keeps the probe's allocation from being optimised away
} // namespace

void* operator new(std::size_t size) {
    Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

TEST(SearchAllocation, CountingSeesAnAllocation) {
    const long before = Allocations.load();
    Probe = new int(7);
    EXPECT_EQ(Allocations.load(), before + 1);
    delete Probe;
}

TEST(SearchAllocation, SearchesAndPerftAllocateNothing) {
    const char* fens[] = {
        "r1bq1rk1/pp2bppp/2n2n2/3p4/3P4/2NB1N2/PP3PPP/R1BQ1RK1 w - - 0 10",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "7k/8/8/3pP3/8/8/8/K7 w - d6 0 1",
    };
    for (const char* fen : fens) {
        auto chess = EngineAt(fen);
        const long before = Allocations.load();
        chess->Think(4);
        chess->Perft(3);
        EXPECT_EQ(Allocations.load(), before) << fen;
    }
    auto queens = EngineWithRows({"qqq k qq", "", "", "", "", "", "", "QQ  K QQ"}, true, CastleSet::All());
    const long before = Allocations.load();
    queens->Think(3);
    queens->Perft(2);
    EXPECT_EQ(Allocations.load(), before) << "queens everywhere";
}
