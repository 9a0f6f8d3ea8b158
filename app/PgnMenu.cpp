// Whole games as PGN and positions as FEN: the items after the window's own ones in "&Spiel"
// and "&Optionen", and the game files a user names on the command line.

#include "Form1.h"

#include "AtomicFile.h"
#include "Fen.h"
#include "Pgn.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace {
// The filter and suffix serve both the save and the open dialog, and OpenGameFile compares a
// file's suffix with PgnSuffix, ignoring case, to choose the PGN loader.
const QString PgnFilter = QStringLiteral("PGN-Partien|*.pgn");
const QString PgnSuffix = QStringLiteral("pgn");

// A game file is a few kilobytes; anything far beyond is no game of ours.
constexpr qint64 MaxPgnFileSize = 2 * 1024 * 1024;

// The whole file, or nothing and the reason. A fifo, a device or a folder is refused
// without being read, so the window never waits on it.
std::optional<QByteArray> ReadRegularFile(const QString& path, QString* reason) {
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK keeps open() from waiting on a fifo that has no writer, so the type check below
    // runs before anything can block; O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *reason = QStringLiteral("Die Datei lässt sich nicht öffnen.");
        return std::nullopt;
    }
    struct stat info {};
    // fstat works on the descriptor already open, so the file whose type is checked is the same
    // file that is read, even if the path is replaced in the meantime.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        *reason = QStringLiteral("Das ist keine gewöhnliche Datei.");
        return std::nullopt;
    }
    // A file that is too large is refused before any read: a 3 MiB file has 3145728 bytes, more
    // than 2097152, and the message gives both numbers.
    if (info.st_size > MaxPgnFileSize) {
        ::close(fd);
        *reason = QStringLiteral("Die Datei ist mit %1 Bytes zu groß; gelesen werden Dateien bis %2 Bytes.")
                      .arg(qint64(info.st_size))
                      .arg(MaxPgnFileSize);
        return std::nullopt;
    }
    QByteArray bytes;
    char buffer[65536];
    // The loop reads until read() returns 0, and it checks the size again because the file can
    // grow after fstat. Thirty-two full 64 KiB chunks make exactly 2097152 bytes, which is still
    // accepted; a 33rd chunk makes 2162688 bytes and the read fails.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            ::close(fd);
            *reason = QStringLiteral("Die Datei lässt sich nicht lesen.");
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, qsizetype(n));
        if (bytes.size() > MaxPgnFileSize) {
            ::close(fd);
            *reason = QStringLiteral("Die Datei ist zu groß; gelesen werden Dateien bis %1 Bytes.")
                          .arg(MaxPgnFileSize);
            return std::nullopt;
        }
    }
    ::close(fd);
    return bytes;
}

// Answers the open dialog with a file chosen beforehand and passes every other box on.
class TChosenFileDialogs : public TDialogs {
public:
    TChosenFileDialogs(TDialogs& inner, QString path) : FInner(inner), FPath(std::move(path)) {}
    // A No is passed back to the caller and also remembered, so OpenGameFile reports a load the
    // user declined as a failure.
    bool Confirm(QWidget* parent, const QString& text) override {
        const bool yes = FInner.Confirm(parent, text);
        Refused = Refused || !yes;
        return yes;
    }
    void Inform(QWidget* parent, const QString& text) override { FInner.Inform(parent, text); }
    // Every error shown marks the load as refused, whatever Laden1Click does after it.
    void Error(QWidget* parent, const QString& text) override {
        Refused = true;
        FInner.Error(parent, text);
    }
    void ShowModal(QDialog& dialog) override { FInner.ShowModal(dialog); }
    // The parent, filter and suffix are ignored. The preset path is returned without showing a
    // dialog, so Laden1Click's own open step picks up the file named on the command line.
    QString OpenFileName(QWidget*, const QString&, const QString&) override { return FPath; }
    QString SaveFileName(QWidget* parent, const QString& filter, const QString& suffix) override {
        return FInner.SaveFileName(parent, filter, suffix);
    }
    bool PrintSetup(QWidget* parent, QPrinter& printer) override {
        return FInner.PrintSetup(parent, printer);
    }

