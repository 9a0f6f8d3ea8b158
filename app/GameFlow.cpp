// The window's side of a game: the board's events written into the move log, the counter,
// the status line, the turn clips and the sounds; new game and take-back.

#include "Form1.h"

#include <QAction>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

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
    SetStatus(ChessBrd1->WhiteToMove() ? QStringLiteral("Weiß im Schachmatt")
                                       : QStringLiteral("Schwarz im Schachmatt"));
    AppendLogLine(QStringLiteral("---> ") + Panel1->Caption());
    AppendLogLine(QString());
    Dialogs().Inform(this, QStringLiteral("Schachmatt."));
}

void TForm1::ChessBrd1IllegalMove(TChessGame*, Square) {
    SetStatus(QStringLiteral("Ungültiger Zug"));
    PlaySound(QStringLiteral("Invalid.wav"));
}

// ---- Menu actions on the game ------------------------------------------------------------

void TForm1::Neu1Click() {
    if (ChessBrd1->CurrentMove() != 1 &&
        !Dialogs().Confirm(this, QStringLiteral("Möchten Sie das aktuelle Spiel wirklich abbrechen?")))
        return;
    ChessBrd1->NewGame();
    if (Ein1->isChecked()) {
        if (s->Active()) s->SetActive(false);
        w->SetActive(true);
    }
    SetCounter(ChessBrd1->CurrentMove());
    ClearLog();
}

void TForm1::Zugzurcknehmen1Click() {
    if (ChessBrd1->CurrentMove() <= 1) return;
    ChessBrd1->TakeBack();
    AppendLogLine(QStringLiteral("***Zugrücknahme***"));
    AppendLogLine(QString());
    SetCounter(ChessBrd1->CurrentMove());
}
