// The PGN and FEN items of the window: a game written as PGN, a PGN game put into the
// board's history (log, counter, replay, take-back, the computer going on from it), bad
// files and bad FEN refused with the game untouched, and game files named from outside.

#include "FilesFixture.h"
#include "Pgn.h"
#include "SavedGameFile.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {
// Filter text as the fake dialog records it, after the dialog kind such as "save ".
const QString PgnDialog = QStringLiteral("PGN-Partien|*.pgn pgn");

QString Collection(const char* file) {
    return QStringLiteral(PGN_COLLECTION "/") + QString::fromUtf8(file);
}

// EXPECT instead of ASSERT because this helper returns a value; on a parse failure the parser's
// error text is shown and the game is returned as far as it was filled.
PgnGame ReadCollection(const char* file) {
    PgnGame game;
    std::string error;
    EXPECT_TRUE(ReadPgn(ReadFile(Collection(file)).toStdString(), game, &error)) << error;
    return game;
}

class PgnMenuTest : public FilesTest {
protected:
    // The same moves played on the window's board as a user and the computer would, so its
    // own handlers write the log.
    TWindowState PlayedLive(const PgnGame& game) {
        TForm1& form = StartWindow();
        // For a game from a FEN tag, the counter is set from the board so that the log and counter
        // start where the imported game would.
        if (!game.StartFen.empty()) {
            form.ChessBrd1->SetFen(game.StartFen);
            form.SetCounter(form.ChessBrd1->CurrentMove());
        }
        for (const ChessMove& m : game.Moves) {
            EXPECT_TRUE(PlayChessMove(*form.ChessBrd1, m)) << SquareName(m.From) << SquareName(m.To);
        }
        // This state snapshot is what an import of the same game must reproduce.
        return State();
    }

    // Starts the replay and steps it tick by tick: from the game's own first position through
    // every move to its end, where the timer stops.
    static void ReplayEveryTick(TForm1& form, const PgnGame& game) {
        // A separate TChessGame follows the same moves, giving the position expected after each
        // tick.
        TChessGame expected;
        if (!game.StartFen.empty()) {
            ASSERT_TRUE(expected.SetFen(game.StartFen));
        }
        // Starting the replay must show the game's first position, which is the FEN tag's position
        // when there is one.
        form.Wiederholung1Click();
        EXPECT_EQ(form.ChessBrd1->Fen(), expected.Fen());
        for (const ChessMove& m : game.Moves) {
            ASSERT_TRUE(PlayChessMove(expected, m));
            form.Timer1Timer();
            ASSERT_EQ(form.ChessBrd1->Fen(), expected.Fen()) << SquareName(m.From) << SquareName(m.To);
        }
        // One more tick after the last move stops the timer.
        form.Timer1Timer();
        EXPECT_FALSE(form.Timer1->isActive());
    }
};

