// The game and its engine thread: who stops and who starts the engine, the moves it hands
// over on the main thread, and the faults of a naive coupling (polling, endless re-search,
// a board changed under a running engine, a thread outliving its game).

#include "CoupledGame.h"
#include "ThreadPriority.h"
#include "ThreadProcStat.h"

#include <grp.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {
constexpr const char* Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
} // namespace

TEST(ComputerGame, ComputerPlaysWhiteFromTheStartWithoutAnyUserAction) {
    CoupledGame game;
    game.SetComputerPlaysWhite(true);
    EXPECT_TRUE(game.Running());
    game.Serve([&] { return !game.Moves.empty(); });
    game.ServeUntilParked();
    EXPECT_EQ(game.Moves.size(), 1u);
    EXPECT_FALSE(game.WhiteToMove());
    EXPECT_TRUE(game.Parked()) << "Black is the user's: the engine sleeps";
}

TEST(ComputerGame, AnswersTheUsersMoveAndSleepsAgain) {
    CoupledGame game;
    game.SetComputerPlaysBlack(true);
    EXPECT_TRUE(game.Parked()) << "White, the user, is to move";
    ASSERT_TRUE(game.Move("e2e4"));
    game.Serve([&] { return game.Moves.size() == 2; });
    game.ServeUntilParked();
    EXPECT_TRUE(game.WhiteToMove());
    EXPECT_EQ(game.ThinkingDuringMove, 0);
    EXPECT_EQ(game.OffMainThread, 0);
}

// Each row: what the main thread does while the engine searches for Black, and what it
// must find afterwards. The search would take minutes, so only a stop ends it.
struct InterruptCase {
    const char* Name;
    void (*Act)(CoupledGame&);
    const char* Fen;  // the position afterwards, "" when unchanged
    bool BlackIsComputers;
};

const InterruptCase InterruptCases[] = {
    {"new game", [](CoupledGame& g) { g.NewGame(); }, Start, true},
    {"take back", [](CoupledGame& g) { ASSERT_TRUE(g.TakeBack()); }, "", true},
    {"plays flag off", [](CoupledGame& g) { g.SetComputerPlaysBlack(false); }, "", false},
    {"position", [](CoupledGame& g) { g.SetPosition("init"); }, "", true},
    {"side to move", [](CoupledGame& g) { g.SetWhiteToMove(true); }, "", true},
    {"stop", [](CoupledGame& g) { g.StopThinking(); }, "", true},
};

TEST(ComputerGame, InterruptedSearchHandsNoMoveOverAndStaysParked) {
    for (const InterruptCase& c : InterruptCases) {
        SCOPED_TRACE(c.Name);
        CoupledGame game;
        game.SetSearchDepth(8);
        game.SetUp(LongSearchFen);
        ASSERT_TRUE(game.Move("e2a6"));  // now the user's move is made and Black is to move
        game.SetComputerPlaysBlack(true);
        ASSERT_TRUE(game.Thinking());
        std::this_thread::sleep_for(20ms);
        const std::size_t moves = game.Moves.size();
        c.Act(game);
        EXPECT_TRUE(game.Parked());
        EXPECT_EQ(game.Moves.size(), moves) << "no move handed over";
        if (*c.Fen) {
            EXPECT_EQ(game.Fen(), c.Fen);
        }
        EXPECT_EQ(game.ComputerPlaysBlack(), c.BlackIsComputers);
        // Nothing arrives later either.
        std::this_thread::sleep_for(50ms);
        game.Queue().RunPending();
        EXPECT_EQ(game.Moves.size(), moves);
        EXPECT_TRUE(game.Parked());
    }
}

TEST(ComputerGame, AfterATakeBackTheComputerWaitsForTheNextStart) {
    CoupledGame game;
    game.SetComputerPlaysBlack(true);
    ASSERT_TRUE(game.Move("e2e4"));
    game.Serve([&] { return game.Moves.size() == 2; });
    ASSERT_TRUE(game.TakeBack());
    EXPECT_FALSE(game.WhiteToMove()) << "the computer's side is to move";
    EXPECT_TRUE(game.Parked());
    std::this_thread::sleep_for(50ms);
    game.Queue().RunPending();
    EXPECT_EQ(game.Moves.size(), 2u);
    game.StartThinking();
    game.Serve([&] { return game.Moves.size() == 3; });
    EXPECT_TRUE(game.WhiteToMove());
}

TEST(ComputerGame, PlaysFlagOnAgainStartsANewSearch) {
    CoupledGame game;
    game.SetSearchDepth(8);
    game.SetUp(LongSearchFen);
    ASSERT_TRUE(game.Move("e2a6"));
    game.SetComputerPlaysBlack(true);
    game.SetComputerPlaysBlack(false);
    EXPECT_TRUE(game.Parked());
    game.SetSearchDepth(1);
    game.SetComputerPlaysBlack(true);
    EXPECT_TRUE(game.Running());
    game.Serve([&] { return game.Moves.size() == 2; });
    EXPECT_TRUE(game.WhiteToMove());
}

