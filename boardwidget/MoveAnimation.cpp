// Sliding a moved piece's image from its square to the target square, one pixel per
// step, over the window that holds the board.

#include "ChessBrd.h"

#include "TickCount.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

QWidget* TChessBrd::AnimationWindow() {
    return parentWidget() ? parentWidget() : this;
}

QPoint TChessBrd::OriginInAnimationWindow() const {
    return parentWidget() ? pos() : QPoint(0, 0);
}

void TChessBrd::AnimateMove(Square FromSq, Square ToSq, int Delay) {
    // The one floating image is the piece the user holds: it stays under the mouse, and
    // the move is shown without a slide.
    if (FDragPhase == DragPhase::Dragging) return;
    if (!FImageList.Dragging()) {
        const char piece = SquareLetter(FromSq);
        FImageList.SetDragImage(PieceImageIndex(piece), 0, 0);
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        SquareOrigin(FromSq, x1, y1);
        SquareOrigin(ToSq, x2, y2);
        const QPoint origin = OriginInAnimationWindow();
        x1 += origin.x();
        y1 += origin.y();
        x2 += origin.x();
        y2 += origin.y();
        QWidget* window = AnimationWindow();
        FImageList.DragLock(window, x1, y1);
        FImageList.ShowDragImage();
        FImageList.BeginDrag(window, 0, 0);
        // A knight travels an L: across the screen first, then up or down.
        if (piece == 'N' || piece == 'n') {
            SlideHorizontal(x1, x2, y1, Delay);
            SlideVertical(y1, y2, x2, Delay);
        } else {
            SlideLine(x1, y1, x2, y2, Delay);
        }
    }
    FImageList.HideDragImage();
    FImageList.EndDrag();
    FImageList.DragUnlock();
}

// Each step lasts at least the minimum step time and, with a delay, until the tick
// counter has passed the delay. The wait sleeps rather than spins, and handles no events:
// the slide is one synchronous call, and no input or repaint may come between its steps.
void TChessBrd::AnimationStep(int x, int y, int Delay) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto tick = TickCount();
    FImageList.DragMove(x, y);
    FImageList.ShowDragImage();
    auto until = start + FMinimumStepTime;
    if (Delay > 0) until = std::max(until, TickTime(tick + Delay + 1));
    while (Clock::now() < until) std::this_thread::sleep_until(until);
}

void TChessBrd::SlideHorizontal(int FromX, int ToX, int Y, int Delay) {
    const int step = FromX <= ToX ? 1 : -1;
    for (int x = FromX;; x += step) {
        AnimationStep(x, Y, Delay);
        if (x == ToX) break;
    }
}

void TChessBrd::SlideVertical(int FromY, int ToY, int X, int Delay) {
    const int step = FromY <= ToY ? 1 : -1;
    for (int y = FromY;; y += step) {
        AnimationStep(X, y, Delay);
        if (y == ToY) break;
    }
}

// One pixel along the longer axis per step; the other coordinate follows in floating
// point and is truncated toward zero.
void TChessBrd::SlideLine(int FromX, int FromY, int ToX, int ToY, int Delay) {
    if (FromX == ToX && FromY == ToY) return;
    const int dx = ToX - FromX, dy = ToY - FromY;
    if (std::abs(dy) > std::abs(dx)) {
        const int step = dy > 0 ? 1 : -1;
        const double increment = double(dx) / std::abs(dy);
        double minor = FromX;
        for (int y = FromY;; y += step) {
            AnimationStep(static_cast<int>(minor), y, Delay);
            minor += increment;
            if (y == ToY) break;
        }
    } else {
        const int step = dx > 0 ? 1 : -1;
        const double increment = double(dy) / std::abs(dx);
        double minor = FromY;
        for (int x = FromX;; x += step) {
            AnimationStep(x, static_cast<int>(minor), Delay);
            minor += increment;
            if (x == ToX) break;
        }
    }
}
