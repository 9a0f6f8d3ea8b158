// The replay: timer steps, natural end, ending early, the pace, the hourglass on every way
// out, the counter and status line, and that it only ever shows positions of this game.

#include "FilesFixture.h"
#include "SavedGameFile.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

namespace {
bool Hourglass() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class ReplayTest : public FilesTest {
protected:
    void TearDown() override {
        FilesTest::TearDown();
        // Whatever a test did, the window took its hourglass with it.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
};

TEST_F(ReplayTest, ThreeHalfMovesInThreeTicksEndingAtTheFourth) {
    TForm1& form = StartWindow();
    form.N1sec1->trigger();
    Play({{E2, E4}, {E7, E5}, {G1, F3}});
    const QStringList log = form.LogLines();
    Sounds->clear();

    form.Wiederholung1->trigger();
    EXPECT_EQ(form.ChessBrd1->Fen(), StartFen);
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Wiederholung"));
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("1")) << "the counter shows the start at once";
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 1000);
    EXPECT_TRUE(Hourglass());

    struct Tick {
        const char* fen;
        const char* counter;
        bool running;
        const char* status;
    } ticks[] = {
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "1", true, "Wiederholung"},
        {"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2", "2", true, "Wiederholung"},
        {"rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 0 2", "2", true, "Wiederholung"},
        {"rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 0 2", "2", false, ""},
    };
    int n = 0;
    for (const Tick& t : ticks) {
        ++n;
        form.Timer1Timer();
        EXPECT_EQ(form.ChessBrd1->Fen(), t.fen) << "tick " << n;
        EXPECT_EQ(form.Panel2->Caption(), QString::fromLatin1(t.counter)) << "tick " << n;
        EXPECT_EQ(form.Timer1->isActive(), t.running) << "tick " << n;
        EXPECT_EQ(Hourglass(), t.running) << "tick " << n;
        EXPECT_EQ(form.Panel1->Caption(), QString::fromLatin1(t.status)) << "tick " << n;
    }
    EXPECT_EQ(form.LogLines(), log) << "a replay writes nothing to the log";
    EXPECT_TRUE(Sounds->isEmpty()) << "and plays no sound";
}