TEST_F(PgnMenuTest, SavingWritesTheRecordedGameWithItsTagsAndResult) {
    struct Case {
        const char* why;
        bool computerWhite;
        std::vector<MoveOf> moves;
        const char* movetext;
    } cases[] = {
        {"a game going on", true, {{E2, E4}, {E7, E5}, {G1, F3}}, "1. e4 e5 2. Nf3 *"},
        {"mate by Black", false, {{F2, F3}, {E7, E5}, {G2, G4}, {D8, H4}}, "1. f3 e5 2. g4 Qh4# 0-1"},
    };
    for (const auto& c : cases) {
        TForm1& form = StartWindow();
        // N31 is triggered before the moves; the expected player tag names the computer "Brettwerk
        // (Tiefe 3)".
        form.N31->trigger();
        Play(c.moves);
        // The computer's side is chosen once it is not to move, so it stays still.
        form.ChessBrd1->SetComputerPlaysWhite(c.computerWhite);
        form.ChessBrd1->SetComputerPlaysBlack(!c.computerWhite);
        Files.FileAnswer = Path("partie.pgn");
        Files.FileDialogs.clear();
        const TWindowState before = State();
        form.PartiealsPGNspeichern1->trigger();
        EXPECT_EQ(Files.FileDialogs, QStringList{QStringLiteral("save ") + PgnDialog}) << c.why;
        // The result is the last space-separated word of the movetext: "*" for the open game,
        // "0-1" for the mate.
        const QString result = QString::fromLatin1(c.movetext).section(QLatin1Char(' '), -1);
        const QString white = c.computerWhite ? "Brettwerk (Tiefe 3)" : "Spieler";
        const QString black = c.computerWhite ? "Spieler" : "Brettwerk (Tiefe 3)";
        // The whole file is compared: seven tags in fixed order with today's date as yyyy.MM.dd, a
        // blank line, the movetext and a final newline.
        EXPECT_EQ(QString::fromUtf8(ReadFile(Files.FileAnswer)),
                  QStringLiteral("[Event \"Brettwerk\"]\n[Site \"?\"]\n[Date \"%1\"]\n[Round \"-\"]\n"
                                 "[White \"%2\"]\n[Black \"%3\"]\n[Result \"%4\"]\n\n%5\n")
                      .arg(QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")), white, black, result,
                           QString::fromLatin1(c.movetext)))
            << c.why;
        // Saving must not change the window's state.
        EXPECT_EQ(State(), before) << c.why;
        EXPECT_TRUE(Files.Errors.isEmpty()) << c.why;
    }
}

TEST_F(PgnMenuTest, SavingAGameFromAPastedPositionWritesItsFen) {
    TForm1& form = StartWindow();
    // White's pawn on a7 at move 30: a8=Q gives check along the empty eighth rank, so the file
    // must hold SetUp and FEN tags and movetext "30. a8=Q+ *".
    QGuiApplication::clipboard()->setText(QStringLiteral("4k3/P7/8/8/8/8/8/4K3 w - - 0 30"));
    form.StellungeinfgenFEN1->trigger();
    Play({{A7, A8}});
    Files.FileAnswer = Path("fen.pgn");
    form.PartiealsPGNspeichern1->trigger();
    const QString text = QString::fromUtf8(ReadFile(Files.FileAnswer));
    EXPECT_TRUE(text.contains("[SetUp \"1\"]\n[FEN \"4k3/P7/8/8/8/8/8/4K3 w - - 0 30\"]\n\n30. a8=Q+ *\n"))
        << text.toStdString();
}

TEST_F(PgnMenuTest, SavingIntoAnUnwritableFolderIsReported) {
    TForm1& form = StartWindow();
    Play({{E2, E4}});
    Files.FileAnswer = UnwritablePath("partie.pgn");
    const TWindowState before = State();
    form.PartiealsPGNspeichern1->trigger();
    ExpectOneErrorNaming(Files.FileAnswer);
    EXPECT_EQ(State(), before);
}

TEST_F(PgnMenuTest, AnImportedGameShowsWhatPlayingItWouldHaveShown) {
    // Castling, promotions with Black moving first, long castling and mates, each imported and
    // compared with the same game played live.
    for (const char* file :
         {"castles-and-comments.pgn", "black-first-promotions.pgn", "long-castles.pgn", "mates.pgn"}) {
        const PgnGame game = ReadCollection(file);
        TWindowState live = PlayedLive(game);

        TForm1& form = StartWindow();
        // A different game is on the board first, so the import has to replace it and asks whether
        // to end it.
        Play({{D2, D4}, {D7, D5}, {C1, G5}});
        // The dialog record and the sounds are reset, so what is checked below comes from the
        // import alone.
        Files = {};
        Sounds->clear();
        Files.FileAnswer = Collection(file);
        // Yes is the answer to the question about ending the current game.
        Files.Answers = {true};
        form.PartieausPGNladen1->trigger();
        EXPECT_EQ(Files.Questions,
                  QStringList{QStringLiteral("Soll das aktuelle Spiel wirklich beendet werden?")})
            << file;
        EXPECT_EQ(State(), live) << file;
        EXPECT_TRUE(Files.Errors.isEmpty() && Files.Informations.isEmpty()) << file;
        EXPECT_TRUE(Sounds->isEmpty()) << file << ": an import plays no sound";
        // After importing games with promotions, the promotion piece still reads 'q'.
        EXPECT_EQ(form.ChessBrd1->PromotionPiece(), 'q') << file;
        // Computer's side and settings stay.
        EXPECT_FALSE(form.ChessBrd1->ComputerPlaysWhite() || form.ChessBrd1->ComputerPlaysBlack()) << file;
        EXPECT_TRUE(form.Ein1->isChecked() && form.N5sec1->isChecked()) << file;
        EXPECT_EQ(form.w->Active(), form.ChessBrd1->WhiteToMove()) << file;
        EXPECT_EQ(form.s->Active(), !form.ChessBrd1->WhiteToMove()) << file;
    }
}

