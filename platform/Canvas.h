#pragma once
// A drawing surface that behaves like a window's device context: a clip region that is
// narrowed with IntersectClipRect and ExcludeClipRect and restored with SaveDC/RestoreDC,
// a fill colour, a pen with a current position, a font and a transparent or opaque text
// background. Every call draws at once into an image, which a widget then shows; the
// rectangle touched since the last TakeChanged tells the widget what to update.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRect>
#include <QRegion>
#include <QString>

#include <vector>

class TCanvas {
public:
    enum class BkMode { Opaque, Transparent };

    TCanvas() = default;
    explicit TCanvas(QSize size, QColor fill = Qt::black);

    // A new surface of that size filled with one colour; clip and saved states start afresh.
    // On a high-density screen the image holds ratio × size pixels while every call still
    // takes the widget's logical coordinates.
    void SetSize(QSize size, QColor fill = Qt::black, qreal ratio = 1.0);
    QSize Size() const { return FSize; }
    int Width() const { return FSize.width(); }
    int Height() const { return FSize.height(); }
    qreal Ratio() const { return FImage.devicePixelRatio(); }
    const QImage& Image() const { return FImage; }
    // The top-left image pixel of a logical pixel.
    QRgb Pixel(int x, int y) const { return FImage.pixel(int(x * Ratio()), int(y * Ratio())); }

    // The bounding box of everything drawn since the previous call.
    QRect TakeChanged();

    // ---- Device-context state: clip region and text background ----------------------
    // Pushes the clip region and background mode; returns the new depth of the stack.
    int SaveDC();
    // Pops to the state saved at that depth; -1 means the most recent one.
    bool RestoreDC(int savedState = -1);
    // Rectangles are given as left, top, right, bottom with right and bottom excluded.
    void IntersectClipRect(int left, int top, int right, int bottom);
    void ExcludeClipRect(int left, int top, int right, int bottom);
    // The smallest rectangle around the clip region.
    QRect ClipRect() const { return FClip.boundingRect(); }
    const QRegion& ClipRegion() const { return FClip; }
    void SetBkMode(BkMode mode) { FBkMode = mode; }
    BkMode GetBkMode() const { return FBkMode; }

    // ---- Drawing objects ------------------------------------------------------------
    QColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(const QColor& color) { FBrushColor = color; }
    const QPen& Pen() const { return FPen; }
    void SetPen(const QPen& pen) { FPen = pen; }
    void SetPenColor(const QColor& color) { FPen.setColor(color); }
    const QFont& Font() const { return FFont; }
    QColor FontColor() const { return FFontColor; }
    void SetFont(const QFont& font, const QColor& color);

    // ---- Drawing, always within the clip region -------------------------------------
    void FillRect(const QRect& rect);
    // Draws the image with its top-left corner at (x, y); transparent pixels stay unpainted.
    void Draw(int x, int y, const QImage& image);
    // Copies a part of an image onto a rectangle, stretching it when the sizes differ.
    // Source pixels outside the image leave their destination untouched.
    void CopyRect(const QRect& dest, const QImage& source, const QRect& sourceRect);
    void MoveTo(int x, int y) { FPenPos = QPoint(x, y); }
    // A line from the pen position to (x, y), the end point excluded; it becomes the
    // new pen position.
    void LineTo(int x, int y);
    QPoint PenPos() const { return FPenPos; }
    // Text with the top of its character cell at y.
    void TextOut(int x, int y, const QString& text);
    // The character cell's height (ascent plus descent) and the text's advance.
    int TextHeight(const QString& text) const;
    int TextWidth(const QString& text) const;

private:
    struct SavedState {
        QRegion Clip;
        BkMode Mode;
    };

    void Touch(const QRect& rect);
    void PlotThinLine(QPoint from, QPoint to);

    QImage FImage;
    QSize FSize;
    QRegion FClip;
    std::vector<SavedState> FSaved;
    BkMode FBkMode = BkMode::Opaque;
    QColor FBrushColor = Qt::white;
    QPen FPen = QPen(Qt::black, 1, Qt::SolidLine);
    QFont FFont;
    QColor FFontColor = Qt::black;
    QPoint FPenPos;
    QRect FChanged;
};
