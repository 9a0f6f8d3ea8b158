// Marks on the squares: the last move, a king in check, the squares a held piece may go
// to, and the hint. A mark is painted over a square's background whenever the square is
// painted, so the partial redraws of moves and history steps keep it, and a square whose
// marks change is redrawn by the same protocol as a move.

#include "ChessBrd.h"

#include "QtMainThreadCall.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <utility>

namespace {
enum MarkPicture { LastMovePicture, CheckPicture, HintPicture, TargetEmptyPicture, TargetTakenPicture };

const QColor LastMoveTint(255, 220, 0, 110);
const QColor CheckTint(235, 0, 0, 150);
const QColor HintTint(0, 130, 255, 90);
const QColor HintFrame(0, 80, 230);
const QColor TargetColour(0, 120, 0, 170);
} // namespace

void TChessBrd::SetMarkLastMove(bool value) {
    FMarkLastMove = value;
    UpdateMarks();
}

void TChessBrd::SetMarkCheck(bool value) {
    FMarkCheck = value;
    UpdateMarks();
}

void TChessBrd::SetShowTargets(bool value) {
    FShowTargets = value;
    UpdateMarks();
}

bool TChessBrd::LastMoveSquares(Square& From, Square& To) const {
    // The position before this one; the game's first position has none.
    int n = FCurrentMove;
    bool white = FWhiteToMove;
    if (white) --n;
    white = !white;
    if (n < FFirstMove || (n == FFirstMove && white && !FFirstWhiteToMove)) return false;
    const MoveInfo& before = HistoryRecord(n, white);
    if (before.Placement.size() != 64 || !IsSquare(before.FromSq) || !IsSquare(before.ToSq)) return false;
    // A board set by hand since then does not show that move's outcome.
    const int mover = white ? 1 : 0;
    if (PieceColorOfLetter(before.Placement[std::size_t(before.FromSq - 1)]) != mover) return false;
    if (FBoard[before.FromSq] != ' ' || PieceColor(before.ToSq) != mover) return false;
    From = before.FromSq;
    To = before.ToSq;
    return true;
}

std::array<std::uint8_t, 65> TChessBrd::WantedMarks() const {
    std::array<std::uint8_t, 65> marks{};
    Square from = None, to = None;
    if (FMarkLastMove && LastMoveSquares(from, to)) {
        marks[from] |= LastMoveMark;
        marks[to] |= LastMoveMark;
    }
    if (FMarkCheck) {
        const bool whiteInCheck = WhiteKingAttackedAfter(None, None);
        const bool blackInCheck = BlackKingAttackedAfter(None, None);
        for (int s = A8; s <= H1; ++s)
            if ((FBoard[s] == 'K' && whiteInCheck) || (FBoard[s] == 'k' && blackInCheck)) marks[s] |= CheckMark;
    }
    if (IsSquare(FHintFrom) && IsSquare(FHintTo)) {
        marks[FHintFrom] |= HintMark;
        marks[FHintTo] |= HintMark;
    }
    // No target is offered while the engine thinks: no drop would be taken.
    if (FShowTargets && FDragPhase != DragPhase::Idle && IsSquare(FDragSquare) && !Thinking())
        for (int s = A8; s <= H1; ++s)
            if (IsLegalMove(FDragSquare, s)) marks[s] |= TargetMark;
    return marks;
}

bool TChessBrd::Lifted(Square Sq) const {
    return Sq == FDragSquare && FDragPhase == DragPhase::Dragging && FImageList.Dragging();
}

void TChessBrd::UpdateMarks() {
    const std::array<std::uint8_t, 65> wanted = WantedMarks();
    bool changed = false;
    for (int s = A8; s <= H1; ++s) {
        if (wanted[s] == FMarks[s]) continue;
        FMarks[s] = wanted[s];
        PaintSquare(Square(s));
        if (FBoard[s] != ' ' && !Lifted(Square(s))) DrawPiece(Square(s), FBoard[s]);
        changed = true;
    }
    if (changed) DrawBoardLines();
}