TEST_F(ReplayTest, TheTimerDrivesTheReplay) {
    TForm1& form = StartWindow();
    form.N1sec1->trigger();
    Play({{E2, E4}});
    form.Wiederholung1->trigger();
    EXPECT_EQ(form.ChessBrd1->Fen(), StartFen);
    // Two ticks of the real timer: the move, then the end.
    QDeadlineTimer deadline(60000);
    while (form.Timer1->isActive() && !deadline.hasExpired()) QTest::qWait(20);
    EXPECT_EQ(form.ChessBrd1->Fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(form.Panel1->Caption(), QString());
    EXPECT_FALSE(Hourglass());
}

TEST_F(ReplayTest, EndingEarlyKeepsThePosition) {
    TForm1& form = StartWindow();
    Play({{E2, E4}, {E7, E5}, {G1, F3}});
    form.Wiederholung1->trigger();
    form.Timer1Timer();
    form.Wiederholungbeenden1->trigger();
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_FALSE(Hourglass());
    EXPECT_EQ(form.Panel1->Caption(), QString()) << "the replay is over";
    EXPECT_EQ(form.ChessBrd1->Fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("1"));

    // The game goes on from the position shown.
    Play({{D7, D5}});
    EXPECT_EQ(form.ChessBrd1->LastMove(), 2);
    EXPECT_FALSE(form.ChessBrd1->StepForward());
}

// The status line tells of the position a replay stops at, as it would after that move.
TEST_F(ReplayTest, StoppedAtACheckTheStatusLineSaysSo) {
    TForm1& form = StartWindow();
    Play({{E2, E4}, {F7, F6}, {D1, H5}, {G7, G6}});
    form.Wiederholung1->trigger();
    for (int i = 0; i < 3; ++i) form.Timer1Timer();
    form.Wiederholungbeenden1->trigger();
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Schach (schwarz)"));
}

// A game drawn by repetition, replayed and stopped before the end, goes on from there; the
// same draw reached again is announced again.
TEST_F(ReplayTest, ADrawReachedAgainAfterAStoppedReplayIsAnnouncedAgain) {
    TForm1& form = StartWindow();
    const std::vector<MoveOf> shuffle = {{G1, F3}, {G8, F6}, {F3, G1}, {F6, G8}};
    Play(shuffle);
    Play(shuffle);
    ASSERT_EQ(Files.Informations, QStringList{QStringLiteral("Remis durch dreifache Stellungswiederholung.")});
    form.Wiederholung1->trigger();
    for (int i = 0; i < 4; ++i) form.Timer1Timer();
    form.Wiederholungbeenden1->trigger();
    Play(shuffle);
    EXPECT_EQ(Files.Informations.size(), 2);
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Remis (Wiederholung)"));
}

TEST_F(ReplayTest, EndingWhenNoReplayRunsOnlySetsTheDefaultCursor) {
    TForm1& form = StartWindow();
    Play({{E2, E4}});
    form.SetStatus(QStringLiteral("Gültiger Zug"));
    const TWindowState before = State();
    form.Wiederholungbeenden1->trigger();
    EXPECT_EQ(State(), before);
    EXPECT_FALSE(Hourglass());
    EXPECT_FALSE(form.Timer1->isActive());
}

TEST_F(ReplayTest, StartingAgainStartsOverWithOneHourglass) {
    TForm1& form = StartWindow();
    Play({{E2, E4}, {E7, E5}});
    form.Wiederholung1->trigger();
    form.Timer1Timer();
    form.Timer1Timer();
    form.Wiederholung1->trigger();
    EXPECT_EQ(form.ChessBrd1->Fen(), StartFen);
    EXPECT_TRUE(form.Timer1->isActive());
    form.Wiederholungbeenden1->trigger();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass was set once";
}

TEST_F(ReplayTest, ANewPaceTakesEffectAtOnce) {
    TForm1& form = StartWindow();
    Play({{E2, E4}});
    form.N10sec1->trigger();
    form.Wiederholung1->trigger();
    EXPECT_EQ(form.Timer1->interval(), 10000);
    form.N1sec1->trigger();
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 1000);
    // A coarse timer may fire up to 5 % late; without the restart about 10 s would be left.
    EXPECT_LE(form.Timer1->remainingTime(), 1050) << "the count starts over with the new pace";
    form.Wiederholungbeenden1->trigger();
}

TEST_F(ReplayTest, ChoosingThePaceItHasKeepsTheCount) {
    TForm1& form = StartWindow();
    Play({{E2, E4}});
    form.N10sec1->trigger();
    form.Wiederholung1->trigger();
    // A coarse 10 s timer may be set anywhere from 9.5 to 10.5 s: after 1.5 s at most 9 s are
    // left, and a count started over would show at least 9.5 s again.
    QTest::qWait(1500);
    form.N10sec1->trigger();
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_LE(form.Timer1->remainingTime(), 9200) << "the same pace does not start the count over";
    form.Wiederholungbeenden1->trigger();
}

TEST_F(ReplayTest, ClosingTheWindowDuringAReplayTakesTheHourglassAway) {
    struct Case {
        const char* why;
        bool confirm;
    } cases[] = {{"closed", true}, {"kept open", false}};
    for (const auto& c : cases) {
        TForm1& form = StartWindow();
        Play({{E2, E4}});
        form.Wiederholung1->trigger();
        Files.Answers = {c.confirm};
        form.close();
        EXPECT_EQ(Hourglass(), !c.confirm) << c.why;
        EXPECT_EQ(form.Timer1->isActive(), !c.confirm) << c.why;
    }
    // A window that goes while replaying, without being closed first.
    TForm1& form = StartWindow();
    Play({{E2, E4}});
    form.Wiederholung1->trigger();
    EXPECT_TRUE(Hourglass());
    Form.reset();
    EXPECT_FALSE(Hourglass());
}

