// The UCI front end in process: answers, searches on their own thread, stop and bad input.

#include "UciSession.h"

#include "EngineNotation.h"
#include "Fen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Collects the session's lines and lets the test wait for one.
class Transcript {
public:
    // The returned sink keeps a raw pointer to this transcript, so the transcript must outlive
    // every call the session makes; each test declares its session after the transcript, so the
    // session is destroyed first.
    TUciSession::LineSink Sink() {
        return [this](const std::string& line) {
            // The search thread calls the sink while the test thread reads, so every access to
            // FLines takes this mutex.
            std::lock_guard lock(FMutex);
            FLines.push_back(line);
            // Each new line wakes every waiter, and WaitFor then rescans for its prefix.
            FSignal.notify_all();
        };
    }

    // The first line from index start on that begins with prefix; "" after the timeout.
    std::string WaitFor(const std::string& prefix, std::size_t start = 0, std::chrono::seconds timeout = 20s) {
        // wait_for with a predicate checks the lines once before waiting and again on each
        // wake-up, so a line that came before the call is still found; with a zero timeout it only
        // looks at what is already there.
        std::unique_lock lock(FMutex);
        // Stays empty when the timeout passes first, which is how callers tell a missing line from
        // a found one.
        std::string found;
        FSignal.wait_for(lock, timeout, [&] {
            // Lines before start are skipped, so a test can take Size() as a mark before a second
            // search and not match the first search's best move.
            for (std::size_t i = start; i < FLines.size(); ++i)
                if (FLines[i].rfind(prefix, 0) == 0) {
                    found = FLines[i];
                    return true;
                }
            return false;
        });
        return found;
    }

    // Returns a copy, so the caller can loop over it without holding the lock while the search
    // thread may still append.
    std::vector<std::string> Lines() {
        std::lock_guard lock(FMutex);
        return FLines;
    }

    // Used as a mark just before a new command, to pass as start to WaitFor.
    std::size_t Size() {
        std::lock_guard lock(FMutex);
        return FLines.size();
    }

private:
    // Guards FLines; FSignal is notified after each append.
    std::mutex FMutex;
    std::condition_variable FSignal;
    std::vector<std::string> FLines;
};

} // namespace

// uci and isready are answered before HandleLine returns, since the lines are read at once without
// WaitFor; "quit" is the command that makes HandleLine return false.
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

// The knight on c3 takes the undefended queen on d5 at every depth, so each iteration's principal
// variation starts with c3d5.
TEST(UciSession, ReportsEveryIterationThenTheBestMove) {
    Transcript t;
    TUciSession session(t.Sink());
    session.HandleLine("position fen 4k3/8/8/3q4/8/2N5/8/4K3 w - - 0 1");
    session.HandleLine("go depth 3");
    EXPECT_EQ(t.WaitFor("bestmove"), "bestmove c3d5");
    const auto lines = t.Lines();
    // Exactly four lines: one info line for each of depths 1 to 3 in order, then the best move,
    // with nothing else printed.
    ASSERT_EQ(lines.size(), 4u);
    for (int d = 1; d <= 3; ++d) {
        const std::string& info = lines[std::size_t(d - 1)];
        EXPECT_EQ(info.rfind("info depth " + std::to_string(d) + " score cp ", 0), 0u) << info;
        EXPECT_NE(info.find(" nodes "), std::string::npos) << info;
        EXPECT_NE(info.find(" nps "), std::string::npos) << info;
        EXPECT_NE(info.find(" time "), std::string::npos) << info;
        EXPECT_NE(info.find(" pv c3d5"), std::string::npos) << info;
    }
}