    // An error was shown or a question answered No.
    bool Refused = false;

private:
    TDialogs& FInner;
    QString FPath;
};

// The board's events, taken off while a game is put on it and given back afterwards.
struct TBoardEvents {
    // The constructor swaps each handler into the struct and leaves the board holding the struct's
    // default-constructed values. The destructor moves the originals back, which also replaces any
    // handler set on the board in between, such as the check and mate lambdas in LoadPgnFile,
    // before they can be called with their captured locals gone.
    explicit TBoardEvents(TChessGame& board) : Board(board) {
        std::swap(LegalMove, board.OnLegalMove);
        std::swap(Capture, board.OnCapture);
        std::swap(Promotion, board.OnPromotion);
        std::swap(Castle, board.OnCastle);
        std::swap(Check, board.OnCheck);
        std::swap(Mate, board.OnMate);
        std::swap(StaleMate, board.OnStaleMate);
        std::swap(NoMatingMaterial, board.OnNoMatingMaterial);
        std::swap(ThreefoldPosition, board.OnThreefoldPosition);
        std::swap(Draw, board.OnDraw);
        std::swap(Paint, board.OnPaint);
    }
    ~TBoardEvents() {
        Board.OnLegalMove = std::move(LegalMove);
        Board.OnCapture = std::move(Capture);
        Board.OnPromotion = std::move(Promotion);
        Board.OnCastle = std::move(Castle);
        Board.OnCheck = std::move(Check);
        Board.OnMate = std::move(Mate);
        Board.OnStaleMate = std::move(StaleMate);
        Board.OnNoMatingMaterial = std::move(NoMatingMaterial);
        Board.OnThreefoldPosition = std::move(ThreefoldPosition);
        Board.OnDraw = std::move(Draw);
        Board.OnPaint = std::move(Paint);
    }
    TChessGame& Board;
    TMoveEvent LegalMove, Castle, Check, Mate, StaleMate;
    TCaptureEvent Capture;
    TPromotionEvent Promotion;
    TNotifyEvent NoMatingMaterial, ThreefoldPosition, Draw, Paint;
};
} // namespace

