/*
 * Keeps each picture as a premultiplied ARGB image of the list's size, with its mask already
 * turned into alpha when it is added. Draw and Masked therefore hand the stored image on
 * unchanged, and SetDragImage passes it to the drag image.
 */
#include "ImageList.h"

#include "Canvas.h"

#include <algorithm>

void TImageList::SetSize(int width, int height) {
    FWidth = width;
    FHeight = height;
    // Images of the old size are dropped, so Count() is 0 afterwards.
    FImages.clear();
}

int TImageList::Add(const QImage& picture, const QImage& mask) {
    QImage masked(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
    masked.fill(Qt::transparent);
    const QImage pic = picture.convertToFormat(QImage::Format_RGB32);
    const QImage msk = mask.convertToFormat(QImage::Format_RGB32);
    // Only the area all three share is copied. For example, a 16x16 list given a 20x10 picture and
    // mask fills columns 0 to 15 of rows 0 to 9, and the rest stays transparent.
    const int w = std::min({FWidth, pic.width(), msk.width()});
    const int h = std::min({FHeight, pic.height(), msk.height()});
    for (int y = 0; y < h; ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(pic.constScanLine(y));
        const auto* m = reinterpret_cast<const QRgb*>(msk.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(masked.scanLine(y));
        // The mask's alpha bits are ignored. A pixel that is not pure white copies the picture's
        // colour fully opaque, which is also a valid premultiplied value.
        for (int x = 0; x < w; ++x)
            if ((m[x] & 0xFFFFFF) != 0xFFFFFF) out[x] = 0xFF000000u | (p[x] & 0xFFFFFF);
    }
    FImages.push_back(masked);
    return Count() - 1;
}

int TImageList::AddImage(const QImage& image) {
    FImages.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return Count() - 1;
}

QImage TImageList::Masked(int index) const {
    if (index < 0 || index >= Count()) return {};
    return FImages[index];
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index) const {
    if (index < 0 || index >= Count()) return;
    canvas.Draw(x, y, FImages[index]);
}

bool TImageList::SetDragImage(int index, int hotSpotX, int hotSpotY) {
    FDrag.SetImage(Masked(index), QPoint(hotSpotX, hotSpotY));
    // The drag image is set even for an index outside the list, as a null image; only the return
    // value tells the caller.
    return index >= 0 && index < Count();
}
