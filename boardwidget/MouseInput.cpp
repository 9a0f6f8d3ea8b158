// Moves by mouse: a press on a piece, a drag with the piece's image under the mouse, and
// the drop that plays the move or puts the piece back. Also the resize by the corner.
//
// The drag is built from the widget's own mouse events rather than a QDrag, which would
// run an event loop of its own and draw its own picture.

#include "ChessBrd.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

void TChessBrd::DragCursorOverride::Set(const QCursor& cursor) {
    if (FActive) {
        if (QGuiApplication::overrideCursor()->shape() != cursor.shape())
            QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        FActive = true;
    }
}

void TChessBrd::DragCursorOverride::Clear() {
    if (!FActive) return;
    FActive = false;
    QGuiApplication::restoreOverrideCursor();
}

Square TChessBrd::SquareAtPoint(int X, int Y) const {
    const int S = FSizeOfSquare;
    const int dx = X - FBoardLeft, dy = Y - FBoardTop;
    if (dx < 0 || dy < 0 || dx >= 8 * S || dy >= 8 * S) return None;
    int column = std::min(7, static_cast<int>(double(dx) / S));
    int row = std::min(7, static_cast<int>(double(dy) / S));
    if (FWhiteOnTop) {
        column = 7 - column;
        row = 7 - row;
    }
    return Square(row * 8 + column + 1);
}

// Who is to move and whether the engine thinks are asked at the drop, not at the press.
bool TChessBrd::AcceptsDrop(Square s) const {
    return s != None && FMovesByMouse && !Thinking() && (s == FDragSquare || IsLegalMove(FDragSquare, s));
}

bool TChessBrd::InResizeZone(int X, int Y) const {
    return X >= width() - ResizeZone && X <= width() && Y >= height() - ResizeZone && Y <= height();
}

void TChessBrd::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // Another button pressed during a drag changes nothing.
    if (FDragPhase != DragPhase::Idle) return;
    const QPoint p = event->position().toPoint();
    MouseDown(p.x(), p.y());
    if (FDragPhase == DragPhase::Pressed) FDragButton = event->button();
}

void TChessBrd::MouseDown(int X, int Y) {
    // With the resize on, a press in the corner belongs to the resize, even where the
    // corner reaches into a square.
    if (FResizable && InResizeZone(X, Y)) return;
    const Square s = SquareAtPoint(X, Y);
    if (s == None || FBoard[s] == ' ') return;
    FDragSquare = s;
    FDragPhase = DragPhase::Pressed;
    FPressPoint = QPoint(X, Y);
    // Grabbed so that the release and Escape reach the board wherever they happen.
    if (isVisible()) {
        grabMouse();
        grabKeyboard();
        FGrabbed = true;
    }
    UpdateMarks();
    // A box or menu opened meanwhile (by a shortcut, by Alt, by the computer's mating move)
    // would find the input grabbed: the drag makes way for it.
    qApp->installEventFilter(this);
}

bool TChessBrd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && FDragPhase != DragPhase::Idle && watched->isWidgetType()) {
        const auto* widget = static_cast<const QWidget*>(watched);
        if (widget->isWindow() && widget != window() &&
            (widget->windowType() == Qt::Popup || widget->windowModality() != Qt::NonModal))
            AbortDrag();
    }
    return QWidget::eventFilter(watched, event);
}

void TChessBrd::AbortDrag() {
    if (FDragPhase == DragPhase::Idle) return;
    ReleaseInput();
    PutBack();
}

void TChessBrd::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    const QPoint p = event->position().toPoint();
    if (FDragPhase != DragPhase::Idle && !(event->buttons() & FDragButton)) {
        // The release never arrived (the grab was taken away): the drag ends here.
        DragCanceled();
    } else if (FDragPhase == DragPhase::Pressed) {
        if (std::abs(p.x() - FPressPoint.x()) >= DragThreshold ||
            std::abs(p.y() - FPressPoint.y()) >= DragThreshold)
            FDragPhase = DragPhase::Dragging;
    }
    if (FDragPhase == DragPhase::Dragging) {
        bool accept = false;
        DragOver(p.x(), p.y(), accept);
        FDragCursorOverride.Set(accept ? FDragCursor : QCursor(Qt::ForbiddenCursor));
    }
    MouseMove(event->buttons(), p.x(), p.y());
}