TEST(UciSession, AppliesTheMovesAfterThePositionIncludingTheChosenPromotion) {
    Transcript t;
    TUciSession session(t.Sink());
    const char* const moves[] = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "f3g5", "d7d5", "e4d5", "f6d5", "g5f7"};
    std::string command = "position startpos moves";
    // The reference engine replays the same moves, so the session's reply can be checked for
    // legality in the position the moves lead to.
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
    // substr(9) drops "bestmove "; the size check keeps an empty or bare answer from reaching
    // FindLegalMove.
    EXPECT_TRUE(best.size() > 9 && FindLegalMove(reference, best.substr(9), reply)) << best;

    // Promoted to a knight the pawn leaves the white king two squares; as a queen it would mate.
    const std::size_t mark = t.Size();
    // The fifth character of a2a1n must choose the piece; only c1b1 and c1d1 are accepted, the two
    // squares the comment above leaves the king.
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
    // A one-second wait must time out with "", showing that go infinite does not stop on its own.
    EXPECT_EQ(t.WaitFor("bestmove", 0, 1s), "") << "no best move before stop";
    session.HandleLine("stop");
    const std::string best = t.WaitFor("bestmove", 0, 5s);
    ASSERT_FALSE(best.empty());
    // After stop a real move is expected, not the null move.
    EXPECT_NE(best, "bestmove 0000");
}

