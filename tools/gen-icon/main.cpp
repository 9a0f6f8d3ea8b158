// Draws the program's icon, a pawn on a corner of a wooden board, as SVG and as PNG in the
// sizes desktops look for: brettwerk-gen-icon OUTPUT_FOLDER (resources/icons). Both come
// from one list of shapes on a 256-unit canvas, so every size shows the same picture.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdio>
#include <vector>

namespace {
// Kind decides which fields are read: RoundRect uses rect and radius, Circle uses rect only, and
// Polygon uses points only.
struct Shape {
    enum Kind { RoundRect, Circle, Polygon } kind;
    QColor fill;
    QColor stroke; // invalid: no outline
    // Read only when stroke is a valid colour.
    double strokeWidth = 0;
    QRectF rect; // RoundRect, and Circle's bounding box
    double radius = 0;
    QPolygonF points; // Polygon
};

// Listed in painting order: the frame, the 16 squares, then the pawn's body, base, collar and
// head. Each later shape covers the earlier ones where they overlap, as the base covers the body's
// bottom edge.
std::vector<Shape> IconShapes() {
    std::vector<Shape> shapes;
    const QColor frame(0x5b, 0x3a, 0x1e), light(0xe8, 0xc9, 0x9b), dark(0xa0, 0x67, 0x3a);
    // The frame runs 8..248, so its 6-unit outline, 3 units of it outside the edge, still fits on
    // the 256 canvas.
    shapes.push_back({Shape::RoundRect, frame, QColor(0x3a, 0x24, 0x12), 6, QRectF(8, 8, 240, 240), 36, {}});
    // Squares of 48 from 32 to 224 (32 + 4 × 48). Square (0,0) has an even sum and is light. They
    // have no outline, and radius 0 gives sharp corners.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            shapes.push_back({Shape::RoundRect,
                              (row + col) % 2 ? dark : light,
                              QColor(),
                              0,
                              QRectF(32 + col * 48, 32 + row * 48, 48, 48),
                              0,
                              {}});
    const QColor pawn(0x1c, 0x1c, 0x1c), rim(0xf4, 0xf0, 0xe8);
    shapes.push_back({Shape::Polygon, pawn, rim, 6, QRectF(), 0,
                      QPolygonF({{104, 128}, {152, 128}, {170, 196}, {86, 196}})});
    shapes.push_back({Shape::RoundRect, pawn, rim, 6, QRectF(70, 192, 116, 26), 8, {}});
    shapes.push_back({Shape::RoundRect, pawn, rim, 6, QRectF(94, 118, 68, 16), 6, {}});
    // The head's centre is 128,92 with radius 30; its bottom at 122 lies over the collar, which
    // starts at 118.
    shapes.push_back({Shape::Circle, pawn, rim, 6, QRectF(98, 62, 60, 60), 0, {}});
    return shapes;
}

// Up to six significant digits with no trailing zeros, so 48 prints as "48" and 1.5 as "1.5".
QString Number(double v) {
    return QString::number(v, 'g', 6);
}

// One element per shape, in list order, so the SVG paints in the same order as the PNGs.
QString Svg(const std::vector<Shape>& shapes) {
    QString svg = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n");
    for (const Shape& s : shapes) {
        // name() gives #rrggbb; the colour's alpha is not written.
        QString paint = QStringLiteral(" fill=\"%1\"").arg(s.fill.name());
        // Without stroke attributes the element has no outline, matching the PNG path.
        if (s.stroke.isValid())
            paint += QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\" stroke-linejoin=\"round\"")
                         .arg(s.stroke.name(), Number(s.strokeWidth));
        switch (s.kind) {
        case Shape::RoundRect:
            svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\"%6/>\n")
                       .arg(Number(s.rect.x()), Number(s.rect.y()), Number(s.rect.width()),
                            Number(s.rect.height()), Number(s.radius), paint);
            break;
        case Shape::Circle:
            // The centre comes from the bounding box and r from half its width, so the box is
            // taken as square: 98,62 60×60 gives cx 128, cy 92, r 30.
            svg += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\"%4/>\n")
                       .arg(Number(s.rect.center().x()), Number(s.rect.center().y()),
                            Number(s.rect.width() / 2), paint);
            break;
        case Shape::Polygon: {
            QStringList points;
            // Produces "104,128 152,128 170,196 86,196" for the pawn's body.
            for (const QPointF& p : s.points) points << Number(p.x()) + QLatin1Char(',') + Number(p.y());
            svg += QStringLiteral("  <polygon points=\"%1\"%2/>\n").arg(points.join(QLatin1Char(' ')), paint);
            break;
        }
        }
    }
    return svg + QStringLiteral("</svg>\n");
}

// The 256-unit shapes are scaled onto `size` pixels; at 16 the scale is 0.0625, so a 6-unit
// outline is 0.375 pixel wide.
QImage Png(const std::vector<Shape>& shapes, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    // Starting transparent keeps the corners outside the rounded frame see-through.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 256.0, size / 256.0);
    for (const Shape& s : shapes) {
        QPainterPath path;
        switch (s.kind) {
        case Shape::RoundRect:
            path.addRoundedRect(s.rect, s.radius, s.radius);
            break;
        case Shape::Circle:
            path.addEllipse(s.rect);
            break;
        case Shape::Polygon:
            // Closing the path makes the outline join the last point to the first, as an SVG
            // polygon does.
            path.addPolygon(s.points), path.closeSubpath();
            break;
        }
        // The fill comes first so the outline, centred on the edge, is painted over it, as in SVG.
        painter.fillPath(path, s.fill);
        if (s.stroke.isValid()) {
            QPen pen(s.stroke, s.strokeWidth);
            pen.setJoinStyle(Qt::RoundJoin);
            painter.strokePath(path, pen);
        }
    }
    return image;
}
} // namespace

// Exits with 2 on a wrong argument count, with 1 when a file cannot be written, and with 0
// otherwise.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: brettwerk-gen-icon AUSGABEORDNER\n");
        return 2;
    }
    // The folder is not created here; it must already exist or the first open fails.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const std::vector<Shape> shapes = IconShapes();
    QFile svg(out.filePath(QStringLiteral("brettwerk.svg")));
    // The SVG is written before any PNG, so a failure here leaves no new PNGs.
    if (!svg.open(QIODevice::WriteOnly) || svg.write(Svg(shapes).toUtf8()) < 0) {
        std::fprintf(stderr, "brettwerk-gen-icon: %s nicht geschrieben\n", qPrintable(svg.fileName()));
        return 1;
    }
    // Stops at the first size that cannot be saved; files written before it stay.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString name = out.filePath(QStringLiteral("brettwerk-%1.png").arg(size));
        if (!Png(shapes, size).save(name, "PNG")) {
            std::fprintf(stderr, "brettwerk-gen-icon: %s nicht geschrieben\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
