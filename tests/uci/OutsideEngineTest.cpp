// An outside UCI engine playing Black on the board: its moves arrive like the built-in
// player's, the board's stops drop its late moves, and every way it can fail ends with a
// German message, the built-in player moving on from the same game, and no process left.

#include "ChessBrd.h"
#include "ChildProcesses.h"
#include "UciProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr const char* Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct Played {
    Square From;
    Square To;
};

class OutsideEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ChildProcesses().empty());
        TChessBrd::SetMinimumStepTime(0us);
        Board.SetComputerPlaysBlack(true);
        Board.OnLegalMove = [this](TChessGame*, Square from, Square to) { Moves.push_back({from, to}); };
        Board.OnOutsideFailure = [this](const std::string& message) { Failures.push_back(message); };
    }
    void TearDown() override {
        Board.SetOutsidePlayer(nullptr);
        Engine.reset();
        EXPECT_TRUE(ChildProcesses().empty()) << "an engine process was left behind";
        TChessBrd::SetMinimumStepTime(1000us);
        qunsetenv("FAKE_UCI_MOVES");
    }

    // The scripted engine in the given mode, playing Black.
    TUciProcess& Play(const QString& mode, int moveTimeMs = 50) {
        const QString link = Folder.filePath(QStringLiteral("fake-uci-") + mode);
        QFile::link(QStringLiteral(FAKE_UCI_ENGINE), link);
        return PlayProgram(link, moveTimeMs);
    }
    TUciProcess& PlayProgram(const QString& program, int moveTimeMs = 50) {
        TUciLimits limits;
        limits.HandshakeMs = 1000;
        limits.ReadyMs = 1000;
        limits.GraceMs = 500;
        Board.SetOutsidePlayer(nullptr);
        Engine = std::make_unique<TUciProcess>(program, limits);
        Engine->Client().SetMoveTime(moveTimeMs);
        Board.SetOutsidePlayer(Engine.get());
        return *Engine;
    }

    // White's move: the first of the usual openings that is legal, else any legal one.
    void UserMove() {
        const std::pair<Square, Square> preferred[] = {{E2, E4}, {D2, D4}, {G1, F3}, {B1, C3}, {C2, C4}};
        for (const auto& [from, to] : preferred)
            if (Board.IsLegalMove(from, to)) {
                ASSERT_TRUE(Board.PlayerMove(from, to));
                return;
            }
        for (int from = 1; from <= 64; ++from)
            for (int to = 1; to <= 64; ++to)
                if (Board.IsLegalMove(from, to)) {
                    ASSERT_TRUE(Board.PlayerMove(Square(from), Square(to)));
                    return;
                }
        FAIL() << "White has no move";
    }

    bool WaitForMoves(std::size_t count, int ms = 10000) {
        return QTest::qWaitFor([&] { return Moves.size() >= count; }, ms);
    }

    // The game as recorded, played again on a board of its own, must reach the board's position.
    void ExpectGameIntact() {
        TChessGame referee;
        for (const Played& m : Moves)
            ASSERT_TRUE(referee.PerformMove(m.From, m.To)) << SquareName(m.From) << SquareName(m.To);
        EXPECT_EQ(referee.Fen(), Board.Fen());
    }

    QTemporaryDir Folder;
    TChessBrd Board;
    std::unique_ptr<TUciProcess> Engine;
    std::vector<Played> Moves;
    std::vector<std::string> Failures;
};

TEST_F(OutsideEngine, AnswersTheUsersMovesThroughTheBoard) {
    TUciProcess& engine = Play(QStringLiteral("good"));
    for (int move = 1; move <= 4; ++move) {
        UserMove();
        ASSERT_TRUE(WaitForMoves(std::size_t(2 * move))) << "no answer to move " << move;
        EXPECT_TRUE(Board.WhiteToMove());
    }
    EXPECT_EQ(Board.CurrentMove(), 5);
    EXPECT_EQ(engine.Client().Name(), "Fake good");
    EXPECT_EQ(Board.OutsidePlayer(), &engine);
    EXPECT_TRUE(Failures.empty());
    EXPECT_TRUE(Board.Thread()->Suspended()) << "the built-in player stays parked";
    ExpectGameIntact();
}

