#pragma once
// A picture that floats over a window: entered at a point of the window's client area,
// moved, shown, hidden and taken away again, leaving the window as it was. It carries
// the piece that follows the mouse and the piece that slides across the board. Every
// change is painted at once, because a slide runs without an event loop.

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class TDragImage {
public:
    TDragImage() = default;
    ~TDragImage();
    TDragImage(const TDragImage&) = delete;
    TDragImage& operator=(const TDragImage&) = delete;

    // The picture (transparent where it should not cover the window) and the point of
    // it that is placed at the positions given below.
    void SetImage(const QImage& image, QPoint hotSpot);
    const QImage& Image() const { return FImage; }

    // Enters the window and shows the image at (x, y) in its client coordinates. A window
    // already entered is left alone, and the call returns false.
    bool Lock(QWidget* window, int x, int y);
    // Takes the image off the window.
    void Unlock();
    // Starts a drag on the window: enters it at (x, y) unless it was entered before.
    bool Begin(QWidget* window, int x, int y);
    // Ends the drag; the image disappears.
    void End();
    bool Dragging() const { return FDragging; }

    // Moves the image; false when no window is entered.
    bool Move(int x, int y);
    void Show();
    void Hide();
    bool Visible() const { return FVisible; }
    QPoint Position() const { return FPos; }
    QWidget* Window() const { return FWindow; }
    // Where the image covers the window, in its client coordinates; empty while hidden.
    QRect Covered() const;

    // Called with every position the image is moved to, so that a test can follow it.
    std::function<void(QPoint)> OnMove;

private:
    void Place();

    QImage FImage;
    QPoint FHotSpot;
    QPointer<QWidget> FWindow;
    QPointer<QWidget> FOverlay;
    QPoint FPos;
    bool FVisible = false;
    bool FDragging = false;
};