void TForm1::CreatePgnMenus() {
    // Adds an item to the menu, connects its triggered signal to the given member handler and
    // returns the action, so the caller can keep it in the form's field.
    auto item = [this](QMenu* menu, const QString& caption, void (TForm1::*handler)()) {
        QAction* action = menu->addAction(caption);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    N9 = Spiel1->addSeparator();
    PartiealsPGNspeichern1 =
        item(Spiel1, QStringLiteral("Partie als PGN speichern …"), &TForm1::PartiealsPGNspeichern1Click);
    PartieausPGNladen1 =
        item(Spiel1, QStringLiteral("Partie aus PGN laden …"), &TForm1::PartieausPGNladen1Click);
    N10 = Optionen1->addSeparator();
    StellungkopierenFEN1 =
        item(Optionen1, QStringLiteral("Stellung kopieren (FEN)"), &TForm1::StellungkopierenFEN1Click);
    StellungeinfgenFEN1 =
        item(Optionen1, QStringLiteral("Stellung einfügen (FEN)"), &TForm1::StellungeinfgenFEN1Click);
}

// An empty path means the dialog was cancelled. Otherwise the recorded moves get the tags below
// and the board's result, and the text is written through WriteFileAtomically; if the write fails,
// its error text is shown.
void TForm1::PartiealsPGNspeichern1Click() {
    const QString path = Dialogs().SaveFileName(this, PgnFilter, PgnSuffix);
    if (path.isEmpty()) return;
    PgnGame game = RecordedGame(*ChessBrd1);
    // At search depth 3, the side the computer plays is named "Brettwerk (Tiefe 3)".
    const std::string computer = "Brettwerk (Tiefe " + std::to_string(ChessBrd1->SearchDepth()) + ")";
    game.SetTag("Event", "Brettwerk");
    game.SetTag("Site", "?");
    // PGN dates use the form yyyy.MM.dd.
    game.SetTag("Date", QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")).toStdString());
    game.SetTag("Round", "-");
    game.SetTag("White", ChessBrd1->ComputerPlaysWhite() ? computer : "Spieler");
    game.SetTag("Black", ChessBrd1->ComputerPlaysBlack() ? computer : "Spieler");
    game.Result = ResultOf(*ChessBrd1);
    QString error;
    if (!WriteFileAtomically(path, QByteArray::fromStdString(WritePgn(game)), &error))
        Dialogs().Error(this, error);
}

void TForm1::PartieausPGNladen1Click() {
    const QString path = Dialogs().OpenFileName(this, PgnFilter, PgnSuffix);
    if (path.isEmpty()) return;
    LoadPgnFile(path);
}

// Returns false when reading or parsing fails or the user keeps the current game, and true
// otherwise. Parsing comes before the question, so a broken file changes nothing and asks nothing.
bool TForm1::LoadPgnFile(const QString& path) {
    const QString prefix =
        QStringLiteral("Die Partie „%1“ kann nicht geladen werden: ").arg(QDir::toNativeSeparators(path));
    // The whole file is read and every move checked before anything changes.
    QString reason;
    const std::optional<QByteArray> bytes = ReadRegularFile(path, &reason);
    if (!bytes) {
        Dialogs().Error(this, prefix + reason);
        return false;
    }
    PgnGame game;
    std::string error;
    if (!ReadPgn(std::string_view(bytes->constData(), std::size_t(bytes->size())), game, &error)) {
        Dialogs().Error(this, prefix + QString::fromStdString(error) + QLatin1Char('.'));
        return false;
    }
    if (!ConfirmAbandon(QStringLiteral("Soll das aktuelle Spiel wirklich beendet werden?"))) return false;
    StopReplay();
    QStringList log;
    QString status;
    {
        // The moves go into the board's recorded history as if played, without the sounds,
        // boxes and slides of a game in progress; the log is written below in its own form.
        TBoardEvents quiet(*ChessBrd1);
        // Moves are applied without slides; the old setting is restored inside the scope, before
        // the board's events come back.
        const bool animate = ChessBrd1->AnimateMoves();
        ChessBrd1->SetAnimateMoves(false);
        ChessBrd1->NewGame();
        // An empty StartFen leaves the start position that NewGame set up.
        if (!game.StartFen.empty()) ChessBrd1->SetFen(game.StartFen);
        bool check = false, mate = false;
        // Inside this scope these two handlers are the board's only events. They record whether
        // the move just played gave check or mate, and both flags are cleared again before each
        // move.
        ChessBrd1->OnCheck = [&check](TChessGame*, Square, Square) { check = true; };
        ChessBrd1->OnMate = [&mate](TChessGame*, Square, Square) { mate = true; };
        for (const ChessMove& move : game.Moves) {
            const bool white = ChessBrd1->WhiteToMove();
            // The number is read before the move, so it labels the move White is about to play.
            const int number = ChessBrd1->CurrentMove();
            check = mate = false;
            // On failure the loop stops, keeping the log of the moves played so far.
            if (!PlayChessMove(*ChessBrd1, move)) break; // cannot happen: the reader played it
            // White's move is headed "Zug Nr. n:" and Black's reply "Gegenzug:". Each is followed
            // by "Gültiger Zug" and an empty line.
            if (white) {
                log << QStringLiteral("Zug Nr. %1:").arg(number);
                log << QStringLiteral("Weiß zieht von ") + SquareText(move.From) + QStringLiteral(" nach ") +
                           SquareText(move.To);
            } else {
                log << QStringLiteral("Gegenzug:");
                log << QStringLiteral("Schwarz zieht von ") + SquareText(move.From) +
                           QStringLiteral(" nach ") + SquareText(move.To);
            }
            status = QStringLiteral("Gültiger Zug");
            log << status << QString();
            // After a move it is the side in check that is to move. After Black gives mate,
            // WhiteToMove() is true, so the status reads "Weiß im Schachmatt".
            const bool whiteInCheck = ChessBrd1->WhiteToMove();
            if (check) {
                status = whiteInCheck ? QStringLiteral("Schach (weiß)") : QStringLiteral("Schach (schwarz)");
                log << QStringLiteral("---> ") + status << QString();
            }
            if (mate) {
                status = whiteInCheck ? QStringLiteral("Weiß im Schachmatt")
                                      : QStringLiteral("Schwarz im Schachmatt");
                log << QStringLiteral("---> ") + status << QString();
            }
        }
        ChessBrd1->SetAnimateMoves(animate);
    }
    // The log is rebuilt only after the scope ends, once the board's own events are back.
    ClearLog();
    for (const QString& line : log) AppendLogLine(line);
    PositionChanged();
    // status holds the outcome of the last move. It stays empty only for a game without moves, and
    // then the current status line is left as it is.
    if (!status.isEmpty()) SetStatus(status);
    if (Ein1->isChecked()) {
        w->SetActive(ChessBrd1->WhiteToMove());
        s->SetActive(!ChessBrd1->WhiteToMove());
    }
    // As after loading a position: the computer moves when the imported game leaves it to move.
    LetComputerMove();
    return true;
}

void TForm1::StellungkopierenFEN1Click() {
    QGuiApplication::clipboard()->setText(QString::fromStdString(PositionFen(*ChessBrd1)));
}

void TForm1::StellungeinfgenFEN1Click() {
    // Trimming drops the spaces and line breaks that often come with copied text, which would
    // otherwise make the parse fail.
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    const QString prefix =
        QStringLiteral("Die Stellung aus der Zwischenablage kann nicht übernommen werden: ");
    if (text.isEmpty()) {
        Dialogs().Error(this, prefix + QStringLiteral("Die Zwischenablage enthält keinen Text."));
        return;
    }
    const std::string fen = text.toStdString();
    std::string error;
    // The text is checked before the question, so invalid text leaves the game untouched and asks
    // nothing.
    if (!ParsePlayableFen(fen, &error)) {
        Dialogs().Error(this, prefix + QString::fromStdString(error) + QLatin1Char('.'));
        return;
    }
    if (!ConfirmAbandon(QStringLiteral("Möchten Sie das aktuelle Spiel wirklich abbrechen?"))) return;
    StopReplay();
    // The board is reset and then given the position, in the same order LoadPgnFile uses.
    ChessBrd1->NewGame();
    ChessBrd1->SetFen(fen);
    if (Ein1->isChecked()) {
        w->SetActive(ChessBrd1->WhiteToMove());
        s->SetActive(!ChessBrd1->WhiteToMove());
    }
    ClearLog();
    PositionChanged();
    LetComputerMove();
}

// The suffix is compared ignoring case, so "Partie.PGN" also goes to LoadPgnFile. Any other name
// is treated as a saved game. A path that does not exist passes the check below and is left to
// Laden1Click's own messages.
bool TForm1::OpenGameFile(const QString& path) {
    if (QFileInfo(path).suffix().compare(PgnSuffix, Qt::CaseInsensitive) == 0) return LoadPgnFile(path);
    // A fifo or a device named at start would hold the window before it ever shows.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        Dialogs().Error(this, QStringLiteral("Der Spielstand „%1“ kann nicht geladen werden: Das ist keine "
                                             "gewöhnliche Datei.")
                                  .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // A saved game goes through "&Laden" itself, its checks and its messages included, with
    // the file dialog answered by the name given.
    TDialogs& own = Dialogs();
    // The wrapper is installed only for the call to Laden1Click and replaced by the window's own
    // dialogs right after it, since it lives on this stack frame. The result is true unless an
    // error was shown or a question was answered No.
    TChosenFileDialogs chosen(own, path);
    SetDialogs(&chosen);
    Laden1Click();
    SetDialogs(&own);
    return !chosen.Refused;
}