// The centre of a square of the game window's board (border 20, squares of 35).
QPoint At(Square s) {
    return {20 + 35 * (FileOf(s) - 1) + 17, 20 + 35 * (8 - RankOf(s)) + 17};
}

// A move dragged during a replay would cut the recorded game short behind the position
// shown: the board refuses it and says why.
TEST_F(ReplayTest, ADragDuringAReplayIsRefused) {
    TForm1& form = StartWindow();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Play({{E2, E4}, {E7, E5}, {G1, F3}});
    form.Wiederholung1->trigger();
    form.Timer1Timer(); // Black to move after 1. e4
    const TWindowState before = State();
    Sounds->clear();

    TChessBrd* board = form.ChessBrd1;
    QTest::mousePress(board, Qt::LeftButton, {}, At(D7));
    QTest::mouseMove(board, At(D7) + QPoint(0, 10));
    QTest::mouseMove(board, At(D5));
    QTest::mouseRelease(board, Qt::LeftButton, {}, At(D5));

    EXPECT_EQ(form.ChessBrd1->Fen(), before.Fen);
    EXPECT_EQ(form.ChessBrd1->LastMove(), before.LastMove) << "the recorded game is whole";
    EXPECT_EQ(form.LogLines(), before.Log);
    EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Wiederholung läuft"));
    ASSERT_EQ(Sounds->size(), 1);
    EXPECT_TRUE(Sounds->at(0).at(0).toString().endsWith(QStringLiteral("/Invalid.wav")));
    EXPECT_TRUE(form.Timer1->isActive()) << "the replay goes on";

    // Once it is over, the board takes moves again.
    form.Wiederholungbeenden1->trigger();
    QTest::mousePress(board, Qt::LeftButton, {}, At(D7));
    QTest::mouseMove(board, At(D7) + QPoint(0, 10));
    QTest::mouseMove(board, At(D5));
    QTest::mouseRelease(board, Qt::LeftButton, {}, At(D5));
    EXPECT_EQ(form.ChessBrd1->SquareLetter(D5), 'p');
    form.hide();
}

// "Neu" and "Laden" ask whenever the recorded game holds a whole move, also when a replay
// shows its first position; "Nein" leaves the replay running and the game whole, "Ja" ends
// the replay before the game goes.
TEST_F(ReplayTest, NewGameAndLoadingDuringAReplay) {
    struct Case {
        const char* Why;
        bool Load;
        bool Answer;
    } cases[] = {
        {"Neu, Nein", false, false},
        {"Neu, Ja", false, true},
        {"Laden, Nein", true, false},
        {"Laden, Ja", true, true},
    };
    for (const Case& c : cases) {
        TForm1& form = StartWindow();
        Play({{E2, E4}, {E7, E5}, {G1, F3}});
        form.Wiederholung1->trigger();
        ASSERT_EQ(form.ChessBrd1->CurrentMove(), 1);
        Files.Questions.clear();
        Files.Answers = {c.Answer};
        if (c.Load) {
            WriteFile(Path("stand.bwk"), QByteArray::fromStdString(EncodeSavedGame(
                                             Placement("4k3/8/8/8/8/8/8/R3K3"), true)));
            Files.FileAnswer = Path("stand.bwk");
            form.Laden1->trigger();
        } else {
            form.Neu1->trigger();
        }
        EXPECT_EQ(Files.Questions.size(), 1) << c.Why;
        EXPECT_EQ(form.Timer1->isActive(), !c.Answer) << c.Why;
        EXPECT_EQ(Hourglass(), !c.Answer) << c.Why;
        if (c.Answer) {
            EXPECT_EQ(form.ChessBrd1->LastMove(), 1) << c.Why;
            EXPECT_EQ(form.Panel1->Caption(), QString()) << c.Why;
            EXPECT_TRUE(form.LogLines().isEmpty()) << c.Why;
        } else {
            EXPECT_EQ(form.ChessBrd1->LastMove(), 2) << c.Why;
            EXPECT_EQ(form.Panel1->Caption(), QStringLiteral("Wiederholung")) << c.Why;
            form.Wiederholungbeenden1->trigger();
        }
    }
}

