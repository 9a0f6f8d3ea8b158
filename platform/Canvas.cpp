/*
 * Keeps a window-style device context over one RGB32 image. Each drawing call opens a
 * ClippedPainter limited to the current clip region and draws at once. It then reports the touched
 * rectangle through Touch, which collects it in FChanged until TakeChanged hands it out and starts
 * afresh. The clip region and the text background mode live on a stack pushed by SaveDC and popped
 * by RestoreDC; pen, brush and font are not saved there. Calls take logical coordinates, which the
 * image's device pixel ratio scales to its pixels.
 */
#include "Canvas.h"

#include "FontUnits.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {
// A painter on the surface that draws only inside the clip region.
class ClippedPainter : public QPainter {
public:
    ClippedPainter(QImage& image, const QRegion& clip) : QPainter(&image) { setClipRegion(clip); }
};
} // namespace

TCanvas::TCanvas(QSize size, QColor fill) { SetSize(size, fill); }

void TCanvas::SetSize(QSize size, QColor fill, qreal ratio) {
    // Negative sizes become 0, and a ratio that is zero, negative or NaN falls back to 1, since
    // !(ratio > 0) is also true for NaN.
    FSize = size.expandedTo(QSize(0, 0));
    if (!(ratio > 0)) ratio = 1.0;
    FImage = QImage(FSize * ratio, QImage::Format_RGB32);
    FImage.setDevicePixelRatio(ratio);
    FImage.fill(fill);
    FClip = QRegion(QRect(QPoint(0, 0), FSize));
    FSaved.clear();
    FBkMode = BkMode::Opaque;
    Touch(QRect(QPoint(0, 0), FSize));
}

QRect TCanvas::TakeChanged() {
    const QRect changed = FChanged;
    FChanged = QRect();
    return changed;
}

// Only the part inside the clip's bounding box is recorded, so drawing with an empty clip leaves
// FChanged as it was.
void TCanvas::Touch(const QRect& rect) { FChanged |= rect.intersected(FClip.boundingRect()); }

int TCanvas::SaveDC() {
    FSaved.push_back({FClip, FBkMode});
    return static_cast<int>(FSaved.size());
}

bool TCanvas::RestoreDC(int savedState) {
    const int depth = static_cast<int>(FSaved.size());
    // Negative values count back from the top: at depth 3, -1 gives 3 and -2 gives 2. The chosen
    // state and everything saved after it are dropped, while 0 or any depth not on the stack
    // changes nothing and returns false.
    const int target = savedState < 0 ? depth + savedState + 1 : savedState;
    if (target < 1 || target > depth) return false;
    FClip = FSaved[target - 1].Clip;
    FBkMode = FSaved[target - 1].Mode;
    FSaved.resize(target - 1);
    return true;
}

void TCanvas::IntersectClipRect(int left, int top, int right, int bottom) {
    // Right and bottom are excluded, so (0, 0, 10, 5) becomes a 10 × 5 rectangle.
    FClip = FClip.intersected(QRect(left, top, right - left, bottom - top));
}

void TCanvas::ExcludeClipRect(int left, int top, int right, int bottom) {
    FClip = FClip.subtracted(QRect(left, top, right - left, bottom - top));
}

void TCanvas::SetFont(const QFont& font, const QColor& color) {
    FFont = font;
    FFontColor = color;
}

void TCanvas::FillRect(const QRect& rect) {
    if (FClip.isEmpty() || rect.isEmpty()) return;
    ClippedPainter p(FImage, FClip);
    p.fillRect(rect, FBrushColor);
    Touch(rect);
}

void TCanvas::Draw(int x, int y, const QImage& image) {
    if (FClip.isEmpty() || image.isNull()) return;
    ClippedPainter p(FImage, FClip);
    p.drawImage(x, y, image);
    Touch(QRect(QPoint(x, y), image.deviceIndependentSize().toSize()));
}

void TCanvas::CopyRect(const QRect& dest, const QImage& source, const QRect& sourceRect) {
    if (FClip.isEmpty() || dest.isEmpty() || sourceRect.isEmpty()) return;
    const QRect inside = sourceRect.intersected(source.rect());
    if (inside.isEmpty()) return;
    // Map the part of the source that exists onto the matching part of the destination.
    const double sx = double(dest.width()) / sourceRect.width();
    const double sy = double(dest.height()) / sourceRect.height();
    const QRect target(dest.left() + int((inside.left() - sourceRect.left()) * sx),
                       dest.top() + int((inside.top() - sourceRect.top()) * sy),
                       int(inside.width() * sx), int(inside.height() * sy));
    ClippedPainter p(FImage, FClip);
    // Source mode copies the pixels as they are, alpha included, instead of blending them over the
    // surface.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(target, source, inside);
    Touch(target);
}

