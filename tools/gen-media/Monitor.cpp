#include "FontFiles.h"
#include "Pictures.h"
#include "Supersample.h"

#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

namespace {

constexpr int Factor = 4;
const QSize MonitorSize(284, 313);

// The log's grey, so the log's text area melts into the glass around it.
const QColor Glass(39, 39, 39);

QPainterPath RoundedRect(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// Warm light-grey plastic: lit from above, a little darker toward the bottom.
QLinearGradient Plastic(double top, double bottom, int lighten = 100) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, QColor(236, 233, 222).lighter(lighten));
    g.setColorAt(0.5, QColor(221, 217, 204).lighter(lighten));
    g.setColorAt(1, QColor(196, 191, 176).lighter(lighten));
    return g;
}

void DrawStand(QPainter& p) {
    // The base: a flat slab with a lit top and a shaded front.
    const QRectF base(60, 286, 164, 22);
    p.fillPath(RoundedRect(base, 10), QColor(150, 146, 134));
    p.fillPath(RoundedRect(base.adjusted(0, 0, 0, -6), 10), Plastic(base.top(), base.bottom() - 6));
    p.strokePath(RoundedRect(base, 10), QPen(QColor(92, 88, 78), 1));

    // The neck, narrowing toward the monitor, in the shade of the body.
    QPainterPath neck;
    neck.moveTo(118, 250);
    neck.lineTo(166, 250);
    neck.lineTo(178, 290);
    neck.lineTo(106, 290);
    neck.closeSubpath();
    QLinearGradient shade(106, 0, 178, 0);
    shade.setColorAt(0, QColor(170, 166, 152));
    shade.setColorAt(0.35, QColor(214, 210, 196));
    shade.setColorAt(1, QColor(150, 146, 132));
    p.fillPath(neck, shade);
    p.strokePath(neck, QPen(QColor(92, 88, 78), 1));
}

void DrawBody(QPainter& p, const QRectF& body) {
    const QPainterPath outline = RoundedRect(body, 14);
    p.fillPath(outline, Plastic(body.top(), body.bottom()));
    // Bevels: a light edge along the top and left, a shaded one along the bottom and right.
    p.save();
    p.setClipPath(outline);
    p.strokePath(RoundedRect(body.adjusted(2, 2, 2, 2), 13), QPen(QColor(120, 114, 100, 120), 3));
    p.strokePath(RoundedRect(body.adjusted(1, 1, -1, -1), 13), QPen(QColor(255, 255, 250, 200), 2));
    p.restore();
    p.strokePath(outline, QPen(QColor(96, 92, 80), 1.2));
}

void DrawScreen(QPainter& p, const QRectF& glass) {
    // The recess slopes toward the glass: shaded above and left, lit below and right.
    const QRectF recess = glass.adjusted(-6, -6, 6, 6);
    QLinearGradient slope(recess.topLeft(), recess.bottomRight());
    slope.setColorAt(0, QColor(120, 116, 104));
    slope.setColorAt(0.5, QColor(170, 166, 152));
    slope.setColorAt(1, QColor(246, 244, 236));
    p.fillPath(RoundedRect(recess, 9), slope);
    p.strokePath(RoundedRect(recess, 9), QPen(QColor(110, 106, 94), 1));

    p.fillPath(RoundedRect(glass, 5), Glass);
    // A shadow inside the glass's edge gives it depth; it stays clear of the log itself.
    p.save();
    p.setClipPath(RoundedRect(glass, 5));
    for (int i = 0; i < 5; ++i)
        p.strokePath(RoundedRect(glass.adjusted(i, i, -i, -i), 5), QPen(QColor(0, 0, 0, 110 - 22 * i), 1));
    p.restore();
}

// Small gold letters on the lower bezel, drawn from the logo's font; nothing if it is
// missing (the logo itself reports that).
void DrawBadge(QPainter& p, const QPointF& at) {
    const QRawFont font(LogoFontFile, 9, QFont::PreferNoHinting);
    const QString word = QStringLiteral("BRETTWERK");
    const QList<quint32> glyphs = font.isValid() ? font.glyphIndexesForString(word) : QList<quint32>();
    if (glyphs.size() != word.size() || glyphs.contains(0)) return;
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    QPainterPath text;
    QPointF pen = at;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        text.addPath(font.pathForGlyph(glyphs[i]).translated(pen));
        pen += advances[i] + QPointF(1.6, 0); // spaced out, like a maker's plate
    }
    // Pressed into the plastic: a light edge below, the letters in a dark warm grey.
    p.fillPath(text.translated(0, 0.7), QColor(255, 255, 250, 220));
    p.fillPath(text, QColor(112, 104, 88));
}

void DrawControls(QPainter& p, double y) {
    // Power button with its green lamp.
    const QPointF button(246, y);
    QRadialGradient cap(button + QPointF(-1.5, -1.5), 6);
    cap.setColorAt(0, QColor(250, 248, 240));
    cap.setColorAt(1, QColor(176, 170, 156));
    p.setPen(QPen(QColor(110, 104, 92), 0.8));
    p.setBrush(cap);
    p.drawEllipse(button, 5, 5);
    const QPointF lamp(228, y);
    QRadialGradient glow(lamp, 6);
    glow.setColorAt(0, QColor(120, 255, 120, 160));
    glow.setColorAt(1, QColor(60, 255, 60, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(lamp, 6, 6);
    QRadialGradient led(lamp + QPointF(-0.6, -0.6), 2.4);
    led.setColorAt(0, QColor(220, 255, 210));
    led.setColorAt(1, QColor(40, 190, 50));
    p.setBrush(led);
    p.drawEllipse(lamp, 2.2, 2.2);
    // Three small adjustment buttons.
    for (int i = 0; i < 3; ++i) {
        const QRectF key(176 + 12 * i, y - 2.5, 8, 5);
        p.setBrush(QColor(205, 200, 186));
        p.setPen(QPen(QColor(120, 114, 100), 0.7));
        p.drawRoundedRect(key, 1.5, 1.5);
    }
}

} // namespace

QImage DrawMonitor(int density) {
    QImage large = LargeCanvas(MonitorSize, Factor * density);
    QPainter p(&large);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(Factor * density, Factor * density);

    DrawStand(p);
    const QRectF body(5, 3, 274, 253);
    DrawBody(p, body);
    const QRectF glass(MonitorLogLeft - 8, MonitorLogTop - 8, MonitorLogWidth + 16, MonitorLogHeight + 16);
    DrawScreen(p, glass);
    const double bezelMiddle = (glass.bottom() + 6 + body.bottom()) / 2;
    DrawBadge(p, QPointF(24, bezelMiddle + 3.2));
    DrawControls(p, bezelMiddle);
    p.end();
    return Reduce(large, Factor);
}