// The items that change the game stop a running replay before they act.
TEST_F(ReplayTest, ItemsThatChangeTheGameStopTheReplayFirst) {
    struct Case {
        const char* Why;
        QAction* TForm1::*Item;
    } cases[] = {
        {"Computer spielt mit weiß", &TForm1::cw},
        {"Computer spielt mit schwarz", &TForm1::cs},
        {"Zug zurücknehmen", &TForm1::Zugzurcknehmen1},
    };
    for (const Case& c : cases) {
        TForm1& form = StartWindow();
        Play({{E2, E4}, {E7, E5}, {G1, F3}, {B8, C6}});
        form.Wiederholung1->trigger();
        form.Timer1Timer();
        form.Timer1Timer();
        (form.*c.Item)->trigger();
        EXPECT_FALSE(form.Timer1->isActive()) << c.Why;
        EXPECT_FALSE(Hourglass()) << c.Why;
        EXPECT_NE(form.Panel1->Caption(), QStringLiteral("Wiederholung")) << c.Why;
        EXPECT_TRUE(form.ChessBrd1->MovesByMouse()) << c.Why;
    }
}

// A game that begins with a position written by hand has nothing of its own before it: the
// replay starts from the game's first recorded position and never shows an earlier game's.
TEST_F(ReplayTest, ReplayOfALoadedGameShowsOnlyItsOwnPositions) {
    struct Case {
        const char* why;
        bool whiteToMove;
        std::vector<MoveOf> moves;
        std::vector<const char*> shown; // after the start, then after each tick
    } cases[] = {
        {"Black to move, two half-moves",
         false,
         {{E8, D8}, {A1, A2}},
         {"4k3/8/8/8/8/8/8/R3K3 b Q - 0 1", "3k4/8/8/8/8/8/8/R3K3 w Q - 0 2",
          "3k4/8/8/8/8/8/R7/4K3 b - - 0 2", "3k4/8/8/8/8/8/R7/4K3 b - - 0 2"}},
        {"Black to move, no move",
         false,
         {},
         {"4k3/8/8/8/8/8/8/R3K3 b Q - 0 1", "4k3/8/8/8/8/8/8/R3K3 b Q - 0 1"}},
        {"White to move, no move",
         true,
         {},
         {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1"}},
    };
    for (const auto& c : cases) {
        TForm1& form = StartWindow();
        // An earlier game leaves its start position behind.
        Play({{E2, E4}, {E7, E5}});
        WriteFile(Path("geladen.bwk"), QByteArray::fromStdString(EncodeSavedGame(
                                           Placement("4k3/8/8/8/8/8/8/R3K3"), c.whiteToMove)));
        Files.FileAnswer = Path("geladen.bwk");
        Files.Answers = {true};
        form.Laden1Click();
        ASSERT_TRUE(Files.Errors.isEmpty()) << Files.Errors.join(QLatin1Char('\n')).toStdString();
        Play(c.moves);

        form.Wiederholung1->trigger();
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            if (i > 0) form.Timer1Timer();
            EXPECT_EQ(form.ChessBrd1->Fen(), c.shown[i]) << c.why << ", step " << i;
        }
        EXPECT_FALSE(form.Timer1->isActive()) << c.why;
        EXPECT_EQ(form.Panel1->Caption(), QString()) << c.why;
    }
}
} // namespace