// The time a go may take: movetime, or a share of the mover's own clock (what is left
// divided by the moves to go and one more; half of that begins no new iteration). The
// limit holds inside an iteration too: the middle-game position's iterations grow far
// beyond these times. A search that took twice its share fails.
TEST(UciSession, MoveTimeAndClockLimitsEndTheSearchInTime) {
    // Ends with a space so each case appends its side to move and the rest of the FEN.
    const char* const middleGame = "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R ";
    const struct {
        const char* side;
        const char* go;
        // The upper bound allows 400 ms beyond the share; the lower bound lies just under the
        // point where no new iteration begins, e.g. 950 ms for a 1000 ms half share.
        long long least, most; // milliseconds from go to the best move
    } cases[] = {
        {"w KQkq - 0 1", "go movetime 300", 280, 300 + 400},
        // 20000 / (9 + 1) = 2000 ms at most, no new iteration after 1000 ms.
        {"w KQkq - 0 1", "go wtime 20000 btime 100 movestogo 9", 950, 2000 + 400},
        {"b KQkq - 0 1", "go wtime 100 btime 20000 movestogo 9", 950, 2000 + 400},
        // Without moves to go, a thirtieth: 900 ms, and an increment adds three quarters.
        {"w KQkq - 0 1", "go wtime 27000 btime 27000", 400, 900 + 400},
        {"w KQkq - 0 1", "go wtime 27000 btime 27000 winc 400 binc 0", 550, 1200 + 400},
    };
    // Each case uses a fresh session, ended with quit before the next case starts.
    for (const auto& c : cases) {
        Transcript t;
        TUciSession session(t.Sink());
        session.HandleLine(std::string(middleGame) + c.side);
        // The clock starts before go is handled, so the measured time runs from the command to the
        // moment the best move is seen.
        const auto start = std::chrono::steady_clock::now();
        session.HandleLine(c.go);
        const std::string best = t.WaitFor("bestmove", 0, 20s);
        const long long took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        ASSERT_FALSE(best.empty()) << c.go;
        EXPECT_NE(best, "bestmove 0000") << c.go;
        EXPECT_GE(took, c.least) << c.go;
        EXPECT_LE(took, c.most) << c.go;
        session.HandleLine("quit");
    }
    // A clock that has already run out still gets a move at once.
    Transcript t;
    TUciSession session(t.Sink());
    session.HandleLine("position startpos moves d2d4");
    const auto start = std::chrono::steady_clock::now();
    // Negative clocks must still lead to a best move within 400 ms.
    session.HandleLine("go wtime -100 btime -100");
    EXPECT_NE(t.WaitFor("bestmove", 0, 20s), "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 400ms);
}

// go mate n searches 2n - 1 plies at most and reports the mate it proves.
TEST(UciSession, GoMateFindsTheMateWithinItsMoves) {
    const struct {
        const char* position;
        const char* go;
        const char* score;
        // The deepest depth allowed, 2n - 1 plies for go mate n: 1, 3, 9 and 1.
        int deepest;
    } cases[] = {
        {"position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "go mate 1", " score mate 1 ", 1},
        // Kc7 Ka7, Ra1 mate.
        {"position fen k7/8/2K5/8/8/8/8/1R6 w - - 0 1", "go mate 2", " score mate 2 ", 3},
        {"position fen k7/8/2K5/8/8/8/8/1R6 w - - 0 1", "go mate 5", " score mate 2 ", 9},
        // No mate in one there: one ply is searched, and a move still comes.
        {"position fen k7/8/2K5/8/8/8/8/1R6 w - - 0 1", "go mate 1", " score cp ", 1},
    };
    for (const auto& c : cases) {
        Transcript t;
        TUciSession session(t.Sink());
        session.HandleLine(c.position);
        session.HandleLine(c.go);
        // 60 seconds covers the deepest case, nine plies for go mate 5.
        const std::string best = t.WaitFor("bestmove", 0, 60s);
        ASSERT_FALSE(best.empty()) << c.position << " " << c.go;
        EXPECT_NE(best, "bestmove 0000");
        std::string last;
        int deepest = 0;
        // The last info depth line is the final iteration, whose score is checked; deepest is the
        // largest depth seen in any line.
        for (const auto& line : t.Lines())
            if (line.rfind("info depth ", 0) == 0) {
                last = line;
                // Offset 11 is the length of "info depth ", so atoi reads the depth number.
                deepest = std::max(deepest, std::atoi(line.c_str() + 11));
            }
        EXPECT_NE(last.find(c.score), std::string::npos) << c.go << ": " << last;
        EXPECT_LE(deepest, c.deepest) << c.go;
        EXPECT_GE(deepest, 1) << c.go;
        session.HandleLine("quit");
    }
}

TEST(UciSession, NoMoveAtAllIsReportedAsNullMove) {
    Transcript t;
    TUciSession session(t.Sink());
    // Black king h8 is in check from the queen on g7, which the king on g6 guards, so black has no
    // legal move.
    session.HandleLine("position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
    session.HandleLine("go depth 3");
    EXPECT_EQ(t.WaitFor("bestmove"), "bestmove 0000");
}

TEST(UciSession, IgnoresCommandsItDoesNotKnow) {
    Transcript t;
    TUciSession session(t.Sink());
    // Each of these, including a stop with no search running, is accepted silently and keeps the
    // session open.
    for (const char* line : {"", "   ", "hello", "setoption name Hash value 16", "register later", "debug on",
                             "ponderhit", "stop", "\t\r"})
        EXPECT_TRUE(session.HandleLine(line)) << line;
    EXPECT_TRUE(session.HandleLine("isready"));
    // Only the readyok answer appears, so none of the lines above printed anything.
    EXPECT_EQ(t.Lines(), std::vector<std::string>{"readyok"});
}

TEST(UciSession, ABadPositionIsNamedAndTheNextGoHasNoMove) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"position", "info string position: startpos oder fen fehlt"},
        {"position fen", "info string position: Ungültige FEN: erwartet werden 4 bis 6 Felder, gefunden 0"},
        {"position fen 8/8/8 w - - 0 1", "info string position: Ungültige FEN: "},
        {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
         "info string position: Ungültige FEN: am Zug muss 'w' oder 'b' sein, nicht 'x'"},
        {"position fen 8/8/8/8/8/8/8/3kK3 w - - 0 1",
         "info string position: Ungültige FEN: der schwarze König steht im Schach, aber Weiß ist am Zug"},
        {"position startpos moves e2e5",
         "info string position: der Zug 'e2e5' ist in dieser Stellung nicht legal"},
        {"position startpos moves e2e4 zz e7e5",
         "info string position: der Zug 'zz' ist in dieser Stellung nicht legal"},
        {"position startpos junk", "info string position: unerwartetes Wort 'junk'"},
        {"position somewhere", "info string position: startpos oder fen erwartet, nicht 'somewhere'"},
        {"position startpos moves e2e4\x01",
         "info string position: der Zug 'e2e4\\x01' ist in dieser Stellung nicht legal"},
    };
    // A fresh session per case, first given a valid position, so a bad position must leave no
    // position behind for go rather than fall back to the earlier one.
    for (const auto& c : cases) {
        Transcript t;
        TUciSession session(t.Sink());
        session.HandleLine("position startpos moves e2e4");
        session.HandleLine(c.line);
        session.HandleLine("go depth 1");
        EXPECT_EQ(t.WaitFor("bestmove"), "bestmove 0000") << c.line;
        const auto lines = t.Lines();
        ASSERT_FALSE(lines.empty()) << c.line;
        // Messages are compared as prefixes of the first line, which lets the third case match
        // without its full text; the last case shows a control byte printed escaped.
        EXPECT_EQ(lines[0].rfind(c.message, 0), 0u) << c.line << "\n" << lines[0];
        // A good position makes the engine play again.
        const std::size_t mark = t.Size();
        session.HandleLine("position startpos");
        session.HandleLine("go depth 1");
        const std::string best = t.WaitFor("bestmove", mark);
        EXPECT_NE(best, "bestmove 0000") << c.line;
        EXPECT_FALSE(best.empty()) << c.line;
    }
}