void TCanvas::LineTo(int x, int y) {
    const QPoint from = FPenPos;
    const QPoint to(x, y);
    // The pen moves even when nothing is drawn, so a MoveTo/LineTo chain keeps its place through
    // clipped or zero-length segments.
    FPenPos = to;
    if (from == to || FClip.isEmpty() || FPen.style() == Qt::NoPen) return;
    if (FPen.width() <= 1 && FPen.style() == Qt::SolidLine) {
        PlotThinLine(from, to);
        return;
    }
    // Wide or patterned pens: a line through the pixel centres with round ends.
    ClippedPainter p(FImage, FClip);
    QPen pen(FPen);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // The half-pixel shift puts the line on the centres of its pixels, and the changed rectangle
    // grows by the pen width on each side to cover the round ends and the thickness.
    p.drawLine(QPointF(from) + QPointF(0.5, 0.5), QPointF(to) + QPointF(0.5, 0.5));
    const int w = std::max(1, FPen.width());
    Touch(QRect(from, to).normalized().adjusted(-w, -w, w, w));
}

// A one-pixel line of the pen's colour that leaves out its last pixel, so that a
// polyline drawn with MoveTo/LineTo sets every pixel once.
void TCanvas::PlotThinLine(QPoint from, QPoint to) {
    ClippedPainter p(FImage, FClip);
    const QColor color = FPen.color();
    if (from.y() == to.y()) {
        const int len = std::abs(to.x() - from.x());
        // Going right from x 2 to 6 fills 2 to 5, and going left from 6 to 2 fills 3 to 6, so in
        // both directions the end point is left out.
        const QRect r(to.x() > from.x() ? from.x() : to.x() + 1, from.y(), len, 1);
        p.fillRect(r, color);
        Touch(r);
        return;
    }
    if (from.x() == to.x()) {
        const int len = std::abs(to.y() - from.y());
        const QRect r(from.x(), to.y() > from.y() ? from.y() : to.y() + 1, 1, len);
        p.fillRect(r, color);
        Touch(r);
        return;
    }
    const int dx = std::abs(to.x() - from.x()), sx = from.x() < to.x() ? 1 : -1;
    const int dy = -std::abs(to.y() - from.y()), sy = from.y() < to.y() ? 1 : -1;
    // Bresenham's error term over both axes; the loop stops on reaching to, before plotting it.
    int err = dx + dy;
    QPoint cur = from;
    while (cur != to) {
        p.fillRect(QRect(cur, QSize(1, 1)), color);
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; cur.rx() += sx; }
        if (e2 <= dx) { err += dx; cur.ry() += sy; }
    }
    Touch(QRect(from, to).normalized());
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    if (text.isEmpty()) return;
    const QFont font = FontUnits::InPixels(FFont);
    const QFontMetrics fm(font);
    // Text placed far off the surface is not drawn (and its cell would overflow).
    const long long right = static_cast<long long>(x) + fm.horizontalAdvance(text);
    const long long bottom = static_cast<long long>(y) + fm.height();
    if (right < 0 || bottom < 0 || x >= Width() || y >= Height()) return;
    const QRect cell(x, y, fm.horizontalAdvance(text), fm.height());
    if (!FClip.isEmpty()) {
        ClippedPainter p(FImage, FClip);
        // Opaque mode first fills the character cell with the brush colour, while transparent mode
        // draws only the glyphs.
        if (FBkMode == BkMode::Opaque) p.fillRect(cell, FBrushColor);
        p.setFont(font);
        p.setPen(FFontColor);
        // drawText takes the baseline, so the ascent is added to put the cell's top at y.
        p.drawText(x, y + fm.ascent(), text);
    }
    // The changed rectangle reaches 2 pixels beyond the cell on each side, so glyph pixels just
    // outside the advance are updated too.
    Touch(cell.adjusted(-2, 0, 2, 0));
}

int TCanvas::TextHeight(const QString& text) const {
    (void)text;
    // The height depends only on the font, so the text is not used.
    return QFontMetrics(FontUnits::InPixels(FFont)).height();
}

int TCanvas::TextWidth(const QString& text) const {
    return QFontMetrics(FontUnits::InPixels(FFont)).horizontalAdvance(text);
}