TEST_F(PgnMenuTest, AnImportedGameIsReplayedToItsEndAndGoesOnAgainstTheComputer) {
    TForm1& form = Start();
    form.SetDialogs(&Files);
    form.show();
    QTRY_VERIFY(!Files.Modals.isEmpty()); // the about box, answered
    const PgnGame game = ReadCollection("castles-and-comments.pgn");
    Files.FileAnswer = Collection("castles-and-comments.pgn");
    form.PartieausPGNladen1->trigger();
    ASSERT_TRUE(Files.Errors.isEmpty()) << Files.Errors.join(' ').toStdString();
    const std::string end = form.ChessBrd1->Fen();
    // The imported game ends after move 13 by the board's count.
    ASSERT_EQ(form.ChessBrd1->LastMove(), 13);

    // Taken back, the move is still there to step forward to.
    form.Zugzurcknehmen1Click();
    EXPECT_EQ(form.ChessBrd1->SquareLetter(D8), 'r');
    // After the take-back the rook is back on d8 and the counter reads 12.
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("12"));
    ASSERT_TRUE(form.ChessBrd1->StepForward());
    EXPECT_EQ(form.ChessBrd1->Fen(), end);
    // The board is left one move back, so the replay below has to reach the game's end by itself.
    ASSERT_TRUE(form.ChessBrd1->TakeBack());

    // Replayed tick by tick through every position of the game, to its very end.
    ReplayEveryTick(form, game);
    EXPECT_EQ(form.ChessBrd1->Fen(), end);
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("13"));

    // The user goes on, and the computer (Black) answers.
    const int lines = int(form.LogLines().size());
    ASSERT_TRUE(form.ChessBrd1->PlayerMove(A2, A3));
    // Up to 30 s are allowed for the computer's answer; white to move and not thinking means it
    // has moved.
    QTRY_VERIFY_WITH_TIMEOUT(form.ChessBrd1->WhiteToMove() && !form.ChessBrd1->Thinking(), 30000);
    const QStringList log = form.LogLines().mid(lines);
    ASSERT_GE(log.size(), 8);
    // The new log starts with move 13 and the user's move; the fifth line is "Gegenzug:", and the
    // counter goes on to 14.
    EXPECT_EQ(log.mid(0, 2), (QStringList{"Zug Nr. 13:", "Weiß zieht von A-2 nach A-3"}));
    EXPECT_EQ(log[4], QStringLiteral("Gegenzug:"));
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("14"));
    form.hide();
}

TEST_F(PgnMenuTest, AGameFromAFenTagIsReplayedFromItsOwnStart) {
    TForm1& form = StartWindow();
    const PgnGame game = ReadCollection("black-first-promotions.pgn");
    Files.FileAnswer = Collection("black-first-promotions.pgn");
    form.PartieausPGNladen1->trigger();
    ASSERT_TRUE(Files.Errors.isEmpty());
    ASSERT_FALSE(game.StartFen.empty());
    ReplayEveryTick(form, game);
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("47"));
}