void TChessBrd::BuildMarkImages() {
    const int S = std::max(FSizeOfSquare, 1);
    FMarkImageSize = FSizeOfSquare;
    // Drawn at the canvas's density, in the square's logical coordinates.
    const qreal ratio = FCanvas.Ratio();
    FMarkImageRatio = ratio;
    auto blank = [S, ratio] {
        const int pixels = qRound(S * ratio);
        QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        return image;
    };
    for (QImage& image : FMarkImages) image = blank();
    FMarkImages[LastMovePicture].fill(LastMoveTint);
    FMarkImages[CheckPicture].fill(CheckTint);
    {
        QPainter p(&FMarkImages[HintPicture]);
        p.fillRect(0, 0, S, S, HintTint);
        const int w = std::max(2, S / 12);
        p.setPen(Qt::NoPen);
        p.setBrush(HintFrame);
        p.drawRect(0, 0, S, w);
        p.drawRect(0, S - w, S, w);
        p.drawRect(0, 0, w, S);
        p.drawRect(S - w, 0, w, S);
    }
    {
        // A dot in the middle of an empty square, which no piece covers.
        QPainter p(&FMarkImages[TargetEmptyPicture]);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(TargetColour);
        const double d = S * 0.32;
        p.drawEllipse(QRectF((S - d) / 2, (S - d) / 2, d, d));
    }
    {
        // Corners of an occupied square, around the piece that would be taken.
        QPainter p(&FMarkImages[TargetTakenPicture]);
        p.setPen(Qt::NoPen);
        p.setBrush(TargetColour);
        const int c = std::max(3, S / 4);
        QPainterPath corners;
        corners.addPolygon(QPolygonF({QPointF(0, 0), QPointF(c, 0), QPointF(0, c)}));
        corners.addPolygon(QPolygonF({QPointF(S, 0), QPointF(S - c, 0), QPointF(S, c)}));
        corners.addPolygon(QPolygonF({QPointF(0, S), QPointF(c, S), QPointF(0, S - c)}));
        corners.addPolygon(QPolygonF({QPointF(S, S), QPointF(S - c, S), QPointF(S, S - c)}));
        p.drawPath(corners);
    }
}

void TChessBrd::PaintMark(Square Sq) {
    const std::uint8_t marks = MarksOf(Sq);
    if (!marks) return;
    if (FMarkImageSize != FSizeOfSquare || FMarkImageRatio != FCanvas.Ratio()) BuildMarkImages();
    int x = 0, y = 0;
    SquareOrigin(Sq, x, y);
    if (marks & LastMoveMark) FCanvas.Draw(x, y, FMarkImages[LastMovePicture]);
    if (marks & CheckMark) FCanvas.Draw(x, y, FMarkImages[CheckPicture]);
    if (marks & HintMark) FCanvas.Draw(x, y, FMarkImages[HintPicture]);
    if (marks & TargetMark)
        FCanvas.Draw(x, y, FMarkImages[FBoard[Sq] == ' ' ? TargetEmptyPicture : TargetTakenPicture]);
}

void TChessBrd::PaintMarks() {
    bool any = false;
    for (int s = A8; s <= H1; ++s) {
        if (!FMarks[s]) continue;
        int x = 0, y = 0;
        SquareOrigin(Square(s), x, y);
        FCanvas.SaveDC();
        FCanvas.IntersectClipRect(x, y, x + FSizeOfSquare, y + FSizeOfSquare);
        PaintMark(Square(s));
        FCanvas.RestoreDC();
        any = true;
    }
    // The marks lie on the squares, under the grid like the squares themselves.
    if (any) DrawBoardLines();
}

// ---- The hint -----------------------------------------------------------------------------

bool TChessBrd::StartHint() {
    if (Thinking() || !HasLegalMove()) return false;
    StopHint();
    if (!FHint) {
        FHintCalls = std::make_unique<TQtMainThreadCall>();
        FHint = std::make_unique<THintSearch>(*FHintCalls);
    }
    FHintPending = true;
    FHint->Start(SearchJob(), [this](Square From, Square To) { ShowHintMove(From, To); });
    return true;
}

void TChessBrd::ShowHintMove(Square From, Square To) {
    // In a position the rules and the engine see differently, a move the board would refuse
    // from the computer is no hint either.
    if (!IsLegalMove(From, To)) From = To = None;
    FHintFrom = From;
    FHintTo = To;
    UpdateMarks();
    if (OnHint) OnHint(this, From, To);
}

void TChessBrd::StopHint() {
    if (FHint) FHint->Stop();
    FHintFrom = FHintTo = None;
    UpdateMarks();
    if (!std::exchange(FHintPending, false)) return;
    if (OnHintGone) OnHintGone(this);
}

// A hint belongs to the position it was asked for; withdrawing it also brings every other
// mark up to the new position.
void TChessBrd::PositionChanged() {
    StopHint();
}
