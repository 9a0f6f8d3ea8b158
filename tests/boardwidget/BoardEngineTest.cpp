// The board on screen with its engine: the computer's moves come through Qt's event loop,
// the engine starts at the first paint of the board as shown, and a board can be closed
// whatever its engine is doing.

#include "ChessBrd.h"
#include "GameWindowBoard.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {
constexpr const char* LongSearchFen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
} // namespace

TEST(BoardEngine, ComputerPlayingBlackAnswersThroughTheEventLoop) {
    TChessBrd board;
    SetUpGameWindowBoard(board);
    board.SetComputerPlaysBlack(true);
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    std::vector<std::string> moves;
    board.OnLegalMove = [&](TChessGame* sender, Square a, Square b) {
        EXPECT_EQ(sender, &board);
        EXPECT_FALSE(board.Thinking());
        moves.push_back(SquareName(a) + SquareName(b));
    };
    ASSERT_TRUE(board.PlayerMove(E2, E4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return moves.size() == 2; }, 30000));
    EXPECT_TRUE(board.WhiteToMove());
    EXPECT_EQ(board.CurrentMove(), 2);
}

// Setting up the game window's board repaints it many times before it is on screen; only
// the first paint of the board as shown lets the engine go.
TEST(BoardEngine, EngineStartsAtTheFirstPaintOnScreen) {
    TChessBrd board;
    board.SetComputerPlaysBlack(true);
    board.SetWhiteToMove(false);  // Black, the computer, to move; the engine is parked
    SetUpGameWindowBoard(board);
    board.NewGame();
    board.SetWhiteToMove(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(board.Thread()->Suspended()) << "no start before the board is seen";
    board.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.WhiteToMove(); }, 30000)) << "Black's move after the first paint";
}

// StopThinking serves the engine's pending main-thread call in a local event loop: the
// engine has found its move and waits to hand it over, which is then refused.
TEST(BoardEngine, StopThinkingServesTheEnginesPendingCall) {
    TChessBrd board;
    board.SetComputerPlaysWhite(true);
    std::this_thread::sleep_for(200ms);  // the search at depth 1 is over; its move waits
    EXPECT_FALSE(board.Thread()->Suspended());
    board.SetComputerPlaysWhite(false);
    EXPECT_TRUE(board.Thread()->Suspended());
    EXPECT_TRUE(board.WhiteToMove()) << "a stopped engine's move is not handed over";
    QCoreApplication::processEvents();
    EXPECT_TRUE(board.WhiteToMove());
}

TEST(BoardEngine, ClosingTheBoardEndsTheEngineWhateverItDoes) {
    auto gone = [](pid_t tid) { return !QFile::exists(QStringLiteral("/proc/self/task/%1").arg(tid)); };
    pid_t tid = 0;
    {
        TChessBrd board;
        board.SetComputerPlaysWhite(true);
        tid = board.Thread()->ThreadId();
        std::this_thread::sleep_for(100ms);  // its move waits for the event loop
    }
    EXPECT_TRUE(gone(tid));
    {
        TChessBrd board;
        board.SetSearchDepth(8);
        board.SetFen(LongSearchFen);
        board.SetComputerPlaysWhite(true);
        tid = board.Thread()->ThreadId();
        std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(board.Thinking());
    }
    EXPECT_TRUE(gone(tid));
}