TEST_F(OutsideEngine, ThinkingIsTrueWhileTheEngineSearchesAndTheDropIsRefused) {
    Play(QStringLiteral("slow-stop"), 400);
    UserMove();
    EXPECT_TRUE(Board.Thinking());
    ASSERT_TRUE(WaitForMoves(2));
    EXPECT_FALSE(Board.Thinking());
}

// Each failure: a German message that says what happened, the built-in player answers the
// same move instead, and the game goes on from there.
TEST_F(OutsideEngine, EveryFailureHandsTheGameToTheBuiltInPlayer) {
    struct Case {
        const char* Mode; // a scripted engine, or "missing" / "plain" for a program that cannot start
        const char* Message;
        int MovesBefore; // moves the engine makes before it fails
    };
    const Case cases[] = {
        {"missing", "ließ sich nicht starten", 0},
        {"plain", "ließ sich nicht starten", 0},
        {"silent-uci", "hat nicht innerhalb von 1 s auf „uci“ geantwortet", 0},
        {"silent-ready", "„Fake silent-ready“ hat nicht innerhalb von 1 s auf „isready“ geantwortet", 0},
        {"crash", "„Fake crash“ ist abgestürzt", 0},
        {"exit", "„Fake exit“ hat sich unerwartet beendet (Rückgabewert 3)", 0},
        {"hang", "„Fake hang“ hat ihre Bedenkzeit von 0,05 s überschritten", 0},
        {"nonsense", "„Fake nonsense“ hat statt eines Zuges Unverständliches geschickt: 'bestmove xyzzy'", 0},
        {"garbage", "„Fake garbage“ schreibt Unverständliches: 'bestmove \\x01\\x02\\x7F'", 0},
        {"illegal", "„Fake illegal“ hat einen regelwidrigen Zug geschickt: ", 0},
        {"crash-later", "„Fake crash-later“ ist abgestürzt", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        Moves.clear();
        Failures.clear();
        Board.SetOutsidePlayer(nullptr);
        Engine.reset();
        Board.NewGame();
        const QString mode = QString::fromLatin1(c.Mode);
        if (mode == QLatin1String("missing")) {
            PlayProgram(Folder.filePath(QStringLiteral("no-such-engine")));
        } else if (mode == QLatin1String("plain")) {
            QFile plain(Folder.filePath(QStringLiteral("plain.txt")));
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
            plain.write("uciok\n");
            plain.close();
            PlayProgram(plain.fileName());
        } else {
            qputenv("FAKE_UCI_MOVES", QByteArray::number(c.MovesBefore));
            Play(mode);
        }
        for (int i = 0; i < c.MovesBefore; ++i) {
            UserMove();
            ASSERT_TRUE(WaitForMoves(std::size_t(2 * (i + 1))));
        }
        ASSERT_TRUE(Failures.empty());
        UserMove();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Failures.empty(); }, 10000)) << "no failure reported";
        ASSERT_EQ(Failures.size(), 1u);
        EXPECT_EQ(Failures[0].rfind("Die Engine „", 0), 0u) << Failures[0];
        EXPECT_NE(Failures[0].find(c.Message), std::string::npos) << Failures[0];
        EXPECT_EQ(Board.OutsidePlayer(), nullptr);
        EXPECT_TRUE(ChildProcesses().empty()) << "the failed engine's process is gone at once";
        // The built-in player answers the move the engine failed on, and plays on.
        const std::size_t before = std::size_t(2 * c.MovesBefore + 1);
        ASSERT_TRUE(WaitForMoves(before + 1)) << "the built-in player did not take over";
        EXPECT_TRUE(Board.WhiteToMove());
        UserMove();
        ASSERT_TRUE(WaitForMoves(before + 3));
        EXPECT_EQ(Board.CurrentMove(), c.MovesBefore + 3);
        EXPECT_EQ(Failures.size(), 1u);
        ExpectGameIntact();
    }
}

