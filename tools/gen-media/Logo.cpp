#include "FontFiles.h"
#include "Pictures.h"
#include "Supersample.h"

#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

namespace {

constexpr int Factor = 4;
const QSize LogoSize(246, 64);

// The word as one outline, laid out with the font's own kerning.
std::optional<QPainterPath> WordOutline(const QString& word, double pixelSize, QString* error) {
    const QRawFont font(LogoFontFile, pixelSize, QFont::PreferNoHinting);
    QList<quint32> glyphs = font.isValid() ? font.glyphIndexesForString(word) : QList<quint32>();
    if (glyphs.size() != word.size() || glyphs.contains(0)) {
        *error = QStringLiteral("cannot draw \"%1\" from %2").arg(word, LogoFontFile);
        return std::nullopt;
    }
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs, QRawFont::KernedAdvances);
    QPainterPath path;
    QPointF pen(0, 0);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        path.addPath(font.pathForGlyph(glyphs[i]).translated(pen));
        pen += advances[i];
    }
    path.setFillRule(Qt::WindingFill);
    return path;
}

} // namespace

QImage DrawLogo(QString* error, int density) {
    // Large pixels to one pixel of the picture at its logical size.
    const int k = Factor * density;
    const double w = LogoSize.width() * k, h = LogoSize.height() * k;
    std::optional<QPainterPath> word = WordOutline(QStringLiteral("Brettwerk"), 100, error);
    if (!word) return QImage();
    // Fit the word into the picture with a margin for the outline and the shadow, its
    // baseline high enough that the version line below does not touch it.
    const QRectF bounds = word->boundingRect();
    const double margin = 4 * k;
    const double scale = std::min((w - 2 * margin) / bounds.width(), (h * 0.80 - margin) / bounds.height());
    QTransform t;
    t.translate(w / 2, margin + (h * 0.80 - margin) / 2);
    t.scale(scale, scale);
    t.translate(-bounds.center().x(), -bounds.center().y());
    const QPainterPath text = t.map(*word);
    const QRectF box = text.boundingRect();

    QImage large = LargeCanvas(LogoSize, k);
    {
        // A soft dark shadow, which reads on black and on dark blue alike.
        QImage shadow = LargeCanvas(LogoSize, k);
        QPainter s(&shadow);
        s.setRenderHint(QPainter::Antialiasing);
        s.fillPath(text.translated(1.5 * k, 2 * k), QColor(0, 0, 0, 200));
        s.end();
        QPainter p(&large);
        p.drawImage(0, 0, Blur(shadow, 2 * k));
    }
    QPainter p(&large);
    p.setRenderHint(QPainter::Antialiasing);

    // A dark bronze rim around the letters.
    QPainterPathStroker rim;
    rim.setWidth(2.2 * k);
    rim.setJoinStyle(Qt::RoundJoin);
    p.fillPath(rim.createStroke(text), QColor(58, 34, 6));

    // Polished gold: light at the top, a bright band, a darker belly and a warm bottom.
    QLinearGradient gold(0, box.top(), 0, box.bottom());
    gold.setColorAt(0.00, QColor(255, 246, 200));
    gold.setColorAt(0.30, QColor(248, 212, 112));
    gold.setColorAt(0.50, QColor(208, 150, 40));
    gold.setColorAt(0.56, QColor(176, 116, 24));
    gold.setColorAt(0.80, QColor(226, 170, 62));
    gold.setColorAt(1.00, QColor(250, 214, 120));
    p.fillPath(text, gold);

    // A thin highlight along the upper edges of the strokes.
    p.save();
    p.setClipPath(text);
    QPainterPathStroker shine;
    shine.setWidth(1.4 * k);
    p.fillPath(shine.createStroke(text.translated(0, 1.2 * k)).subtracted(text.translated(0, 1.2 * k)),
               QColor(255, 255, 235, 150));
    p.restore();
    p.end();
    return Reduce(large, Factor);
}
