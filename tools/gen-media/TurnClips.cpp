#include "TurnClips.h"

#include "FontFiles.h"
#include "Supersample.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int Factor = 8;

struct ClipColours {
    QColor Glow;                // the light behind the piece
    QColor FaceLight, FaceDark; // the piece's face from top to bottom
    QColor Lines;               // the carved lines and the rim
    QColor Edge;                // the piece's thickness seen from the side
};

ClipColours ColoursFor(ClipSide side) {
    if (side == ClipSide::White)
        return {QColor(255, 190, 90), QColor(255, 252, 240), QColor(214, 198, 168), QColor(70, 52, 32),
                QColor(150, 128, 96)};
    return {QColor(80, 150, 255), QColor(92, 96, 112), QColor(18, 19, 26), QColor(196, 206, 226),
            QColor(52, 56, 70)};
}

std::optional<QPainterPath> KingOutline(QString* error) {
    const QRawFont font(KingFontFile, 1000, QFont::PreferNoHinting);
    const char32_t king = 0x265A; // the filled king: its inner lines are cut out
    const QList<quint32> glyphs =
        font.isValid() ? font.glyphIndexesForString(QString::fromUcs4(&king, 1)) : QList<quint32>();
    if (glyphs.size() != 1 || glyphs[0] == 0) {
        *error = QStringLiteral("cannot read the king from %1").arg(KingFontFile);
        return std::nullopt;
    }
    QPainterPath path = font.pathForGlyph(glyphs[0]);
    path.setFillRule(Qt::WindingFill);
    return path;
}

QImage DrawFrame(const QPainterPath& king, const ClipColours& colours, int frame, int density) {
    const double size = ClipEdge * Factor * density;
    const double angle = 2 * std::numbers::pi * frame / ClipFrames;
    QImage large = LargeCanvas(QSize(ClipEdge, ClipEdge), Factor * density);
    large.fill(Qt::black);
    QPainter p(&large);
    p.setRenderHint(QPainter::Antialiasing);

    // The first frame is the resting one, the picture a widget keeps while its side
    // is not to move: the light is low and the king stands in the shade. In the loop
    // the light comes up within a few frames and sinks again only as the turn ends.
    const int fromRest = std::min(frame, ClipFrames - frame);
    const double rise = std::min(1.0, fromRest / 5.0);
    const double awake = rise * rise * (3 - 2 * rise);
    // Awake, the light breathes twice per turn: a bright core and a wide soft halo.
    const double pulse = awake * (0.75 + 0.25 * std::cos(2 * angle));
    QColor glow = colours.Glow;
    QRadialGradient halo(QPointF(size / 2, size * 0.47), size * (0.44 + 0.06 * pulse));
    glow.setAlphaF(0.50 + 0.40 * pulse);
    halo.setColorAt(0, glow);
    glow.setAlphaF(0.22 + 0.18 * pulse);
    halo.setColorAt(0.45, glow);
    glow.setAlphaF(0.05 * pulse);
    halo.setColorAt(0.85, glow);
    glow.setAlphaF(0);
    halo.setColorAt(1, glow);
    p.fillRect(large.rect(), halo);

    // A pool of light on the floor under the piece.
    QRadialGradient floor(QPointF(0, 0), 1);
    QColor pool = colours.Glow;
    pool.setAlphaF(0.55);
    floor.setColorAt(0, pool);
    pool.setAlphaF(0);
    floor.setColorAt(1, pool);
    p.save();
    p.translate(size / 2, size * 0.875);
    p.scale(size * 0.34, size * 0.07);
    p.fillRect(QRectF(-1, -1, 2, 2), floor);
    p.restore();

    // The glyph, scaled so that it fills seven tenths of the height, standing
    // on the floor; it turns about its upright axis.
    const QRectF bounds = king.boundingRect();
    const double scale = size * 0.70 / bounds.height();
    const double cosA = std::cos(angle), sinA = std::sin(angle);
    const double thickness = size * 0.05;
    auto place = [&](double shift, double widthFactor) {
        QTransform t;
        t.translate(size / 2 + shift, size * 0.875);
        t.scale(scale * widthFactor, scale);
        t.translate(-bounds.center().x(), -bounds.bottom());
        return t;
    };
    const double width = std::abs(cosA) < 0.02 ? 0.02 : std::abs(cosA);
    const QPainterPath face = place(0, width).map(king);
    // The silhouette with its carved lines closed, for the rim and the thickness.
    QPainterPathStroker stroker;
    stroker.setWidth(size * 0.03);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath solid = (face + stroker.createStroke(face)).simplified();

    // The thickness shows on the side turned away from the light.
    const int layers = 16;
    for (int i = layers; i >= 1; --i) {
        const double shift = thickness * std::abs(sinA) * i / layers * (sinA >= 0 ? 1 : -1);
        QColor edge = colours.Edge.darker(100 + 40 * i / layers);
        p.fillPath(solid.translated(shift, 0), edge);
    }
    // At rest the carved lines sink into the shade with the face.
    const double lineLight = 0.3 + 0.7 * awake;
    p.fillPath(solid, QColor::fromRgbF(colours.Lines.redF() * lineLight, colours.Lines.greenF() * lineLight,
                                       colours.Lines.blueF() * lineLight));

    // Facing the light the face is bright, edge-on it dims.
    const double light = (0.55 + 0.45 * std::abs(cosA)) * (0.35 + 0.65 * awake);
    QLinearGradient shade(0, size * 0.1, 0, size * 0.88);
    shade.setColorAt(0, QColor::fromRgbF(colours.FaceLight.redF() * light, colours.FaceLight.greenF() * light,
                                         colours.FaceLight.blueF() * light));
    shade.setColorAt(1, QColor::fromRgbF(colours.FaceDark.redF() * light, colours.FaceDark.greenF() * light,
                                         colours.FaceDark.blueF() * light));
    p.fillPath(face, shade);

    // A glint sweeps across the face as it turns toward the viewer.
    QLinearGradient glint(size / 2 - size * 0.4 * sinA - size * 0.12, 0,
                          size / 2 - size * 0.4 * sinA + size * 0.12, 0);
    glint.setColorAt(0, QColor(255, 255, 255, 0));
    glint.setColorAt(0.5, QColor(255, 255, 255, int(90 * std::abs(cosA) * awake)));
    glint.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(face, glint);
    p.end();
    return Reduce(large, Factor).convertToFormat(QImage::Format_RGB32);
}

} // namespace

std::optional<std::vector<QImage>> DrawTurnClip(ClipSide side, QString* error, int density) {
    const std::optional<QPainterPath> king = KingOutline(error);
    if (!king) return std::nullopt;
    const ClipColours colours = ColoursFor(side);
    std::vector<QImage> frames;
    for (int i = 0; i < ClipFrames; ++i) frames.push_back(DrawFrame(*king, colours, i, density));
    return frames;
}
