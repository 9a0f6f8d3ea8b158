// While StopThinking waits for the engine to park, its waiting loop serves more than the
// engine's own calls (timers, accessibility actions). Whatever runs there must not start a
// search: the stop would then wait for that whole search with the user's input held back.

#include "CoupledGame.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

using namespace std::chrono_literals;

namespace {

// A main-thread queue whose next wait first runs a piece of the window's own work, as a
// timer firing inside the waiting loop would.
class TimerInTheWait : public TMainThreadQueue {
public:
    std::function<void()> DuringNextWait;
    void ServeUntil(const std::function<bool()>& done) override {
        if (auto work = std::exchange(DuringNextWait, nullptr)) work();
        TMainThreadQueue::ServeUntil(done);
    }
};

class GameWithTimer : public TComputerGame {
public:
    std::vector<std::string> Moves;
    GameWithTimer() : TComputerGame(std::make_unique<TimerInTheWait>()) {
        OnLegalMove = [this](TChessGame*, Square a, Square b) {
            Moves.push_back(SquareName(a) + SquareName(b));
        };
    }
    TimerInTheWait& Queue() { return static_cast<TimerInTheWait&>(MainThread()); }
    bool Parked() const { return Thread()->Suspended() && !Thinking(); }
};

// Ends a search that nothing else would end, so that a faulty stop fails the test instead of
// holding it for minutes.
class Watchdog {
public:
    Watchdog(TChessThread& thread, std::chrono::milliseconds limit)
        : FThread([this, &thread, limit] {
              std::unique_lock lock(FLock);
              if (!FDone.wait_for(lock, limit, [this] { return FFinished; })) {
                  FFired = true;
                  thread.FStop = true;
              }
          }) {}
    ~Watchdog() { Finish(); }
    // True when the limit passed first.
    bool Finish() {
        {
            std::lock_guard lock(FLock);
            FFinished = true;
        }
        FDone.notify_all();
        if (FThread.joinable()) FThread.join();
        return FFired;
    }

private:
    std::mutex FLock;
    std::condition_variable FDone;
    bool FFinished = false;
    bool FFired = false;
    std::thread FThread;
};

struct WaitCase {
    const char* Name;
    void (*Work)(GameWithTimer&);
    bool WhiteIsComputers; // afterwards
    bool BlackIsComputers;
};

const WaitCase WaitCases[] = {
    {"the computer takes White too", [](GameWithTimer& g) { g.SetComputerPlaysWhite(true); }, true, true},
    {"Black given to the user and back",
     [](GameWithTimer& g) {
         g.SetComputerPlaysBlack(false);
         g.SetComputerPlaysBlack(true);
     },
     false, true},
    {"a start asked for", [](GameWithTimer& g) { g.StartThinking(); }, false, true},
    {"a second stop, then a start",
     [](GameWithTimer& g) {
         g.StopThinking();
         g.StartThinking();
     },
     false, true},
};

} // namespace

TEST(StopWait, WorkServedByTheWaitStartsNoSearchAndTheStopReturnsAtOnce) {
    for (const WaitCase& c : WaitCases) {
        SCOPED_TRACE(c.Name);
        GameWithTimer game;
        game.SetSearchDepth(8);
        std::string error;
        ASSERT_TRUE(game.SetFen(LongSearchFen, &error)) << error;
        ASSERT_TRUE(game.PlayerMove(E2, A6));
        game.SetComputerPlaysBlack(true);
        ASSERT_TRUE(game.Thinking()) << "a search of minutes runs for Black";
        std::this_thread::sleep_for(20ms);
        const std::string fen = game.Fen();
        const std::size_t moves = game.Moves.size();

        game.Queue().DuringNextWait = [&game, &c] { c.Work(game); };
        Watchdog watchdog(*game.Thread(), 5s);
        const auto start = std::chrono::steady_clock::now();
        game.StopThinking();
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_FALSE(watchdog.Finish()) << "the stop waited for a search begun inside its wait";
        EXPECT_LT(waited, 3s);
        EXPECT_EQ(game.Queue().DuringNextWait, nullptr) << "the work ran inside the wait";

        EXPECT_TRUE(game.Parked());
        EXPECT_EQ(game.Moves.size(), moves) << "no move was played during the stop";
        EXPECT_EQ(game.Fen(), fen);
        EXPECT_EQ(game.ComputerPlaysWhite(), c.WhiteIsComputers);
        EXPECT_EQ(game.ComputerPlaysBlack(), c.BlackIsComputers);
        // Nothing starts later from that work either.
        std::this_thread::sleep_for(50ms);
        game.Queue().RunPending();
        EXPECT_TRUE(game.Parked());
        EXPECT_EQ(game.Moves.size(), moves);

        // The engine is not stuck: the next start after the stop searches again.
        game.SetSearchDepth(1);
        game.StartThinking();
        game.MainThread().ServeUntil([&] { return game.Moves.size() > moves; });
        EXPECT_EQ(game.Moves.size(), moves + 1);
    }
}
