// The UCI front end in process: answers, searches on their own thread, stop and bad input.

#include "UciSession.h"

#include "EngineNotation.h"
#include "Fen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Collects the session's lines and lets the test wait for one.
class Transcript {
public:
    TUciSession::LineSink Sink() {
        return [this](const std::string& line) {
            std::lock_guard lock(FMutex);
            FLines.push_back(line);
            FSignal.notify_all();
        };
    }

    // The first line from index start on that begins with prefix; "" after the timeout.
    std::string WaitFor(const std::string& prefix, std::size_t start = 0, std::chrono::seconds timeout = 20s) {
        std::unique_lock lock(FMutex);
        std::string found;
        FSignal.wait_for(lock, timeout, [&] {
            for (std::size_t i = start; i < FLines.size(); ++i)
                if (FLines[i].rfind(prefix, 0) == 0) {
                    found = FLines[i];
                    return true;
                }
            return false;
        });
        return found;
    }

    std::vector<std::string> Lines() {
        std::lock_guard lock(FMutex);
        return FLines;
    }

    std::size_t Size() {
        std::lock_guard lock(FMutex);
        return FLines.size();
    }

private:
    std::mutex FMutex;
    std::condition_variable FSignal;
    std::vector<std::string> FLines;
};

} // namespace

TEST(UciSession, IntroducesItselfAndAnswersReadiness) {
    Transcript t;
    TUciSession session(t.Sink());
    EXPECT_TRUE(session.HandleLine("uci"));
    EXPECT_TRUE(session.HandleLine("isready"));
    const auto lines = t.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "id name Brettwerk");
    EXPECT_EQ(lines[1].rfind("id author ", 0), 0u);
    EXPECT_EQ(lines[2], "uciok");
    EXPECT_EQ(lines[3], "readyok");
    EXPECT_FALSE(session.HandleLine("quit"));
}

TEST(UciSession, ReportsEveryIterationThenTheBestMove) {
    Transcript t;
    TUciSession session(t.Sink());
    session.HandleLine("position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    session.HandleLine("go depth 3");
    EXPECT_EQ(t.WaitFor("bestmove"), "bestmove d1d8");
    const auto lines = t.Lines();
    ASSERT_EQ(lines.size(), 4u);
    for (int d = 1; d <= 3; ++d) {
        const std::string& info = lines[std::size_t(d - 1)];
        EXPECT_EQ(info.rfind("info depth " + std::to_string(d) + " score mate 1 nodes ", 0), 0u) << info;
        EXPECT_NE(info.find(" nps "), std::string::npos) << info;
        EXPECT_NE(info.find(" time "), std::string::npos) << info;
        EXPECT_NE(info.find(" pv d1d8"), std::string::npos) << info;
    }
}

TEST(UciSession, AppliesTheMovesAfterThePositionIncludingTheChosenPromotion) {
    Transcript t;
    TUciSession session(t.Sink());
    const char* const moves[] = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "f3g5", "d7d5", "e4d5", "f6d5", "g5f7"};
    std::string command = "position startpos moves";
    TChessEngine reference;
    ASSERT_TRUE(LoadFen(reference, StartFen));
    for (const char* m : moves) {
        command += std::string(" ") + m;
        TEngineMove move;
        ASSERT_TRUE(FindLegalMove(reference, m, move));
        ASSERT_TRUE(reference.PlayRootMove(move));
    }
    session.HandleLine(command);
    session.HandleLine("go depth 2");
    const std::string best = t.WaitFor("bestmove");
    TEngineMove reply;
    EXPECT_TRUE(best.size() > 9 && FindLegalMove(reference, best.substr(9), reply)) << best;

    // Promoted to a knight the pawn leaves the white king two squares; as a queen it would mate.
    const std::size_t mark = t.Size();
    session.HandleLine("position fen 8/8/8/8/8/2k5/p7/2K5 b - - 0 1 moves a2a1n");
    session.HandleLine("go depth 2");
    const std::string after = t.WaitFor("bestmove", mark);
    EXPECT_TRUE(after == "bestmove c1b1" || after == "bestmove c1d1") << after;
}

TEST(UciSession, InfiniteSearchWaitsForStop) {
    Transcript t;
    TUciSession session(t.Sink());
    session.HandleLine("position startpos");
    session.HandleLine("go infinite");
    EXPECT_EQ(t.WaitFor("bestmove", 0, 1s), "") << "no best move before stop";
    session.HandleLine("stop");
    const std::string best = t.WaitFor("bestmove", 0, 5s);
    ASSERT_FALSE(best.empty());
    EXPECT_NE(best, "bestmove 0000");
}

TEST(UciSession, MoveTimeAndClockLimitsEndTheSearchByThemselves) {
    Transcript t;
    TUciSession session(t.Sink());
    session.HandleLine("position startpos moves d2d4");
    session.HandleLine("go movetime 200");
    EXPECT_FALSE(t.WaitFor("bestmove", 0, 20s).empty());
    const std::size_t mark = t.Size();
    session.HandleLine("go wtime 3000 btime 3000 winc 0 binc 0 movestogo 10");
    EXPECT_FALSE(t.WaitFor("bestmove", mark, 20s).empty());
    // A clock that has already run out still gets a move at once.
    const std::size_t late = t.Size();
    session.HandleLine("go wtime -100 btime -100");
    EXPECT_FALSE(t.WaitFor("bestmove", late, 20s).empty());
}

TEST(UciSession, NoMoveAtAllIsReportedAsNullMove) {
    Transcript t;
    TUciSession session(t.Sink());
    session.HandleLine("position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
    session.HandleLine("go depth 3");
    EXPECT_EQ(t.WaitFor("bestmove"), "bestmove 0000");
}

TEST(UciSession, IgnoresLinesItDoesNotUnderstand) {
    Transcript t;
    TUciSession session(t.Sink());
    const char* junk[] = {
        "", "   ", "hello", "position", "position fen", "position fen 8/8/8 w - - 0 1", "position startpos moves e2e5",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "go depth", "go depth -3 movetime x",
        "setoption name Hash value 16", "register later", "debug on", "ponderhit", "stop",
        "position startpos moves e2e4 zz e7e5", "\t\r",
    };
    for (const char* line : junk) EXPECT_TRUE(session.HandleLine(line)) << line;
    session.HandleLine("stop");
    EXPECT_TRUE(session.HandleLine("isready"));
    EXPECT_FALSE(t.WaitFor("readyok").empty());
    // The last good position stands: 1.e4 was applied, the moves after "zz" were not.
    const std::size_t mark = t.Size();
    session.HandleLine("go depth 1");
    const std::string best = t.WaitFor("bestmove", mark);
    ASSERT_GT(best.size(), 11u);
    const char rank = best[10];
    EXPECT_TRUE(rank == '7' || rank == '8') << best << ": Black is to move";
}