// The image's top-left corner sits half a square up and left of the mouse, in the
// coordinates of the window it floats over. It follows the mouse off the board too.
void TChessBrd::DragOver(int X, int Y, bool& Accept) {
    const Square s = SquareAtPoint(X, Y);
    const int half = FSizeOfSquare >> 1;
    const QPoint at = OriginInAnimationWindow() + QPoint(X - half, Y - half);
    if (!FImageList.Dragging()) {
        // The first move of the drag: the piece leaves its square for the mouse.
        PaintSquare(FDragSquare);
        DrawBoardLines();
        QWidget* window = AnimationWindow();
        FImageList.SetDragImage(PieceImageIndex(FBoard[FDragSquare]), 0, 0);
        FImageList.DragLock(window, at.x(), at.y());
        FImageList.BeginDrag(window, 0, 0);
    }
    FImageList.DragMove(at.x(), at.y());
    Accept = AcceptsDrop(s);
}

void TChessBrd::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    MouseUp();
    if (FDragPhase == DragPhase::Idle || event->button() != FDragButton) return;
    const QPoint p = event->position().toPoint();
    // A release before the drag began, or where the drop is refused, ends in the cancel.
    if (FDragPhase == DragPhase::Dragging && AcceptsDrop(SquareAtPoint(p.x(), p.y())))
        DragDrop(p.x(), p.y());
    else
        DragCanceled();
}

void TChessBrd::MouseUp() {
    FResizing = false;
}

void TChessBrd::DragDrop(int X, int Y) {
    ReleaseInput();
    if (FImageList.Dragging()) {
        FImageList.HideDragImage();
        FImageList.EndDrag();
        FImageList.DragUnlock();
    }
    const Square s = SquareAtPoint(X, Y);
    FDropSquare = s;
    if (s == FDragSquare) {
        DrawPiece(s, FBoard[s]);
    } else if (!PlayerMove(FDragSquare, s)) {
        // Stopping the engine may have let its own move in first, and the drop no longer
        // fits the board: it goes back like any refused drop.
        PutBack();
        if (OnIllegalMove) OnIllegalMove(this, FDragSquare);
    }
}

void TChessBrd::DragCanceled() {
    ReleaseInput();
    PutBack();
    if (OnIllegalMove) OnIllegalMove(this, FDragSquare);
}

void TChessBrd::PutBack() {
    FImageList.HideDragImage();
    FImageList.EndDrag();
    FImageList.DragUnlock();
    DrawPiece(FDragSquare, FBoard[FDragSquare]);
}

void TChessBrd::ReleaseInput() {
    qApp->removeEventFilter(this);
    FDragPhase = DragPhase::Idle;
    FDragButton = Qt::NoButton;
    if (FGrabbed) {
        releaseKeyboard();
        releaseMouse();
        FGrabbed = false;
    }
    FDragCursorOverride.Clear();
    UpdateMarks();
}

void TChessBrd::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && FDragPhase != DragPhase::Idle) {
        event->accept();
        DragCanceled();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TChessBrd::hideEvent(QHideEvent* event) {
    if (FDragPhase != DragPhase::Idle) DragCanceled();
    QWidget::hideEvent(event);
}

void TChessBrd::MouseMove(Qt::MouseButtons Buttons, int X, int Y) {
    const Qt::CursorShape shape = cursor().shape();
    if (shape != Qt::SizeFDiagCursor && shape != Qt::SizeHorCursor && shape != Qt::SizeVerCursor)
        FSavedCursor = testAttribute(Qt::WA_SetCursor) ? std::optional<QCursor>(cursor()) : std::nullopt;
    if (FResizable && InResizeZone(X, Y)) {
        setCursor(Qt::SizeFDiagCursor);
        // A piece dragged over the corner stays a drag.
        if ((Buttons & Qt::LeftButton) && FDragPhase == DragPhase::Idle) FResizing = true;
    } else if (FResizable && !FResizing) {
        if (FSavedCursor)
            setCursor(*FSavedCursor);
        else
            unsetCursor();
    }
    if (FResizable && FResizing) {
        // The height follows at the next paint, which squares the board.
        const int size = std::min(std::max(std::max(X, Y), FResizeMinSize), FResizeMaxSize);
        if (size != width()) resize(size, height());
    }
}