TEST_F(PgnMenuTest, BadFilesAreRefusedAndTheGameStays) {
    QByteArray huge("[Event \"gross\"]\n\n1. e4 *\n");
    // A valid game padded with 2 MiB of spaces, so only its size can make it fail.
    huge.append(QByteArray(2 * 1024 * 1024, ' '));
    struct Case {
        const char* name;
        // Content written to a file when special is empty; the special cases create a FIFO or a
        // folder, or leave the path missing.
        QByteArray content;  // written as a file; "" with special set
        const char* special; // "fifo", "folder", "missing" or ""
        const char* fault;
    } cases[] = {
        {"illegal.pgn", "[Event \"x\"]\n\n1. e4 e5\n2. Ke3 *\n", "",
         "Zeile 4: Zug 2. der Zug 'Ke3' ist hier nicht erlaubt."},
        {"ambiguous.pgn", "[FEN \"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1\"]\r\n\r\n1. Nd2 *", "",
         "Zeile 3: Zug 1. der Zug 'Nd2' ist mehrdeutig."},
        {"piece.pgn", "1. e4 Ye5 *", "", "Zeile 1: Zug 1... unbekannte Figur 'Y' in 'Ye5'."},
        {"tag.pgn", "[Event \"x\n1. e4 *", "", "Zeile 1: ungültiger Tag 'Event'"},
        {"cut.pgn", "[Event \"x\"]\n\n1. e4 e5 2. Nf3", "", "Zeile 3: die Partie endet ohne Ergebnis"},
        {"empty.pgn", "", "", "Zeile 1: die Datei enthält keine Partie."},
        {"huge.pgn", huge, "", "zu groß"},
        {"fifo.pgn", "", "fifo", "keine gewöhnliche Datei"},
        {"folder.pgn", "", "folder", "keine gewöhnliche Datei"},
        {"missing.pgn", "", "missing", "lässt sich nicht öffnen"},
    };
    for (const auto& c : cases) {
        TForm1& form = StartWindow();
        Play({{E2, E4}, {E7, E5}, {G1, F3}});
        const QString path = Path(c.name);
        const std::string special = c.special;
        if (special == "fifo")
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (special == "folder")
            ASSERT_TRUE(QDir().mkpath(path));
        else if (special.empty())
            WriteFile(path, c.content);
        Files.FileAnswer = path;
        // A queued yes would end the game if the question came, so the empty Questions check below
        // catches a question asked too early.
        Files.Answers = {true};
        Files.Questions.clear();
        const TWindowState before = State();
        form.PartieausPGNladen1->trigger();
        // Each bad file gives one error that names its path, whatever the fault text.
        ExpectOneErrorNaming(path);
        EXPECT_TRUE(Files.Errors.front().contains(QString::fromUtf8(c.fault)))
            << Files.Errors.front().toStdString();
        EXPECT_TRUE(Files.Questions.isEmpty()) << c.name << ": nothing is asked before the file is checked";
        EXPECT_EQ(State(), before) << c.name;
        Files.Errors.clear();
    }
}

TEST_F(PgnMenuTest, AnsweringNoKeepsTheGame) {
    TForm1& form = StartWindow();
    Play({{E2, E4}, {E7, E5}});
    Files.FileAnswer = Collection("mates.pgn");
    // No is answered to the question, so the game must stay as it was.
    Files.Answers = {false};
    const TWindowState before = State();
    form.PartieausPGNladen1->trigger();
    EXPECT_EQ(Files.Questions.size(), 1);
    EXPECT_EQ(State(), before);
    Files.FileAnswer.clear();
    // With FileAnswer empty the dialog counts as cancelled; the question count stays at one.
    form.PartieausPGNladen1->trigger();
    EXPECT_EQ(Files.Questions.size(), 1) << "a cancelled dialog asks nothing";
    EXPECT_EQ(State(), before);
}

