// The replay: the recorded game shown again from its start, one half-move per tick of
// Timer1, on the board itself. Only GotoMove and StepForward move the board, so a replay
// writes no log line, plays no sound and leaves the turn clips alone.

#include "Form1.h"

#include <QTimer>

void TForm1::Wiederholung1Click() {
    SetStatus(QStringLiteral("Wiederholung"));
    FReplayCursor.Show();
    // A game set up with Black to move, or not moved from at all, has no position of its
    // own before White's first move; it is replayed from the first position it recorded.
    ChessBrd1->GotoFirstMove();
    // Started again while running, the count starts over too.
    Timer1->start();
}

void TForm1::Timer1Timer() {
    // The last position stays one more interval before the replay ends.
    if (!ChessBrd1->StepForward()) {
        FReplayCursor.Hide();
        SetStatus(QString());
        Timer1->stop();
    }
    SetCounter(ChessBrd1->CurrentMove());
}

void TForm1::Wiederholungbeenden1Click() {
    // The board stays where the replay was, and so does the status line.
    Timer1->stop();
    FReplayCursor.Hide();
}
