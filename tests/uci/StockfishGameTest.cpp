// Whole games on the board against Debian's stockfish at its lowest rating: every move it
// sends goes through the board's rules, none may be refused, and no failure may occur.

#include "ChessBrd.h"
#include "ChildProcesses.h"
#include "UciProcess.h"

#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <random>

using namespace std::chrono_literals;

namespace {

// The test looks for the engine only at this fixed path and is skipped when no executable is
// there.
const QString Stockfish = QStringLiteral("/usr/games/stockfish");

TEST(StockfishGame, AWholeGameAtTheLowestRatingHasNoIllegalMove) {
    if (!QFileInfo(Stockfish).isExecutable()) GTEST_SKIP() << "stockfish is not installed (scripts/bootstrap installs it)";
    // With no minimum step time the board does not pace its moves; the old value of 1000 µs is set
    // again at the end.
    TChessBrd::SetMinimumStepTime(0us);
    TChessBrd board;
    board.SetComputerPlaysBlack(true);
    int engineMoves = 0;
    int refused = 0;
    std::vector<std::string> failures;
    board.OnLegalMove = [&](TChessGame*, Square, Square) {
        // The move is counted when White is to move as the callback runs, that is after a Black
        // move, which is the engine's.
        if (board.WhiteToMove()) ++engineMoves;
    };
    // A refused drop is counted here; the engine's moves go through the same rules as a user's.
    board.OnIllegalMove = [&](TChessGame*, Square) { ++refused; };
    board.OnOutsideFailure = [&](const std::string& message) { failures.push_back(message); };
    {
        // The engine lives in this block, so its process is ended before the check that no child
        // process is left.
        TUciProcess engine(Stockfish);
        engine.Client().SetMoveTime(50);
        // A rating of 1 asks for its weakest play; the test later checks that the engine offers a
        // rating option at all.
        engine.Client().SetElo(1);
        board.SetOutsidePlayer(&engine);

        // White plays random legal moves, checked by the board like a user's drop.
        std::mt19937 random(16);
        // At most 60 White moves; the loop also stops once the game is over or nobody can move.
        for (int move = 1; move <= 60 && board.HasLegalMove() && !board.GameOver(); ++move) {
            std::vector<std::pair<Square, Square>> legal;
            for (int from = 1; from <= 64; ++from)
                for (int to = 1; to <= 64; ++to)
                    if (board.IsLegalMove(from, to)) legal.emplace_back(Square(from), Square(to));
            ASSERT_FALSE(legal.empty());
            // The fixed seed fixes the random choices, though the game still depends on the
            // engine's answers.
            const auto [from, to] = legal[random() % legal.size()];
            ASSERT_TRUE(board.PlayerMove(from, to));
            // Once White's move ends the game the engine is not asked, so waiting would only run
            // into the timeout.
            if (board.GameOver() || !board.HasLegalMove()) break;
            // Either the engine answered, so White is to move again, or a failure arrived; both
            // end the wait within 10 s.
            ASSERT_TRUE(QTest::qWaitFor([&] { return board.WhiteToMove() || !failures.empty(); }, 10000))
                << "no answer at move " << move;
            ASSERT_TRUE(failures.empty()) << failures[0];
        }
        EXPECT_TRUE(engine.Client().OffersElo());
        EXPECT_EQ(engine.Client().Name().rfind("Stockfish", 0), 0u) << engine.Client().Name();
        // The board lets go of the engine before the engine is destroyed at the end of the block.
        board.SetOutsidePlayer(nullptr);
    }
    EXPECT_GT(engineMoves, 5);
    EXPECT_EQ(refused, 0);
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(ChildProcesses().empty());
    TChessBrd::SetMinimumStepTime(1000us);
}

} // namespace
