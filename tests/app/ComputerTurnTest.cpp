// When the computer moves on its own: after a new game, after loading a position, after a
// replay, and when it does not (after a take-back, and during a replay).

#include "FilesFixture.h"
#include "SavedGameFile.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace {

constexpr int EngineTimeout = 20000;

class ComputerTurnTest : public FilesTest {
protected:
    // Moves the test plays for either side, the engine left asleep; afterwards the computer
    // plays the given side.
    TForm1& StartWith(const std::vector<MoveOf>& moves, QAction* (*side)(TForm1&), int depth = 1) {
        TForm1& form = StartWindow();
        form.ChessBrd1->SetAnimateMoves(false);
        form.ChessBrd1->SetSearchDepth(depth);
        Play(moves);
        side(form)->trigger();
        return form;
    }
    // The log's line of the computer's move ("Weiß zieht von ..."), "" when it has not moved.
    QString ComputersMoveLine(const QString& side) const {
        const QStringList log = Form->LogLines();
        for (qsizetype i = log.size() - 1; i >= 0; --i)
            if (log[i].startsWith(side + QStringLiteral(" zieht von "))) return log[i];
        return {};
    }
};

QAction* White(TForm1& form) {
    return form.cw;
}
QAction* Black(TForm1& form) {
    return form.cs;
}

