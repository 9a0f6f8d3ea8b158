#pragma once
// A list of equally sized masked images, drawn so that only their opaque pixels change
// the surface, and the source of the drag image that floats over a window.

#include "DragImage.h"

#include <QImage>
#include <QPoint>

#include <vector>

class TCanvas;
class QWidget;

class TImageList {
public:
    TImageList(int width, int height) : FWidth(width), FHeight(height) {}

    void Clear() { FImages.clear(); }
    void SetSize(int width, int height);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return static_cast<int>(FImages.size()); }

    // Adds a picture with its mask and returns its index. A mask pixel of pure white is
    // transparent, every other colour opaque, so anti-aliased grey edges cover too.
    int Add(const QImage& picture, const QImage& mask);
    // Adds an image that carries its transparency already, its pixel ratio kept.
    int AddImage(const QImage& image);
    // The image with the mask applied as alpha; a null image for an index not in the list.
    QImage Masked(int index) const;
    // Changes only the pixels the mask makes opaque; an index not in the list draws nothing.
    void Draw(TCanvas& canvas, int x, int y, int index) const;

    // ---- The drag image ---------------------------------------------------------------
    bool SetDragImage(int index, int hotSpotX, int hotSpotY);
    bool DragLock(QWidget* window, int x, int y) { return FDrag.Lock(window, x, y); }
    void DragUnlock() { FDrag.Unlock(); }
    bool BeginDrag(QWidget* window, int x, int y) { return FDrag.Begin(window, x, y); }
    void EndDrag() { FDrag.End(); }
    bool DragMove(int x, int y) { return FDrag.Move(x, y); }
    void ShowDragImage() { FDrag.Show(); }
    void HideDragImage() { FDrag.Hide(); }
    bool Dragging() const { return FDrag.Dragging(); }
    TDragImage& DragImage() { return FDrag; }
    const TDragImage& DragImage() const { return FDrag; }

private:
    int FWidth;
    int FHeight;
    std::vector<QImage> FImages;
    TDragImage FDrag;
};