TEST_F(PgnMenuTest, CopyingThePositionPutsItsFenOnTheClipboard) {
    TForm1& form = StartWindow();
    Play({{E2, E4}, {E7, E5}, {G1, F3}, {B8, C6}, {F1, B5}});
    form.StellungkopierenFEN1->trigger();
    // After e4 e5 Nf3 Nc6 Bb5 the half-move clock is 3, counting Nf3, Nc6 and Bb5 since the last
    // pawn move, and it is Black's move 3.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3"));
    Play({{D7, D5}});
    form.StellungkopierenFEN1->trigger();
    // The double step d7-d5 resets the clock to 0, starts move 4 and writes d6 as the en-passant
    // square, although no white pawn stands where it could capture there.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("r1bqkbnr/ppp2ppp/2n5/1B1pp3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq d6 0 4"));
}

TEST_F(PgnMenuTest, PastingAFenStartsANewGameFromIt) {
    struct Case {
        const char* why;
        int moves;
        bool answer;
        bool asked;
        bool taken;
    } cases[] = {
        {"move 1: no question", 1, false, false, true},
        {"move 2, Yes", 2, true, true, true},
        {"move 2, No", 2, false, true, false},
    };
    // The e5 pawn can take the d5 pawn en passant on d6, and 'q' allows Black's long castling; the
    // full-move number is 23.
    const QString fen = QStringLiteral("r3k2r/8/8/3pP3/8/8/8/R3K2R w Kq d6 0 23");
    for (const auto& c : cases) {
        TForm1& form = StartWindow();
        const std::vector<MoveOf> moves{{E2, E4}, {E7, E5}};
        // Only the first c.moves of e2-e4, e7-e5 are played: after White's first move alone
        // nothing is asked.
        Play({moves.begin(), moves.begin() + c.moves});
        // Spaces before the FEN and a newline after it must be ignored.
        QGuiApplication::clipboard()->setText(QStringLiteral("  ") + fen + QStringLiteral("\n"));
        Files.Answers = {c.answer};
        Files.Questions.clear();
        const TWindowState before = State();
        form.StellungeinfgenFEN1->trigger();
        EXPECT_EQ(Files.Questions,
                  c.asked ? QStringList{QStringLiteral("Möchten Sie das aktuelle Spiel wirklich abbrechen?")}
                          : QStringList{})
            << c.why;
        if (!c.taken) {
            EXPECT_EQ(State(), before) << c.why;
            continue;
        }
        EXPECT_EQ(form.ChessBrd1->Fen(), fen.toStdString()) << c.why;
        EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("23")) << c.why;
        EXPECT_TRUE(form.LogLines().isEmpty()) << c.why;
        // The en-passant capture and the castling the FEN allows are there to play.
        EXPECT_TRUE(form.ChessBrd1->PerformMove(E5, D6)) << c.why;
        EXPECT_EQ(form.ChessBrd1->SquareLetter(D5), ' ') << c.why;
        EXPECT_TRUE(form.ChessBrd1->PerformMove(E8, C8)) << c.why;
        EXPECT_TRUE(form.ChessBrd1->TakeBack() && form.ChessBrd1->TakeBack()) << c.why;
        EXPECT_EQ(form.ChessBrd1->Fen(), fen.toStdString()) << c.why;
        EXPECT_FALSE(form.ChessBrd1->TakeBack()) << c.why << ": the game begins at the pasted position";
    }
}

TEST_F(PgnMenuTest, APastedPositionWithTheComputerToMoveIsAnsweredByItsMove) {
    TForm1& form = Start();
    form.SetDialogs(&Files);
    form.show();
    QTRY_VERIFY(!Files.Modals.isEmpty()); // the about box, answered
    // The computer plays Black, and the pasted position has Black to move, so the computer must
    // move at once.
    ASSERT_TRUE(form.ChessBrd1->ComputerPlaysBlack());
    // A stale status is set so that the paste can be shown to replace it.
    form.SetStatus(QStringLiteral("Weiß im Schachmatt"));
    QGuiApplication::clipboard()->setText(QStringLiteral("4k3/8/8/8/8/8/4P3/4K3 b - - 0 12"));
    form.StellungeinfgenFEN1->trigger();
    ASSERT_TRUE(Files.Errors.isEmpty()) << Files.Errors.join(' ').toStdString();
    EXPECT_NE(form.Panel1->Caption(), QStringLiteral("Weiß im Schachmatt")) << "the old game's status";
    QTRY_VERIFY_WITH_TIMEOUT(form.ChessBrd1->WhiteToMove() && !form.ChessBrd1->Thinking(), 30000);
    // The first log line of the new game is the computer's answer.
    EXPECT_EQ(form.LogLines().value(0), QStringLiteral("Gegenzug:"));
    form.hide();
}