TEST_F(ComputerTurnTest, ANewGameWithTheComputerAsWhiteIsOpenedByIt) {
    // The user plays White's first move, the computer is then given White: Black, the
    // user's side, is to move and the engine sleeps.
    TForm1& form = StartWith({{E2, E4}, {E7, E5}, {G1, F3}}, White);
    ASSERT_FALSE(form.ChessBrd1->Thinking());
    Files.Answers = {true};
    form.Neu1->trigger();
    ASSERT_EQ(form.ChessBrd1->CurrentMove(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!form.ChessBrd1->WhiteToMove(), EngineTimeout);
    EXPECT_EQ(form.LogLines().value(0), QStringLiteral("Zug Nr. 1:"));
    EXPECT_TRUE(ComputersMoveLine(QStringLiteral("Weiß")).startsWith(QStringLiteral("Weiß zieht von ")));
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Gültiger Zug"));
}

TEST_F(ComputerTurnTest, ANewGameWithTheComputerAsBlackWaitsForTheUser) {
    TForm1& form = StartWith({{E2, E4}, {E7, E5}}, Black);
    Files.Answers = {true};
    form.Neu1->trigger();
    QTest::qWait(200);
    EXPECT_TRUE(form.ChessBrd1->WhiteToMove());
    EXPECT_FALSE(form.ChessBrd1->Thinking());
    EXPECT_TRUE(form.LogLines().isEmpty());
}

// A loaded position in which the computer is to move is answered at once; one in which
// the user is to move is not.
TEST_F(ComputerTurnTest, LoadingAPositionWithTheComputerToMove) {
    struct Case {
        const char* Why;
        QAction* (*Side)(TForm1&);
        bool WhiteToMove;
        bool ComputerMoves;
    } cases[] = {
        {"computer Black, Black to move", Black, false, true},
        {"computer White, White to move", White, true, true},
        {"computer Black, White to move", Black, true, false},
    };
    for (const Case& c : cases) {
        TForm1& form = StartWith({}, c.Side);
        WriteFile(Path("zug.bwk"), QByteArray::fromStdString(
                                       EncodeSavedGame(Placement("4k3/8/8/8/8/8/8/R3K3"), c.WhiteToMove)));
        Files.FileAnswer = Path("zug.bwk");
        form.Laden1Click();
        ASSERT_TRUE(Files.Errors.isEmpty()) << c.Why;
        if (c.ComputerMoves) {
            QTRY_VERIFY_WITH_TIMEOUT(form.ChessBrd1->WhiteToMove() != c.WhiteToMove, EngineTimeout);
            EXPECT_EQ(form.LogLines().size(), 4) << c.Why;
        } else {
            QTest::qWait(200);
            EXPECT_EQ(form.ChessBrd1->WhiteToMove(), c.WhiteToMove) << c.Why;
            EXPECT_FALSE(form.ChessBrd1->Thinking()) << c.Why;
        }
    }
}

TEST_F(ComputerTurnTest, AfterATakeBackTheComputerWaits) {
    TForm1& form = StartWith({{E2, E4}, {E7, E5}}, Black);
    form.Zugzurcknehmen1->trigger();
    ASSERT_FALSE(form.ChessBrd1->WhiteToMove()) << "the computer's side is to move";
    QTest::qWait(200);
    EXPECT_FALSE(form.ChessBrd1->WhiteToMove());
    EXPECT_FALSE(form.ChessBrd1->Thinking());
}

// A replay stops the engine's search; once the replay is over, by its end or stopped by
// the user, the computer moves if it is its turn.
TEST_F(ComputerTurnTest, AReplayStartedWhileTheComputerThinksLetsItMoveAfterwards) {
    struct Case {
        const char* Why;
        int Ticks;         // timer ticks before the end
        bool StoppedEarly; // "Wiederholung beenden" after them
        bool ComputerMoves;
    } cases[] = {
        {"replay to its end", 2, false, true},
        {"stopped with Black to move", 1, true, true},
        {"stopped at the start, White to move", 0, true, false},
    };
    for (const Case& c : cases) {
        TForm1& form = StartWith({{E2, E4}}, Black, 8);
        ASSERT_TRUE(form.ChessBrd1->Thinking()) << c.Why;
        QTest::qWait(50);
        form.Wiederholung1->trigger();
        EXPECT_FALSE(form.ChessBrd1->Thinking()) << c.Why;
        form.ChessBrd1->SetSearchDepth(1);
        for (int i = 0; i < c.Ticks; ++i) form.Timer1Timer();
        if (c.StoppedEarly) form.Wiederholungbeenden1->trigger();
        ASSERT_FALSE(form.Replaying()) << c.Why;
        if (c.ComputerMoves) {
            QTRY_VERIFY_WITH_TIMEOUT(!ComputersMoveLine(QStringLiteral("Schwarz")).isEmpty(), EngineTimeout);
            EXPECT_TRUE(form.ChessBrd1->WhiteToMove()) << c.Why;
        } else {
            QTest::qWait(200);
            EXPECT_TRUE(ComputersMoveLine(QStringLiteral("Schwarz")).isEmpty()) << c.Why;
            EXPECT_FALSE(form.ChessBrd1->Thinking()) << c.Why;
        }
    }
}

// The engine is stopped by a take-back while a timer is due; the timer fires inside the
// stop's waiting loop and gives Black to the computer again, which would start a search. The
// stop must not wait for it: it returns at once, and the engine stays parked.
TEST_F(ComputerTurnTest, ATimerInsideTheStopsWaitStartsNoSearch) {
    TForm1& form = StartWith({}, Black);
    std::string error;
    ASSERT_TRUE(form.ChessBrd1->SetFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                                       &error));
    Play({{E2, A6}, {B6, C4}, {A6, B7}});
    form.ChessBrd1->SetSearchDepth(8);
    form.ChessBrd1->StartThinking();
    ASSERT_TRUE(form.ChessBrd1->Thinking()) << "a search of minutes runs for Black";
    QTest::qWait(20);

    bool fired = false;
    QTimer::singleShot(0, &form, [&] {
        fired = true;
        form.cs->trigger();
    });
    // Should the stop wait for a new search, this ends it, so the test fails rather than hangs.
    bool watchdogFired = false;
    QTimer::singleShot(5000, &form, [&] {
        watchdogFired = true;
        form.ChessBrd1->Thread()->FStop = true;
    });
    QElapsedTimer waited;
    waited.start();
    form.Zugzurcknehmen1->trigger();
    EXPECT_TRUE(fired) << "the timer fired inside the wait";
    EXPECT_FALSE(watchdogFired);
    EXPECT_LT(waited.elapsed(), 3000);
    EXPECT_FALSE(form.ChessBrd1->Thinking());
    EXPECT_TRUE(form.ChessBrd1->Thread()->Suspended());
    EXPECT_TRUE(form.ChessBrd1->WhiteToMove()) << "the take-back left White, the user, to move";
}

} // namespace