// Take-back, new game, changing sides, loading a position and the replay's first step stop
// the engine at once; the move it still sends for the old position is dropped, and it plays
// on when asked again.
TEST_F(OutsideEngine, StoppedSearchesAreDroppedAndTheEnginePlaysOn) {
    struct Case {
        const char* Name;
        void (*Act)(TChessBrd&);
    };
    const Case cases[] = {
        {"take-back", [](TChessBrd& b) { b.TakeBack(); }},
        {"new game", [](TChessBrd& b) { b.NewGame(); }},
        {"changing sides", [](TChessBrd& b) {
             b.SetComputerPlaysBlack(false);
             b.SetComputerPlaysWhite(true);
         }},
        {"loading", [](TChessBrd& b) { ASSERT_TRUE(b.SetFen(Start)); }},
        {"replay", [](TChessBrd& b) { ASSERT_TRUE(b.GotoMove(1, true)); }},
    };
    TUciProcess& engine = Play(QStringLiteral("slow-stop"), 2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Board.SetComputerPlaysWhite(false);
        Board.SetComputerPlaysBlack(true);
        Board.SetFen(Start);
        Moves.clear();
        UserMove();
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine.Client().State() == TUciClient::TState::Thinking; }, 5000));
        QElapsedTimer clock;
        clock.start();
        c.Act(Board);
        EXPECT_LT(clock.elapsed(), 100) << "the board waits for no engine";
        EXPECT_FALSE(Board.Thinking());
        const std::string after = Board.Fen();
        // The engine answers "stop" after 300 ms with a move for the position it was given.
        QTest::qWait(500);
        EXPECT_EQ(Board.Fen(), after) << "a late move reached the board";
        EXPECT_EQ(Moves.size(), 1u);
        EXPECT_TRUE(Failures.empty());
        EXPECT_TRUE(engine.Usable());
    }
    // Asked again, it answers the new position.
    engine.Client().SetMoveTime(100);
    Board.SetFen(Start);
    Moves.clear();
    UserMove();
    ASSERT_TRUE(WaitForMoves(2));
    ExpectGameIntact();
}

TEST_F(OutsideEngine, TheEngineProcessRunsAtTheChosenPriority) {
    TUciProcess& engine = Play(QStringLiteral("good"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.Client().State() == TUciClient::TState::Idle; }, 5000));
    const auto nice = [&] {
        errno = 0;
        return getpriority(PRIO_PROCESS, id_t(engine.ProcessId()));
    };
    const std::pair<TThreadPriority, int> cases[] = {{tpLowest, 15}, {tpLower, 5}, {tpIdle, 19}};
    for (const auto& [priority, expected] : cases) {
        Board.SetThinkingPriority(priority);
        EXPECT_EQ(nice(), expected) << int(priority);
    }
    EXPECT_EQ(sched_getscheduler(pid_t(engine.ProcessId())), SCHED_IDLE);
    // A new engine starts at the priority the game has.
    Board.SetThinkingPriority(tpLower);
    TUciProcess& second = Play(QStringLiteral("good"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.Client().State() == TUciClient::TState::Idle; }, 5000));
    errno = 0;
    EXPECT_EQ(getpriority(PRIO_PROCESS, id_t(second.ProcessId())), 5);
}

TEST_F(OutsideEngine, AnEngineThatHangsIsEndedAtOnceWhenItsOpponentGoes) {
    TUciProcess& engine = Play(QStringLiteral("hang"), 60000);
    UserMove();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.Client().State() == TUciClient::TState::Thinking; }, 5000));
    ASSERT_EQ(ChildProcesses().size(), 1u);
    QElapsedTimer clock;
    clock.start();
    Board.SetOutsidePlayer(nullptr);
    Engine.reset();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(ChildProcesses().empty());
}

} // namespace