TEST_F(PgnMenuTest, ABadFenIsRefusedAndChangesNothing) {
    struct Case {
        const char* text;
        const char* fault;
    } cases[] = {
        {"", "keinen Text"},
        {"Hallo Welt", "Ungültige FEN"},
        {"8/8/8/8/8/8/8/4K3 w - - 0 1", "genau einen König"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "am Zug muss"},
        {"4k3/8/8/8/8/8/8/4K2R w K e3 0 1", "En-passant"},
    };
    for (const auto& c : cases) {
        TForm1& form = StartWindow();
        Play({{E2, E4}, {E7, E5}});
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.text));
        const TWindowState before = State();
        form.StellungeinfgenFEN1->trigger();
        // Each bad FEN gives exactly one error, no question, and an unchanged state.
        ASSERT_EQ(Files.Errors.size(), 1) << c.text;
        EXPECT_TRUE(Files.Errors.front().contains(QString::fromUtf8(c.fault)))
            << Files.Errors.front().toStdString();
        EXPECT_TRUE(Files.Questions.isEmpty()) << c.text;
        EXPECT_EQ(State(), before) << c.text;
        Files.Errors.clear();
    }
}

TEST_F(PgnMenuTest, GameFilesNamedFromOutsideAreOpenedWithTheMenusChecks) {
    TForm1& form = StartWindow();
    EXPECT_TRUE(form.OpenGameFile(Collection("mates.pgn")));
    // mates.pgn is loaded straight from its path; the board's last move is 4, with no file dialog.
    EXPECT_EQ(form.ChessBrd1->LastMove(), 4);
    EXPECT_TRUE(Files.FileDialogs.isEmpty()) << "no dialog for a file already named";

    const QString saved = Path("Stellung.BWK");
    // The position is written in the saved-game format; with false it loads with Black to move, as
    // the FEN below shows, and the upper-case extension is accepted.
    WriteFile(saved, QByteArray::fromStdString(EncodeSavedGame(Placement("4k3/8/8/8/8/8/8/4K3"), false)));
    // A yes is queued for the question about the game already on the board.
    Files.Answers = {true};
    EXPECT_TRUE(form.OpenGameFile(saved));
    EXPECT_EQ(form.ChessBrd1->Fen(), "4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    EXPECT_TRUE(Files.FileDialogs.isEmpty());

    // A file too short for the saved-game format is refused with one error naming it and no change
    // to the game.
    WriteFile(Path("kaputt.bwk"), "zu kurz");
    const TWindowState before = State();
    EXPECT_FALSE(form.OpenGameFile(Path("kaputt.bwk")));
    ExpectOneErrorNaming(Path("kaputt.bwk"));
    EXPECT_EQ(State(), before);
    Files.Errors.clear();
    EXPECT_FALSE(form.OpenGameFile(Path("fehlt.pgn")));
    ExpectOneErrorNaming(Path("fehlt.pgn"));
    EXPECT_EQ(State(), before);
    Files.Errors.clear();
    // A FIFO is refused as not a regular file, as with the menu's own file checks.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo.bwk")).constData(), 0600), 0);
    EXPECT_FALSE(form.OpenGameFile(Path("fifo.bwk")));
    ExpectOneErrorNaming(Path("fifo.bwk"));
    EXPECT_TRUE(Files.Errors.front().contains(QStringLiteral("keine gewöhnliche Datei")));
    EXPECT_EQ(State(), before);
}
} // namespace
