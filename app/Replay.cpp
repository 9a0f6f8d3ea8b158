// The replay: the recorded game shown again from its start, one half-move per tick of
// Timer1, on the board itself. Only GotoMove and StepForward move the board, so a replay
// writes no log line, plays no sound and leaves the turn clips alone. While it runs the
// board takes no move by mouse, and whatever would change the game stops it first.

#include "Form1.h"

#include <QTimer>

bool TForm1::Replaying() const {
    return Timer1->isActive();
}

void TForm1::Wiederholung1Click() {
    SetStatus(QStringLiteral("Wiederholung"));
    FReplayCursor.Show();
    ChessBrd1->SetMovesByMouse(false);
    // Play may go on from an earlier position and end the game again.
    FDrawAnnounced = false;
    // A game set up with Black to move, or not moved from at all, has no position of its
    // own before White's first move; it is replayed from the first position it recorded.
    ChessBrd1->GotoFirstMove();
    SetCounter(ChessBrd1->CurrentMove());
    // Started again while running, the count starts over too.
    Timer1->start();
}

void TForm1::Timer1Timer() {
    // The last position stays one more interval before the replay ends.
    if (!ChessBrd1->StepForward()) {
        StopReplay();
        LetComputerMove();
    }
    SetCounter(ChessBrd1->CurrentMove());
}

void TForm1::Wiederholungbeenden1Click() {
    // The board stays where the replay was, and the game goes on from there.
    const bool replaying = Replaying();
    StopReplay();
    if (replaying) LetComputerMove();
}

void TForm1::StopReplay() {
    FReplayCursor.Hide();
    if (!Replaying()) return;
    Timer1->stop();
    ChessBrd1->SetMovesByMouse(true);
    SetStatus(PositionStatus());
}
