// Interrupting a search from another thread through the stop flag.

#include "EngineFixture.h"

#include <chrono>
#include <future>
#include <thread>

using namespace std::chrono_literals;

TEST(StopFlag, ThinkReturnsSoonAfterAnotherThreadSetsTheFlag) {
    // Depth 8 from this position takes minutes; the flag must cut it short.
    auto chess = EngineAt("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    const PositionSnapshot root = Snapshot(*chess);
    auto search = std::async(std::launch::async, [&] { chess->Think(8); });
    std::this_thread::sleep_for(200ms);
    ASSERT_EQ(search.wait_for(0ms), std::future_status::timeout) << "the search ended before it was stopped";
    chess->FStop = true;
    ASSERT_EQ(search.wait_for(20s), std::future_status::ready) << "Think did not return after the stop";
    search.get();

    EXPECT_LT(chess->FCompletedDepth, 8);
    EXPECT_EQ(Snapshot(*chess), root) << "the interrupted search unwound every move";
}

TEST(StopFlag, AFlagSetBeforehandLeavesEveryIterationUndone) {
    auto chess = EngineAt("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    chess->FStop = true;
    chess->Think(5);
    EXPECT_EQ(chess->FCompletedDepth, 0);
    EXPECT_EQ(chess->FNodes, 0u);
    EXPECT_EQ(chess->FPV[0][0], TEngineMove{});
}

TEST(StopFlag, QuiescenceSearchLooksAtTheFlag) {
    auto chess = EngineAt("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    const PositionSnapshot root = Snapshot(*chess);
    chess->PrepareEvalTables();
    chess->FStop = true;
    chess->QuiescenceSearch(-engine::Infinity, engine::Infinity);
    EXPECT_EQ(chess->FNodes, 0u);
    EXPECT_EQ(Snapshot(*chess), root);
}

TEST(StopFlag, AStopEndsEvenADepthOneSearchOfSixteenQueens) {
    // Depth 1 reaches the quiescence search at once, and its captures and evasions among
    // sixteen queens run for minutes: only the quiescence search can see this stop.
    auto chess = EngineAt("qqqqqqqq/qqqqqqqq/8/8/8/8/QQQQQQQQ/QQQQQQQK w - - 0 1");
    const PositionSnapshot root = Snapshot(*chess);
    auto search = std::async(std::launch::async, [&] { chess->Think(1); });
    std::this_thread::sleep_for(200ms);
    ASSERT_EQ(search.wait_for(0ms), std::future_status::timeout) << "the search ended before it was stopped";
    chess->FStop = true;
    ASSERT_EQ(search.wait_for(20s), std::future_status::ready) << "Think did not return after the stop";
    search.get();

    EXPECT_EQ(chess->FCompletedDepth, 0);
    EXPECT_EQ(Snapshot(*chess), root) << "the interrupted search unwound every move";
}
