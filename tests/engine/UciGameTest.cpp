// Whole games between two brettwerk-cli UCI engines over pipes, refereed by the board's own
// rules: every move the engines send must be legal on the board, to the end of the game.

#include "ChessGame.h"

#include <gtest/gtest.h>

#include "UciEngineProcess.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// One brettwerk-cli engine in UCI mode, with the lines it prints checked on the way.
class UciProcess {
public:
    UciProcess() : FProcess(BRETTWERK_CLI, {"uci"}) {}

    // A game that ended early does not wait for the engine.
    ~UciProcess() { FProcess.Stop(0); }

    bool Running() const { return FProcess.Running(); }

    void Send(const std::string& line) { ASSERT_TRUE(FProcess.Send(line)) << "could not send '" << line << "'"; }

    // The next line that starts with prefix, skipping others; "" when none comes in time.
    // Skipped best moves and iterations reported out of order are counted as faults.
    std::string ReadUntil(const std::string& prefix, int timeoutMs = 60000) {
        while (const std::optional<std::string> read = FProcess.ReadLine(timeoutMs)) {
            const std::string& line = *read;
            if (line.rfind("info depth ", 0) == 0) {
                ++FInfoLines;
                const int depth = std::atoi(line.c_str() + 11);
                if (depth <= FLastDepth) ++FFaults;
                FLastDepth = depth;
            }
            if (line.rfind("bestmove", 0) == 0) {
                if (FLastDepth == 0) ++FSilentBestMoves;
                ++FBestMoves;
                FLastDepth = 0;
            }
            if (line.rfind(prefix, 0) == 0) return line;
            if (line.rfind("bestmove", 0) == 0) ++FFaults;
        }
        return "";
    }

    // Sends "quit" and returns the exit status.
    int Quit() {
        Send("quit");
        return FProcess.Stop(-1);
    }

    int InfoLines() const { return FInfoLines; }
    // Best moves, and those with no "info depth" line since the one before.
    int BestMoves() const { return FBestMoves; }
    int SilentBestMoves() const { return FSilentBestMoves; }
    int Faults() const { return FFaults; }

private:
    UciEngineProcess FProcess;
    int FInfoLines = 0;
    int FLastDepth = 0;
    int FFaults = 0;
    int FBestMoves = 0;
    int FSilentBestMoves = 0;
};

struct GameSetup {
    const char* Name;
    const char* Fen;           // "" for the initial position
    const char* GoWhite;
    const char* GoBlack;
    int MaxPlies;
};

struct GameResult {
    int Plies = 0;
    bool Mate = false;
    bool Draw = false;
    bool Promoted = false;
};

GameResult PlayGame(const GameSetup& setup) {
    GameResult result;
    TChessGame board;
    const std::string start = *setup.Fen ? setup.Fen : "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    EXPECT_TRUE(board.SetFen(start)) << setup.Name;
    char promotion = 'q';
    board.OnPromotion = [&](TChessGame*, Square, Square, char& piece) {
        piece = promotion;
        result.Promoted = true;
    };
    board.OnMate = [&](TChessGame*, Square, Square) { result.Mate = true; };
    board.OnDraw = [&](TChessGame*) { result.Draw = true; };

    UciProcess engines[2];
    for (auto& e : engines) {
        EXPECT_TRUE(e.Running());
        e.Send("uci");
        EXPECT_EQ(e.ReadUntil("uciok"), "uciok") << setup.Name;
        e.Send("ucinewgame");
        e.Send("isready");
        EXPECT_EQ(e.ReadUntil("readyok"), "readyok") << setup.Name;
    }

    std::string moves;
    while (result.Plies < setup.MaxPlies && !result.Mate && !result.Draw) {
        const bool white = board.WhiteToMove();
        UciProcess& engine = engines[white ? 0 : 1];
        engine.Send("position fen " + start + (moves.empty() ? "" : " moves" + moves));
        engine.Send(white ? setup.GoWhite : setup.GoBlack);
        const std::string best = engine.ReadUntil("bestmove ");
        if (best.empty()) {
            ADD_FAILURE() << setup.Name << ": no best move after" << moves;
            break;
        }
        const std::string move = best.substr(9, best.find(' ', 9) == std::string::npos ? std::string::npos : best.find(' ', 9) - 9);
        if (move.size() < 4 || move.size() > 5) {
            ADD_FAILURE() << setup.Name << ": '" << best << "' while the board has moves, after" << moves;
            break;
        }
        const Square from = SquareFromName(move.substr(0, 2));
        const Square to = SquareFromName(move.substr(2, 2));
        if (!board.IsLegalMove(from, to)) {
            ADD_FAILURE() << setup.Name << ": illegal " << move << " after" << moves;
            break;
        }
        promotion = move.size() == 5 ? move[4] : 'q';
        if (!board.PerformMove(from, to)) {
            ADD_FAILURE() << setup.Name << ": the board refused " << move;
            break;
        }
        moves += " " + move;
        ++result.Plies;
        // Nothing may follow the best move: a second one would answer the next "go".
        engine.Send("isready");
        EXPECT_EQ(engine.ReadUntil("readyok"), "readyok") << setup.Name;
    }
    for (int side = 0; side < 2; ++side) {
        UciProcess& e = engines[side];
        EXPECT_GT(e.BestMoves(), 0) << setup.Name;
        // A search to a depth reports each iteration before its move; one on the clock may
        // be cut before its first.
        const std::string go = side == 0 ? setup.GoWhite : setup.GoBlack;
        if (go.rfind("go depth", 0) == 0) {
            EXPECT_EQ(e.SilentBestMoves(), 0) << setup.Name << ": best moves without progress lines";
        }
        EXPECT_GE(e.InfoLines(), e.BestMoves() - e.SilentBestMoves()) << setup.Name;
        EXPECT_EQ(e.Faults(), 0) << setup.Name << ": repeated or out-of-order lines";
        const int status = e.Quit();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << setup.Name << " status " << status;
    }
    return result;
}

} // namespace

TEST(UciGame, GamesBetweenTwoEnginesStayLegalToTheEnd) {
    const GameSetup games[] = {
        {"from the initial position", "", "go depth 3", "go depth 2", 200},
        {"on the clock", "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
         "go wtime 4000 btime 4000 winc 10 binc 10", "go movetime 15", 200},
        {"castling on both wings", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
         "go depth 2", "go depth 3", 200},
        {"pawns racing to promote", "8/1P4k1/8/8/8/8/5p2/1K6 w - - 0 1", "go depth 3", "go depth 3", 200},
    };
    int finished = 0;
    for (const auto& g : games) {
        const GameResult r = PlayGame(g);
        if (HasFailure()) return;
        EXPECT_GT(r.Plies, 0) << g.Name;
        std::printf("%s: %d plies, %s\n", g.Name, r.Plies, r.Mate ? "mate" : r.Draw ? "draw" : "unfinished");
        if (r.Mate || r.Draw) ++finished;
        if (std::string(g.Name) == "pawns racing to promote") {
            EXPECT_TRUE(r.Promoted);
        }
    }
    EXPECT_GT(finished, 0) << "at least one game reaches mate or a draw";
}
