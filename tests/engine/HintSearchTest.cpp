// The hint's search on its own thread: the move it hands back on the main thread, and
// withdrawals, replacements and the end of the thread in the middle of a search. The
// test's thread serves as the main thread.

#include "ChessGame.h"
#include "HintSearch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {
// Depth 30 from here runs for ever: only the stop flag ends it.
const char* const EndlessFen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
const char* const WhiteMatesFen = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";
constexpr int Endless = 30;

TEngineJob JobAt(const std::string& fen, int depth) {
    TChessGame game;
    std::string error;
    EXPECT_TRUE(game.SetFen(fen, &error)) << fen << ": " << error;
    TEngineJob job;
    job.Squares = game.Position();
    job.WhiteToMove = game.WhiteToMove();
    job.Castling = game.CastlingAllowed();
    job.EnPassant = game.EnPassant();
    job.Depth = depth;
    return job;
}

std::string MoveText(Square from, Square to) {
    if (from == None && to == None) return "none";
    return SquareName(from) + "-" + SquareName(to);
}

struct Hints {
    TMainThreadQueue mainThread;
    THintSearch search{mainThread};
    std::vector<std::string> results;

    THintResultEvent Record() {
        return [this](Square from, Square to) { results.push_back(MoveText(from, to)); };
    }
    // Serves the hint thread until it has finished what it was given.
    void Settle() {
        mainThread.ServeUntil([this] { return !search.Busy(); });
    }
};
} // namespace

TEST(HintSearch, FindsTheMoveForTheSideToMove) {
    struct Case {
        const char* fen;
        int depth;
        const char* expected;
    };
    const Case cases[] = {
        {WhiteMatesFen, 2, "a1-a8"},                              // back-rank mate
        {"r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", 2, "a8-a1"},       // the same for Black
        {"4k3/8/8/3q4/8/8/3R4/3RK3 w - - 0 1", 3, "d2-d5"},      // a queen left to be taken
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 2, "none"},           // stalemate: no move at all
    };
    Hints h;
    for (const Case& c : cases) {
        h.results.clear();
        h.search.Start(JobAt(c.fen, c.depth), h.Record());
        EXPECT_TRUE(h.search.Searching());
        h.Settle();
        EXPECT_FALSE(h.search.Searching());
        EXPECT_EQ(h.results, std::vector<std::string>{c.expected}) << c.fen;
    }
}

TEST(HintSearch, AWithdrawnSearchIsInterruptedAndReportsNothing) {
    Hints h;
    h.search.Start(JobAt(EndlessFen, Endless), h.Record());
    std::this_thread::sleep_for(100ms);
    h.search.Stop();
    EXPECT_FALSE(h.search.Searching());
    EXPECT_TRUE(h.search.Busy()) << "the thread still has to unwind";
    h.Settle();
    EXPECT_TRUE(h.results.empty());

    // The thread takes the next hint as before.
    h.search.Start(JobAt(WhiteMatesFen, 2), h.Record());
    h.Settle();
    EXPECT_EQ(h.results, std::vector<std::string>{"a1-a8"});

    // A withdrawal after the result changes nothing.
    h.search.Stop();
    EXPECT_FALSE(h.search.Busy());
}

TEST(HintSearch, AResultFoundBeforeTheWithdrawalIsDroppedAllTheSame) {
    Hints h;
    h.search.Start(JobAt(WhiteMatesFen, 1), h.Record());
    // The search is over long before this, and its result waits for the main thread.
    std::this_thread::sleep_for(200ms);
    h.search.Stop();
    h.Settle();
    EXPECT_TRUE(h.results.empty());
}

TEST(HintSearch, ANewHintReplacesOneStillSearching) {
    Hints h;
    int oldResults = 0;
    h.search.Start(JobAt(EndlessFen, Endless), [&](Square, Square) { ++oldResults; });
    h.search.Start(JobAt("r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", 2), h.Record());
    EXPECT_TRUE(h.search.Searching());
    h.Settle();
    EXPECT_EQ(oldResults, 0);
    EXPECT_EQ(h.results, std::vector<std::string>{"a8-a1"});
}

TEST(HintSearch, TheResultHandlerMayAskForTheNextHint) {
    Hints h;
    h.search.Start(JobAt(WhiteMatesFen, 2), [&](Square from, Square to) {
        h.results.push_back(MoveText(from, to));
        h.search.Start(JobAt("r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", 2), h.Record());
    });
    h.Settle();
    EXPECT_EQ(h.results, (std::vector<std::string>{"a1-a8", "a8-a1"}));
}

TEST(HintSearch, TheThreadEndsInTheMiddleOfASearch) {
    std::vector<std::string> results;
    {
        TMainThreadQueue mainThread;
        THintSearch search(mainThread);
        search.Start(JobAt(EndlessFen, Endless), [&](Square from, Square to) {
            results.push_back(MoveText(from, to));
        });
        EXPECT_TRUE(search.Busy());
    }
    EXPECT_TRUE(results.empty());
}

TEST(HintSearch, TheThreadEndsWhileItsResultWaitsForTheMainThread) {
    std::vector<std::string> results;
    TMainThreadQueue mainThread;
    {
        THintSearch search(mainThread);
        search.Start(JobAt(WhiteMatesFen, 1), [&](Square from, Square to) {
            results.push_back(MoveText(from, to));
        });
        // Never served: the result's call is refused when the search object goes.
    }
    EXPECT_TRUE(results.empty());
}
