// The window's side of a game: the board's events written into the move log, the counter,
// the status line, the turn clips and the sounds; new game and take-back.

#include "Form1.h"

#include <QAction>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <utility>

QString SquareText(Square sq) {
    const int s = int(sq) - 1;
    return QString(QLatin1Char("ABCDEFGH"[s % 8])) + QLatin1Char('-') + QString::number(8 - s / 8);
}

// ---- Log, counter, status line ----------------------------------------------------------

QStringList TForm1::LogLines() const {
    QStringList lines;
    if (FLogLineCount == 0) return lines;
    for (QTextBlock block = memo1->document()->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines;
}

void TForm1::AppendLogLine(const QString& line) {
    QTextCursor cursor(memo1->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(memo1->palette().color(QPalette::Text));
    format.setFont(memo1->font());
    // An empty document already holds one empty block, which takes the first line.
    if (FLogLineCount > 0) cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(line, format);
    ++FLogLineCount;
    memo1->setTextCursor(cursor);
    memo1->ensureCursorVisible();
}

void TForm1::ClearLog() {
    memo1->clear();
    FLogLineCount = 0;
}

void TForm1::SetCounter(int moveNumber) {
    Panel2->SetCaption(QString::number(moveNumber));
}

void TForm1::SetStatus(const QString& text) {
    Panel1->SetCaption(text);
}

void TForm1::PlaySound(const QString& fileName) {
    if (!Ein2->isChecked()) return;
    krach->Play(ProgramFolder() + fileName);
}

// ---- Board events ------------------------------------------------------------------------

void TForm1::ChessBrd1LegalMove(TChessGame*, Square oldSq, Square newSq) {
    const bool animations = Ein1->isChecked();
    QString side;
    bool computerMoved;
    if (!ChessBrd1->WhiteToMove()) {
        if (animations) {
            w->SetActive(false);
            s->SetActive(true);
        }
        // The counter still shows the number of the move just made.
        AppendLogLine(QStringLiteral("Zug Nr. ") + Panel2->Caption() + QLatin1Char(':'));
        side = QStringLiteral("Weiß ");
        computerMoved = !ChessBrd1->ComputerPlaysBlack();
    } else {
        if (animations) {
            s->SetActive(false);
            w->SetActive(true);
        }
        AppendLogLine(QStringLiteral("Gegenzug:"));
        side = QStringLiteral("Schwarz ");
        computerMoved = !ChessBrd1->ComputerPlaysWhite();
    }
    // The computer plays exactly one side, so this sounds after each of its moves.
    if (computerMoved) PlaySound(QStringLiteral("Fertig.wav"));

    SetStatus(QStringLiteral("Gültiger Zug"));
    SetCounter(ChessBrd1->CurrentMove());
    AppendLogLine(side + QStringLiteral("zieht von ") + SquareText(oldSq) + QStringLiteral(" nach ") +
                  SquareText(newSq));
    AppendLogLine(Panel1->Caption());
    AppendLogLine(QString());
}

void TForm1::ChessBrd1Check(TChessGame*, Square, Square) {
    SetStatus(ChessBrd1->WhiteToMove() ? QStringLiteral("Schach (weiß)")
                                       : QStringLiteral("Schach (schwarz)"));
    AppendLogLine(QStringLiteral("---> ") + Panel1->Caption());
    AppendLogLine(QString());
}

void TForm1::ChessBrd1Mate(TChessGame*, Square, Square) {
    const bool whiteMated = ChessBrd1->WhiteToMove();
    SetStatus(whiteMated ? QStringLiteral("Weiß im Schachmatt") : QStringLiteral("Schwarz im Schachmatt"));
    AppendLogLine(QStringLiteral("---> ") + Panel1->Caption());
    AppendLogLine(QString());
    // Nobody is to move any more: both clips rest on their dim frame.
    w->SetActive(false);
    s->SetActive(false);
    Dialogs().Inform(this, whiteMated ? QStringLiteral("Schachmatt. Schwarz gewinnt.")
                                      : QStringLiteral("Schachmatt. Weiß gewinnt."));
}

// ---- Draws: each cause is noted as the board raises it, and the move's one OnDraw
// announces them together, so a move that ends the game twice shows one box.

namespace {
struct DrawText {
    const char* Log;    // the log line after "---> "
    const char* Status; // short enough for the status line
};
constexpr DrawText DrawTexts[] = {
    {"Patt", "Patt"},
    {"Remis durch dreifache Stellungswiederholung", "Remis (Wiederholung)"},
    {"Remis: zu wenig Material zum Mattsetzen", "Remis (zu wenig Material)"},
};
} // namespace

void TForm1::ChessBrd1StaleMate(TChessGame*, Square, Square) {
    FDrawCauses.push_back(StaleMateDraw);
}

void TForm1::ChessBrd1ThreefoldPosition(TChessGame*) {
    FDrawCauses.push_back(RepetitionDraw);
}

void TForm1::ChessBrd1NoMatingMaterial(TChessGame*) {
    FDrawCauses.push_back(MaterialDraw);
}

void TForm1::ChessBrd1Draw(TChessGame*) {
    const std::vector<DrawCause> causes = std::exchange(FDrawCauses, {});
    // Without mating material the board says so after every further move; the game ended
    // at the first.
    if (causes.empty() || FDrawAnnounced) return;
    FDrawAnnounced = true;
    for (DrawCause cause : causes) {
        AppendLogLine(QStringLiteral("---> ") + QString::fromUtf8(DrawTexts[cause].Log));
        AppendLogLine(QString());
    }
    const DrawText& first = DrawTexts[causes.front()];
    SetStatus(QString::fromUtf8(first.Status));
    QString box = QString::fromUtf8(first.Log) + QLatin1Char('.');
    if (causes.front() == StaleMateDraw) box += QStringLiteral(" Die Partie ist remis.");
    Dialogs().Inform(this, box);
}

void TForm1::ChessBrd1IllegalMove(TChessGame*, Square) {
    if (Replaying())
        SetStatus(QStringLiteral("Wiederholung läuft"));
    else if (ChessBrd1->IsThreefoldRepetition() || IsStaleMate())
        SetStatus(QStringLiteral("Die Partie ist remis."));
    else
        SetStatus(QStringLiteral("Ungültiger Zug"));
    PlaySound(QStringLiteral("Invalid.wav"));
}

bool TForm1::IsStaleMate() const {
    return !ChessBrd1->HasLegalMove() && !KingInCheck(ChessBrd1->Position(), ChessBrd1->WhiteToMove());
}

QString TForm1::PositionStatus() const {
    const bool white = ChessBrd1->WhiteToMove();
    if (ChessBrd1->IsThreefoldRepetition()) return QString::fromUtf8(DrawTexts[RepetitionDraw].Status);
    const bool check = KingInCheck(ChessBrd1->Position(), white);
    if (!ChessBrd1->HasLegalMove()) {
        if (!check) return QString::fromUtf8(DrawTexts[StaleMateDraw].Status);
        return white ? QStringLiteral("Weiß im Schachmatt") : QStringLiteral("Schwarz im Schachmatt");
    }
    if (check) return white ? QStringLiteral("Schach (weiß)") : QStringLiteral("Schach (schwarz)");
    return QString();
}

void TForm1::LetComputerMove() {
    // The engine searches only when the side to move is the computer's and has a move.
    ChessBrd1->StartThinking();
}

void TForm1::PositionChanged() {
    FDrawAnnounced = false;
    FDrawCauses.clear();
    SetCounter(ChessBrd1->CurrentMove());
    SetStatus(PositionStatus());
}

bool TForm1::ConfirmAbandon(const QString& question) {
    // The recorded game counts, not the move a replay happens to show.
    return ChessBrd1->LastMove() <= 1 || Dialogs().Confirm(this, question);
}

// ---- Menu actions on the game ------------------------------------------------------------

void TForm1::Neu1Click() {
    if (!ConfirmAbandon(QStringLiteral("Möchten Sie das aktuelle Spiel wirklich abbrechen?"))) return;
    StopReplay();
    ChessBrd1->NewGame();
    if (Ein1->isChecked()) {
        if (s->Active()) s->SetActive(false);
        w->SetActive(true);
    }
    ClearLog();
    PositionChanged();
    // The computer opens a new game when it plays White.
    LetComputerMove();
}

void TForm1::Zugzurcknehmen1Click() {
    if (ChessBrd1->CurrentMove() <= 1) return;
    StopReplay();
    ChessBrd1->TakeBack();
    // The game may end again on the next move.
    FDrawAnnounced = false;
    // A take-back out of a mate gives the turn clip back to the side to move.
    if (Ein1->isChecked() && !w->Active() && !s->Active())
        (ChessBrd1->WhiteToMove() ? w : s)->SetActive(true);
    AppendLogLine(QStringLiteral("***Zugrücknahme***"));
    AppendLogLine(QString());
    SetCounter(ChessBrd1->CurrentMove());
}