// Each go must end without stop and print exactly the listed info strings, in order; an empty list
// means no info string at all.
TEST(UciSession, EveryGoEndsByItselfAndBadWordsAreNamed) {
    const char* const mateInOne = "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1";
    const struct {
        const char* position;
        const char* go;
        std::vector<std::string> infoStrings;
    } cases[] = {
        {"position startpos", "go depth 0", {"info string go: depth 0 ist zu klein; gerechnet wird mit 1"}},
        {"position startpos",
         "go depth -3 movetime x",
         {"info string go: depth -3 ist zu klein; gerechnet wird mit 1",
          "info string go: 'x' ist keine Zahl; movetime übergangen"}},
        {"position startpos",
         "go depth 2 sometimes",
         {"info string go: unbekanntes Wort 'sometimes' übergangen"}},
        {"position startpos", "go nodes depth 2", {"info string go: nodes ohne Wert übergangen"}},
        {"position startpos", "go nodes 3000", {}},
        {"position startpos",
         "go depth 2 wtime 9223372036854775807 winc 99999999999999999999999 movestogo 0",
         {"info string go: movestogo 0 ist zu klein; gerechnet wird mit 1"}},
        {"position startpos",
         "go movetime 50 wtime -20",
         {"info string go: wtime -20 ist zu klein; gerechnet wird mit 0"}},
        {"position startpos", "go btime 1000 binc 10 depth 2", {}},
        {mateInOne, "go", {"info string go: keine Grenze angegeben; gesucht wird 5000 ms"}},
        {mateInOne, "go mate 1", {}},
        {mateInOne, "go depth 40", {}},
    };
    for (const auto& c : cases) {
        Transcript t;
        TUciSession session(t.Sink());
        session.HandleLine(c.position);
        session.HandleLine(c.go);
        const std::string best = t.WaitFor("bestmove", 0, 60s);
        EXPECT_FALSE(best.empty()) << c.go << ": the search did not end by itself";
        EXPECT_NE(best, "bestmove 0000") << c.go;
        std::vector<std::string> infoStrings;
        // Collects every info string line in the order printed, so the whole list is compared with
        // the case's list.
        for (const auto& line : t.Lines())
            if (line.rfind("info string", 0) == 0) infoStrings.push_back(line);
        EXPECT_EQ(infoStrings, c.infoStrings) << c.go;
        session.HandleLine("quit");
    }
}

