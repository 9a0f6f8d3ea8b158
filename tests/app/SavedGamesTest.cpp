// "&Speichern" and "&Laden" in the window: the record on disk, the question, the state after
// loading, and files that are refused or cannot be written, leaving everything as it was.

#include "../FileFaults.h"
#include "FilesFixture.h"
#include "SavedGameFile.h"

#include <QDir>
#include <QTest>

namespace {
// The filter the save dialog opens with. The fixture records it with the prefix "save ", and the
// test compares against that.
const QString SavedGameDialog = QStringLiteral("Spielstände|*.bwk bwk");

// A saved-game record for a FEN placement and side byte.
QByteArray Record(const char* placement, int side) {
    // Encodes for White, then puts the given side into the last byte, so records whose side byte
    // is neither 0 nor 1 can be put on disk.
    std::string r = EncodeSavedGame(Placement(placement), true);
    r.back() = char(side);
    return QByteArray::fromStdString(r);
}

TEST_F(FilesTest, SavingTheInitialPositionWritesTheRecordByteForByte) {
    TForm1& form = StartWindow();
    Files.FileAnswer = Path("start.bwk");
    const TWindowState before = State();
    form.Speichern1Click();
    EXPECT_EQ(Files.FileDialogs, QStringList{QStringLiteral("save ") + SavedGameDialog});

    // The same layout as the encoder's: length 64, the squares rank 8 first with empty ones as
    // spaces, 191 zero bytes of filler, and side byte 1 for White.
    QByteArray expected;
    expected += char(64);
    expected += "rnbqkbnrpppppppp" + QByteArray(32, ' ') + "PPPPPPPPRNBQKBNR";
    expected += QByteArray(191, '\0');
    expected += char(1);
    EXPECT_EQ(ReadFile(Files.FileAnswer), expected);
    // No message, and the game goes on unchanged.
    EXPECT_EQ(State(), before);
    // Saving neither reports an error, informs, nor asks anything.
    EXPECT_TRUE(Files.Errors.isEmpty() && Files.Informations.isEmpty() && Files.Questions.isEmpty());
}

TEST_F(FilesTest, SaveAfterWhitesMoveAndLoadGivesBlackToMoveAtMoveOne) {
    TForm1& form = StartWindow();
    Play({{E2, E4}});
    Files.FileAnswer = Path("e4.bwk");
    form.Speichern1Click();
    const QByteArray saved = ReadFile(Files.FileAnswer);
    ASSERT_EQ(saved.size(), 257);
    // After 1. e4 Black is to move, so the side byte is 0.
    EXPECT_EQ(saved[256], 0);

    // Two more half-moves reach move 2, which makes loading ask before the current game is
    // dropped.
    Play({{E7, E5}, {G1, F3}});
    // The status is set by hand so that the check below shows loading clears it.
    form.SetStatus(QStringLiteral("Gültiger Zug"));
    Files.Answers = {true};
    form.Laden1Click();
    EXPECT_EQ(Files.Questions,
              QStringList{QStringLiteral("Soll das aktuelle Spiel wirklich beendet werden?")});
    TChessBrd& board = *form.ChessBrd1;
    // Move 1, side from the file, all castling rights, no en-passant square, empty history.
    EXPECT_EQ(board.Fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    // The record carries no castling or en-passant data. Loading therefore grants every castling
    // right and no en-passant square, although e4 was just played.
    EXPECT_EQ(board.CastlingAllowed(), CastleSet::All());
    EXPECT_EQ(board.EnPassant(), None);
    EXPECT_EQ(board.LastMove(), 1);
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("1"));
    EXPECT_TRUE(form.LogLines().isEmpty());
    EXPECT_EQ(form.Panel1->Caption(), QString()) << "the status line tells of the loaded position";
    EXPECT_FALSE(board.Thinking());
    // The loaded position is the start of the game: nothing to take back below it.
    EXPECT_FALSE(board.TakeBack());
    // One move from the loaded position takes the counter to 2. The first take-back returns to the
    // loaded position, and the second finds nothing below it and leaves the board there.
    Play({{E7, E5}});
    EXPECT_EQ(form.Panel2->Caption(), QStringLiteral("2"));
    form.Zugzurcknehmen1Click();
    EXPECT_EQ(board.Fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
    form.Zugzurcknehmen1Click();
    EXPECT_EQ(board.Fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
}

TEST_F(FilesTest, RoundTripKeepsPlacementAndSide) {
    TForm1& form = StartWindow();
    // Five half-moves including captures. After loading, the placement matches the saved one,
    // Black is to move and the count starts again at 1.
    Play({{E2, E4}, {D7, D5}, {E4, D5}, {D8, D5}, {B1, C3}});
    const std::string placement = form.ChessBrd1->Position();
    Files.FileAnswer = Path("partie.bwk");
    form.Speichern1Click();
    Files.Answers = {true};
    form.Laden1Click();
    EXPECT_EQ(form.ChessBrd1->Position(), placement);
    EXPECT_FALSE(form.ChessBrd1->WhiteToMove());
    EXPECT_EQ(form.ChessBrd1->CurrentMove(), 1);
    EXPECT_TRUE(Files.Errors.isEmpty());
}

TEST_F(FilesTest, WhenLoadingAsksAndWhatCancellingLeaves) {
    struct Case {
        const char* why;
        int moves;       // half-moves played before
        bool chooseFile; // false: the file dialog is cancelled
        bool answer;     // to the question, if asked
        bool asked;
        bool loaded;
    } cases[] = {
        {"move 1: no question", 0, true, false, false, true},
        {"move 1 after White's move: no question", 1, true, false, false, true},
        {"move 2, Yes", 2, true, true, true, true},
        {"move 2, No", 2, true, false, true, false},
        {"dialog cancelled at move 1", 0, false, true, false, false},
        {"dialog cancelled at move 2", 2, false, true, false, false},
    };
    for (const auto& c : cases) {
        TForm1& form = StartWindow();
        WriteFile(Path("kings.bwk"), Record("4k3/8/8/8/8/8/8/4K3", 0));
        const std::vector<MoveOf> moves{{E2, E4}, {E7, E5}};
        // Plays the first c.moves of the two half-moves: 0 or 1 stay at move 1, while 2 reach move
        // 2, where loading asks.
        Play({moves.begin(), moves.begin() + c.moves});
        // An empty answer stands for a cancelled dialog. Cancelling asks no question even at move
        // 2, so the dialog comes before the question.
        Files.FileAnswer = c.chooseFile ? Path("kings.bwk") : QString();
        Files.Answers = {c.answer};
        Files.Questions.clear();
        const TWindowState before = State();
        form.Laden1Click();
        EXPECT_EQ(Files.Questions.size(), c.asked ? 1 : 0) << c.why;
        if (c.loaded) {
            // The kings record has side byte 0, so Black is to move. The FEN shows "-" for
            // castling while the board's set of rights is full, and the test expects both.
            EXPECT_EQ(form.ChessBrd1->Fen(), "4k3/8/8/8/8/8/8/4K3 b - - 0 1") << c.why;
            EXPECT_EQ(form.ChessBrd1->CastlingAllowed(), CastleSet::All()) << c.why;
        } else {
            // Nothing loaded, so the window state must be unchanged, including its position, last
            // move and log.
            EXPECT_EQ(State(), before) << c.why;
        }
        EXPECT_TRUE(Files.Errors.isEmpty()) << c.why;
    }
}

TEST_F(FilesTest, RefusedFilesLeaveTheGameAsItWas) {
    // A rook on e1 checks the king on e8 while the side byte gives White the move, so the record
    // must be refused.
    QByteArray checkedSideNotToMove = Record("4k3/8/8/8/8/8/8/4RK2", 1);
    struct Case {
        const char* why;
        QByteArray bytes; // empty: no such file
        const char* reason;
    } cases[] = {
        {"missing file", {}, "Die Datei gibt es nicht."},
        {"empty file", QByteArray("", 0), "Die Datei ist 0 Bytes lang; ein Spielstand hat 257 Bytes."},
        {"one byte short", Record("4k3/8/8/8/8/8/8/4K3", 1).left(256), "256 Bytes lang"},
        {"side byte 2", Record("4k3/8/8/8/8/8/8/4K3", 2),
         "Das Byte für die Seite am Zug ist 2 statt 0 oder 1."},
        {"no white king", Record("4k3/8/8/8/8/8/8/8", 1), "kein weißer König"},
        {"two black kings", Record("3kk3/8/8/8/8/8/8/4K3", 0), "mehrere schwarze Könige"},
        {"side not to move in check", checkedSideNotToMove,
         "Weiß ist am Zug, obwohl Schwarz im Schach steht."},
        {"fifteen queens a side", Record("qqqqkqqq/qqqqqqqq/8/8/8/8/QQQQQQQQ/QQQQKQQQ", 1),
         "Weiß hat 14 Figuren mehr als zu Beginn, die nur durch Umwandlung entstehen können; es fehlen aber "
         "nur 8 Bauern."},
        {"seventeen pieces", Record("rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKBNR", 1),
         "Weiß hat 17 Steine; eine Seite hat höchstens 16."},
        {"nine pawns", Record("4k3/pppppppp/p7/8/8/8/8/4K3", 1),
         "Schwarz hat 9 Bauern; eine Seite hat höchstens 8."},
    };
    for (const auto& c : cases) {
        TForm1& form = StartWindow();
        Play({{E2, E4}, {E7, E5}, {G1, F3}});
        // Each case writes a file named after its description, so no case reads another case's
        // file.
        const QString path = Path(c.why) + QStringLiteral(".bwk");
        // A default-constructed array is null and means no file at all. The empty-file case uses
        // QByteArray("", 0), which is empty but not null, and so writes a file of 0 bytes.
        if (c.bytes.isNull())
            QFile::remove(path);
        else
            WriteFile(path, c.bytes);
        Files.FileAnswer = path;
        Files.Errors.clear();
        Files.Questions.clear();
        // A yes is queued, yet no question is expected. The file is checked before asking, so a
        // refused file leaves the game at move 2 without a prompt.
        Files.Answers = {true};
        const TWindowState before = State();
        form.Laden1Click();
        EXPECT_EQ(State(), before) << c.why;
        EXPECT_TRUE(Files.Questions.isEmpty()) << c.why << ": a refused file asks nothing";
        ASSERT_EQ(Files.Errors.size(), 1) << c.why;
        const QString message = Files.Errors.front();
        // The message starts with the path in native separators inside German quotes, followed by
        // the reason.
        EXPECT_TRUE(message.startsWith(QStringLiteral("Der Spielstand „") + QDir::toNativeSeparators(path) +
                                       QStringLiteral("“ kann nicht geladen werden: ")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << message.toStdString();
        // The game goes on from where it was.
        EXPECT_TRUE(form.ChessBrd1->TakeBack()) << c.why;
    }
}

TEST_F(FilesTest, PositionTextIsReadAsTheBoardReadsIt) {
    struct Case {
        const char* why;
        QByteArray record;
        const char* fen;
    } cases[] = {
        {"other characters are empty squares",
         [] {
             // Bytes 1, 2 and 40 are text positions 0, 1 and 39, that is A8, B8 and H4, all empty
             // in this position. The odd characters must load as empty squares.
             QByteArray r = Record("4k3/8/8/8/8/8/8/4K3", 1);
             r[1] = 'x', r[2] = '9', r[40] = '*';
             return r;
         }(),
         "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"a short text leaves the rest empty",
         [] {
             QByteArray r = Record("k7/8/8/8/8/8/K7/RRRRRRRR", 0);
             // Length 49 keeps text positions 0 to 48, A8 to A2. The white king on A2 is position
             // 48 and stays, while the rooks from position 56 on lie past the length and are
             // dropped.
             r[0] = char(49); // A8 .. A2: the rooks on rank 1 are cut off
             return r;
         }(),
         "k7/8/8/8/8/8/K7/8 b - - 0 1"},
    };
    for (const auto& c : cases) {
        TForm1& form = StartWindow();
        WriteFile(Path("text.bwk"), c.record);
        Files.FileAnswer = Path("text.bwk");
        // The window is fresh at move 1, so loading asks nothing and no answer needs to be queued.
        form.Laden1Click();
        EXPECT_EQ(form.ChessBrd1->Fen(), c.fen) << c.why;
        EXPECT_TRUE(Files.Errors.isEmpty()) << c.why;
    }
}

TEST_F(FilesTest, SaveIntoAnUnwritableFolderIsReportedAndChangesNothing) {
    TForm1& form = StartWindow();
    Play({{E2, E4}});
    Files.FileAnswer = UnwritablePath("partie.bwk");
    const TWindowState before = State();
    form.Speichern1Click();
    EXPECT_EQ(State(), before);
    ExpectOneErrorNaming(Files.FileAnswer);
    EXPECT_TRUE(Files.Errors.front().contains(QStringLiteral("kann nicht angelegt werden")));
    // The folder still holds only "datei" with its text unchanged, so the failed save created no
    // file anywhere in it.
    EXPECT_EQ(ReadFile(Path("datei")), "kein Ordner");
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("datei")});
}

TEST_F(FilesTest, SavingOverAWriteProtectedFileSaysSo) {
    TForm1& form = StartWindow();
    Files.FileAnswer = Path("alt.bwk");
    WriteFile(Files.FileAnswer, "alt");
    // The old file is made readable only. The save must refuse to replace it, must not blame a
    // folder, and must leave the contents as they were.
    QFile::setPermissions(Files.FileAnswer, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    form.Speichern1Click();
    ExpectOneErrorNaming(Files.FileAnswer);
    EXPECT_TRUE(Files.Errors.front().contains(QStringLiteral("ist schreibgeschützt und wird nicht ersetzt")))
        << Files.Errors.front().toStdString();
    EXPECT_FALSE(Files.Errors.front().contains(QStringLiteral("Ordner")))
        << Files.Errors.front().toStdString();
    EXPECT_EQ(ReadFile(Files.FileAnswer), "alt");
}

// A full disk while saving over a game: the old file stays whole and the user is told.
TEST_F(FilesTest, FullDiskKeepsTheOldSavedGame) {
    TForm1& form = StartWindow();
    Play({{E2, E4}});
    Files.FileAnswer = Path("alt.bwk");
    const QByteArray old = Record("4k3/8/8/8/8/8/8/4K3", 0);
    WriteFile(Files.FileAnswer, old);
    // The save runs in a child process under a file-size limit of 100, far below the 257 bytes of
    // a record. The child hands back its error messages, one per line, as its report.
    const TChildOutcome child = RunWithFileSizeLimit(100, [&] {
        form.Speichern1Click();
        return Files.Errors.join(QLatin1Char('\n')).toUtf8();
    });
    ASSERT_TRUE(child.Ok());
    EXPECT_EQ(QString::fromUtf8(child.Report),
              QStringLiteral(
                  "Die Datei „%1“ konnte nicht geschrieben werden: die Datei wäre größer, als das System "
                  "erlaubt. Eine bisherige Datei dieses Namens bleibt unverändert.")
                  .arg(QDir::toNativeSeparators(Files.FileAnswer)));
    EXPECT_EQ(ReadFile(Files.FileAnswer), old);
    // Listing hidden files too, alt.bwk is the only file left, so nothing half-written remains
    // beside the old record.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("alt.bwk")});
}

TEST_F(FilesTest, FullFileSystemKeepsTheOldSavedGame) {
    TFullFolder full(Path("voll"));
    // TFullFolder needs a file system of its own at "voll". Where it cannot be mounted, the test
    // is skipped rather than failed.
    if (!full.Mounted()) GTEST_SKIP() << "a file system of its own needs root";
    TForm1& form = StartWindow();
    Files.FileAnswer = full.FilePath("alt.bwk");
    const QByteArray old = Record("4k3/8/8/8/8/8/8/4K3", 0);
    WriteFile(Files.FileAnswer, old);
    // Fills the mounted file system so that the save finds no room, while the old file, written
    // before, stays readable.
    ASSERT_TRUE(full.Fill());
    form.Speichern1Click();
    ExpectOneErrorNaming(Files.FileAnswer);
    EXPECT_TRUE(Files.Errors.front().contains(QStringLiteral("der Datenträger ist voll")))
        << Files.Errors.front().toStdString();
    EXPECT_EQ(ReadFile(Files.FileAnswer), old);
}

// A named pipe or a device chosen in "Laden" is refused at once, in a child with a
// deadline so that a block fails the test instead of freezing it.
TEST_F(FilesTest, PipesAndDevicesAreRefusedWithoutBlocking) {
    TForm1& form = StartWindow();
    Play({{E2, E4}, {E7, E5}});
    ASSERT_TRUE(MakeFifo(Path("pipe.bwk")));
    ASSERT_TRUE(MakeZeroDevice(Path("null.bwk")));
    for (const char* name : {"pipe.bwk", "null.bwk"}) {
        Files.FileAnswer = Path(name);
        Files.Answers = {true};
        const TWindowState before = State();
        // Each load runs in a child with a 5000 ms deadline. The report's first line tells whether
        // the window state changed, and the errors follow.
        const TChildOutcome child = RunInChild(
            [&] {
                form.Laden1Click();
                return QByteArray(State() == before ? "unchanged\n" : "changed\n") +
                       Files.Errors.join(QLatin1Char('\n')).toUtf8();
            },
            5000);
        ASSERT_TRUE(child.Ok()) << name << ": blocked or crashed";
        // The pipe and the device get the same message, and the state stays as it was before the
        // load.
        EXPECT_EQ(
            QString::fromUtf8(child.Report),
            QStringLiteral("unchanged\nDer Spielstand „%1“ kann nicht geladen werden: Die Datei ist keine "
                           "gewöhnliche Datei (sondern z. B. ein Ordner, eine benannte Pipe oder ein Gerät).")
                .arg(QDir::toNativeSeparators(Path(name))));
    }
}

TEST_F(FilesTest, SavingReplacesAnExistingFileWithoutAsking) {
    TForm1& form = StartWindow();
    // A 1000-byte file is replaced by a 257-byte record, so no trace of the longer old file's tail
    // survives, and no question is asked.
    WriteFile(Path("alt.bwk"), QByteArray(1000, 'x'));
    Files.FileAnswer = Path("alt.bwk");
    form.Speichern1Click();
    EXPECT_EQ(ReadFile(Files.FileAnswer).size(), 257);
    EXPECT_TRUE(Files.Questions.isEmpty());
}
} // namespace

namespace {
// Positions that pass the check but no sane game reaches: nine queens a side, pawns on
// their first rank. The engine may think about them for long; a new game and a take-back still
// stop it and answer, and closing the window does not wait for it either.
TEST_F(FilesTest, AbsurdLoadedPositionsStayPlayable) {
    struct Case {
        const char* why;
        const char* placement;
        bool whiteToMove;
        std::vector<MoveOf> moves; // played by hand before the computer takes White
    } cases[] = {
        {"nine queens a side", "qqqqkqqq/q7/8/8/8/8/Q7/QQQQKQQQ", false, {}},
        {"pawns on their first rank", "pppkpppp/8/8/8/8/8/8/PPPPKPPP", true, {{E1, E2}, {D8, D7}}},
    };
    for (const auto& c : cases) {
        TForm1& form = StartWindow();
        // The engine starts once the board is on screen.
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        WriteFile(Path("absurd.bwk"),
                  QByteArray::fromStdString(EncodeSavedGame(Placement(c.placement), c.whiteToMove)));
        Files.FileAnswer = Path("absurd.bwk");
        form.Laden1Click();
        ASSERT_TRUE(Files.Errors.isEmpty())
            << c.why << ": " << Files.Errors.join(QLatin1Char('\n')).toStdString();
        TChessBrd& board = *form.ChessBrd1;
        // Loading must not start a search by itself, even though the window is shown.
        EXPECT_FALSE(board.Thinking()) << c.why << ": loading leaves the engine parked";
        Play(c.moves);

        // The computer takes the side to move and thinks about the odd position for a while.
        if (board.WhiteToMove())
            board.SetComputerPlaysWhite(true);
        else
            board.SetComputerPlaysBlack(true);
        QTest::qWait(300);
        // Only the pawns case has moves to take back. The take-back must stop the search and must
        // not leave the game further on than before. The search is then started again so that Neu
        // meets a thinking engine.
        if (!c.moves.empty()) {
            const int before = board.CurrentMove();
            form.Zugzurcknehmen1Click();
            EXPECT_FALSE(board.Thinking()) << c.why;
            EXPECT_LE(board.CurrentMove(), before) << c.why;
            board.StartThinking();
            QTest::qWait(100);
        }
        Files.Answers = {true};
        // The answer queued above confirms Neu. The start position must appear even though the
        // engine was busy.
        form.Neu1Click();
        EXPECT_EQ(board.Fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1") << c.why;
        // The odd position's search is over; a computer playing White opens the new game.
        if (board.ComputerPlaysWhite()) {
            // In the pawns case the computer plays White, so it must make the first move of the
            // new game within 20 s. In the queens case it plays Black and must be idle while White
            // is to move.
            QTRY_VERIFY_WITH_TIMEOUT(!board.WhiteToMove(), 20000);
        } else {
            EXPECT_FALSE(board.Thinking()) << c.why;
        }
        // Both sides are handed back to the user before the next case opens its own window.
        board.SetComputerPlaysWhite(false);
        board.SetComputerPlaysBlack(false);
    }
}
} // namespace