TEST(ComputerGame, SearchDepthTakesEffectAtTheNextSearch) {
    CoupledGame game;
    game.SetSearchDepth(3);
    game.SetComputerPlaysWhite(true);
    game.Serve([&] { return game.Moves.size() == 1; });
    game.ServeUntilParked();
    EXPECT_EQ(game.Thread()->Engine().FCompletedDepth, 3);
}

TEST(ComputerGame, ThinkingDuringTheSearchOnly) {
    CoupledGame game;
    EXPECT_FALSE(game.Thinking());
    game.SetSearchDepth(8);
    game.SetUp(LongSearchFen);
    game.SetComputerPlaysWhite(true);
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(game.Thinking());
    game.SetSearchDepth(1);
    game.SetComputerPlaysWhite(true);
    game.Serve([&] { return game.Moves.size() == 1; });
    game.ServeUntilParked();
    EXPECT_FALSE(game.Thinking());
    EXPECT_EQ(game.ThinkingDuringMove, 0) << "false already while its move is executed";
}

// The handlers of the engine's own mating move may start a new game: StopThinking returns
// at once there, since the engine thread waits for the handler and reads nothing.
TEST(ComputerGame, NewGameFromTheHandlerOfTheEnginesMatingMove) {
    CoupledGame game;
    game.SetUp("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    bool newGameDone = false;
    game.OnMate = [&](TChessGame*, Square, Square) {
        EXPECT_TRUE(game.FGameOver);
        game.NewGame();
        newGameDone = true;
    };
    game.SetComputerPlaysWhite(true);
    game.Serve([&] { return newGameDone; });
    ASSERT_EQ(game.Moves, std::vector<std::string>{"a1a8"});
    // The cycle ends and, the computer being White, it opens the new game.
    game.Serve([&] { return game.Moves.size() == 2; });
    EXPECT_FALSE(game.WhiteToMove());
}

TEST(ComputerGame, BothSidesPlayedToTheEndOfTheGame) {
    for (int depth : {1, 2}) {
        SCOPED_TRACE(depth);
        CoupledGame game;
        game.SetSearchDepth(depth);
        game.SetComputerPlaysBlack(true);
        game.SetComputerPlaysWhite(true);
        // The game ends by mate, stalemate or repetition (no side has a move left), or by
        // insufficient material, after which both would go on moving.
        game.Serve([&] { return !game.Events.empty() && (game.Events.back() == "Draw" || game.Events.back() == "Mate"); });
        game.StopThinking();
        EXPECT_TRUE(game.Parked());
        EXPECT_EQ(game.ThinkingDuringMove, 0);
        EXPECT_EQ(game.OffMainThread, 0);
        // Every move was one legal half-move of its side, none lost or doubled: the same
        // moves played on a fresh game give the same position.
        TChessGame replay;
        for (const std::string& m : game.Moves)
            ASSERT_TRUE(replay.PerformMove(SquareFromName(m.substr(0, 2)), SquareFromName(m.substr(2, 2)))) << m;
        EXPECT_EQ(replay.Fen(), game.Fen());
    }
}

// ---- Faults of a naive coupling, mended -------------------------------------------------

TEST(ComputerGame, EngineThreadSleepsWhileTheUserThinks) {
    CoupledGame game;
    game.SetComputerPlaysBlack(true);
    ASSERT_TRUE(game.Move("e2e4"));
    game.Serve([&] { return game.Moves.size() == 2; });
    game.ServeUntilParked();
    const pid_t tid = game.Thread()->ThreadId();
    std::this_thread::sleep_for(50ms);  // time to reach its sleep after the last call
    const ThreadStat before = ReadThreadStat(tid);
    std::this_thread::sleep_for(300ms);
    const ThreadStat after = ReadThreadStat(tid);
    ASSERT_TRUE(after.Exists);
    EXPECT_EQ(after.State, 'S');
    EXPECT_EQ(after.CpuTicks, before.CpuTicks) << "the engine thread used CPU while nobody was to move for it";
    game.Queue().RunPending();
    EXPECT_EQ(game.Moves.size(), 2u);
}

TEST(ComputerGame, NoSearchWhenTheComputersSideHasNoMove) {
    const char* const cases[] = {
        "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",  // stalemate
        "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1",  // mate
    };
    for (const char* fen : cases) {
        SCOPED_TRACE(fen);
        CoupledGame game;
        game.SetUp(fen);
        game.SetComputerPlaysBlack(true);
        EXPECT_TRUE(game.Parked());
        game.StartThinking();
        EXPECT_TRUE(game.Parked());
    }
}

TEST(ComputerGame, NoSearchAfterARepetitionEndedTheGame) {
    CoupledGame game;
    for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"}) ASSERT_TRUE(game.Move(m));
    ASSERT_TRUE(game.Move("f6g8"));
    ASSERT_EQ(game.Events.back(), "Draw");
    game.SetComputerPlaysWhite(true);
    EXPECT_TRUE(game.Parked());
}

TEST(ComputerGame, ARefusedMoveIsNotSearchedAgainUntilTheSituationChanges) {
    CoupledGame game;
    int offered = 0;
    game.Thread()->FOnEngineMove = [&](Square, Square) {
        ++offered;
        return false;
    };
    game.SetComputerPlaysWhite(true);
    game.Serve([&] { return offered == 1 && game.Thread()->Suspended(); });
    EXPECT_TRUE(game.Parked());
    game.StartThinking();
    EXPECT_TRUE(game.Parked()) << "same position, same side, same flags";
    game.SetComputerPlaysBlack(true);
    EXPECT_TRUE(game.Running()) << "the plays flags changed";
    game.Serve([&] { return offered == 2 && game.Thread()->Suspended(); });
    EXPECT_TRUE(game.Moves.empty());
}

// A draw announced to a handler sets FGameOver; a new game chosen afterwards, outside the
// engine's call, still parks the engine before the board changes.
TEST(ComputerGame, BoardChangesParkTheEngineAlsoWhileTheGameIsOver) {
    CoupledGame game;
    game.SetSearchDepth(8);
    game.SetUp("4k3/8/8/8/3n4/8/8/1B2K3 w - - 0 1");  // bishop against knight: every move a draw
    game.SetComputerPlaysWhite(true);
    game.SetComputerPlaysBlack(true);
    // Served until the engine, its cycle ended, searches Black's reply.
    game.Serve([&] { return !game.Events.empty() && game.Thinking(); });
    ASSERT_TRUE(game.FGameOver);
    game.NewGame();
    EXPECT_TRUE(game.Parked());
    EXPECT_EQ(game.Fen(), Start);
    std::this_thread::sleep_for(50ms);
    game.Queue().RunPending();
    EXPECT_EQ(game.Moves.size(), 1u);
}

TEST(ComputerGame, DestroyingTheGameDuringADeepSearchEndsTheThread) {
    pid_t tid = 0;
    {
        CoupledGame game;
        game.SetSearchDepth(8);
        game.SetUp(LongSearchFen);
        game.SetComputerPlaysWhite(true);
        tid = game.Thread()->ThreadId();
        std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(ReadThreadStat(tid).Exists);
    }
    EXPECT_TRUE(ThreadGoneWithin(tid, 5s));
}

TEST(ComputerGame, DestroyingTheGameWhileTheEngineWaitsForTheMainThread) {
    pid_t tid = 0;
    {
        CoupledGame game;
        game.SetComputerPlaysWhite(true);
        tid = game.Thread()->ThreadId();
        // The search at depth 1 ends at once; its SendMove then waits, never served.
        std::this_thread::sleep_for(100ms);
        EXPECT_TRUE(game.Moves.empty());
    }
    EXPECT_TRUE(ThreadGoneWithin(tid, 5s));
}

// ---- Priority ----------------------------------------------------------------------------

TEST(ComputerGame, PriorityTakesEffectAtOnceDuringASearch) {
    CoupledGame game;
    game.SetSearchDepth(8);
    game.SetUp(LongSearchFen);
    game.SetComputerPlaysWhite(true);
    const pid_t tid = game.Thread()->ThreadId();
    struct Row {
        TThreadPriority Priority;
        int Nice;
        int Policy;
    };
    // Lowerings only: every system grants those.
    for (const Row& r : {Row{tpLower, 5, SCHED_OTHER}, Row{tpLowest, 15, SCHED_OTHER}, Row{tpIdle, 19, SCHED_IDLE}}) {
        game.SetThinkingPriority(r.Priority);
        const ThreadStat stat = ReadThreadStat(tid);
        EXPECT_EQ(stat.Nice, r.Nice) << r.Priority;
        EXPECT_EQ(stat.Policy, r.Policy) << r.Priority;
    }
    EXPECT_TRUE(game.Thinking());
}

// Without the right to raise priorities (a normal user) a refused raise leaves the engine at
// normal, and a lowered engine comes back to normal at its next search, in a fresh thread.
TEST(ComputerGame, RefusedRaisesEndAtNormalPriority) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Give up root's rights, if any; the limit forbids every raise.
        const rlimit none{0, 0};
        setrlimit(RLIMIT_NICE, &none);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
        // Under a process already lowered (the tests run with nice), normal and lowest can
        // only be as high as that.
        const int base = getpriority(PRIO_PROCESS, 0);
        const int normal = std::max(base, 0), lowest = std::max(base, 15);
        int failures = 0;
        {
            CoupledGame game;
            game.SetThinkingPriority(tpHighest);
            if (ReadThreadStat(game.Thread()->ThreadId()).Nice != normal) failures |= 1;
            game.SetThinkingPriority(tpLowest);
            const pid_t lowered = game.Thread()->ThreadId();
            if (ReadThreadStat(lowered).Nice != lowest) failures |= 2;
            game.SetThinkingPriority(tpNormal);
            game.SetComputerPlaysWhite(true);
            const pid_t fresh = game.Thread()->ThreadId();
            if (fresh == lowered || ReadThreadStat(fresh).Nice != normal) failures |= 4;
            game.Serve([&] { return game.Moves.size() == 1; });
        }
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: refused raise not at normal, 2: lowering not applied, 4: not back to normal";
}