// A mate found in the first iteration ends the search long before depth 40.
TEST(UciSession, AProvenMateEndsTheDeepening) {
    Transcript t;
    TUciSession session(t.Sink());
    session.HandleLine("position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    session.HandleLine("go depth 40");
    EXPECT_EQ(t.WaitFor("bestmove", 0, 60s), "bestmove d1d8");
    const auto lines = t.Lines();
    // Two lines: one info line for depth 1 and the best move, so no second iteration ran.
    ASSERT_EQ(lines.size(), 2u) << "a mate in one is proven by the first iteration";
    EXPECT_EQ(lines[0].rfind("info depth 1 score mate 1 ", 0), 0u) << lines[0];
}

TEST(UciSession, NodesLimitTheSearch) {
    Transcript t;
    TUciSession session(t.Sink());
    session.HandleLine("position startpos");
    session.HandleLine("go nodes 3000");
    ASSERT_FALSE(t.WaitFor("bestmove", 0, 60s).empty());
    for (const auto& line : t.Lines()) {
        const auto at = line.find(" nodes ");
        // Only info depth lines with a nodes field count; at + 7 skips " nodes " so stoull reads
        // the count and stops at the next space.
        if (line.rfind("info depth", 0) != 0 || at == std::string::npos) continue;
        // Every iteration's node count stays within the 3000 limit.
        EXPECT_LE(std::stoull(line.substr(at + 7)), 3000u) << line;
    }
}

TEST(UciSession, SearchMovesRestrictTheRoot) {
    const char* const mateInOne = "position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1";
    const struct {
        const char* position;
        const char* go;
        std::vector<std::string> allowed;
    } cases[] = {
        {"position startpos", "go depth 3 searchmoves g1h3", {"bestmove g1h3"}},
        {"position startpos", "go depth 3 searchmoves a2a3 h2h3", {"bestmove a2a3", "bestmove h2h3"}},
        {mateInOne, "go depth 3 searchmoves g1h1 d1d2", {"bestmove g1h1", "bestmove d1d2"}},
        {mateInOne, "go searchmoves d1d7 g1f1 depth 2", {"bestmove d1d7", "bestmove g1f1"}},
    };
    for (const auto& c : cases) {
        Transcript t;
        TUciSession session(t.Sink());
        session.HandleLine(c.position);
        session.HandleLine(c.go);
        const std::string best = t.WaitFor("bestmove");
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), best), c.allowed.end())
            << c.go << ": " << best;
    }
    // Moves that are no legal moves here are named and left out; with none left, every move counts.
    Transcript t;
    TUciSession session(t.Sink());
    session.HandleLine(mateInOne);
    // d1d9 names no square and there is no pawn on e2, so no listed move is legal and the full
    // move list is searched, finding the mate d1d8.
    session.HandleLine("go depth 2 searchmoves d1d9 e2e4");
    EXPECT_EQ(t.WaitFor("bestmove"), "bestmove d1d8");
    // The first info string names the bad move; the second check waits for the notice that no
    // legal move remained.
    EXPECT_EQ(t.WaitFor("info string"), "info string go: 'd1d9' ist hier kein legaler Zug; übergangen");
    EXPECT_FALSE(t.WaitFor("info string go: searchmoves ohne legalen Zug").empty());
}

TEST(UciSession, QuitEndsAnySearchAtOnce) {
    // Sixteen queens: even the first iteration runs for minutes, deep in the quiescence search.
    for (const char* go : {"go infinite", "go depth 1", "go movetime 100000000"}) {
        Transcript t;
        TUciSession session(t.Sink());
        // Sixteen queens a side make even the first iteration far too long to finish during the
        // test.
        session.HandleLine("position fen qqqqqqqq/qqqqqqqq/8/8/8/8/QQQQQQQQ/QQQQQQQK w - - 0 1");
        session.HandleLine(go);
        // The pause lets the search start running before quit arrives.
        std::this_thread::sleep_for(100ms);
        // quit returns false only after the search has stopped and sent its best move, which the
        // zero-timeout wait below checks without waiting.
        EXPECT_FALSE(session.HandleLine("quit"));
        // The search has ended and answered before quit returned.
        EXPECT_FALSE(t.WaitFor("bestmove", 0, 0s).empty()) << go;
    }
}
