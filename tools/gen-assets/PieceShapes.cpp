#include "PieceShapes.h"

#include <cmath>

namespace {

// Builds a piece from turned parts, in heights above the baseline (h) and
// half-widths from the axis (x); widths are scaled by the family's proportions.
class Lathe {
public:
    explicit Lathe(const ShapeProportions& p) : m_w(p.widthScale), m_fine(p.fineDetails) {
        m_body.setFillRule(Qt::WindingFill);
    }

    QPointF at(double x, double h) const { return {x * m_w, -h}; }

    // A flat ring: full half-width `x` from height h0 to h1, its corners rounded.
    void disc(double h0, double h1, double x, double radius) {
        QPainterPath p;
        p.addRoundedRect(QRectF(at(-x, h1), at(x, h0)), radius * m_w, radius);
        add(p);
    }

    // A turned section from half-width x0 at h0 to x1 at h1; `belly` above 0
    // bows the sides outwards, below 0 hollows them like a trumpet's bell.
    void section(double h0, double x0, double h1, double x1, double belly) {
        const double dh = h1 - h0, bow = belly * std::abs(x1 - x0);
        const double c0 = x0 + (x1 - x0) * 0.33 + bow, c1 = x0 + (x1 - x0) * 0.67 + bow;
        QPainterPath p(at(-x0, h0));
        p.lineTo(at(x0, h0));
        p.cubicTo(at(c0, h0 + dh * 0.33), at(c1, h0 + dh * 0.67), at(x1, h1));
        p.lineTo(at(-x1, h1));
        p.cubicTo(at(-c1, h0 + dh * 0.67), at(-c0, h0 + dh * 0.33), at(-x0, h0));
        p.closeSubpath();
        add(p);
    }

    void ball(double h, double radius) {
        QPainterPath p;
        p.addEllipse(at(0, h), radius * m_w, radius);
        add(p);
    }

    void ellipse(double x, double h, double rx, double rh) {
        QPainterPath p;
        p.addEllipse(at(x, h), rx * m_w, rh);
        add(p);
    }

    void rect(double x0, double h0, double x1, double h1) {
        QPainterPath p;
        p.addRect(QRectF(at(x0, h1), at(x1, h0)));
        add(p);
    }

    void add(const QPainterPath& p) { m_body = m_body.united(p); }
    void cut(const QPainterPath& p) { m_body = m_body.subtracted(p); }

    // A joint line across the piece at height h, between half-widths -x and x.
    void joint(double h, double x) {
        m_details.moveTo(at(-x, h));
        m_details.lineTo(at(x, h));
    }

    QPainterPath& details() { return m_details; }

    // The plinth every piece stands on: a broad foot and a narrower step.
    void foot(double x) {
        disc(0, 7, x, 2.6);
        disc(6, 12.5, x - 4.5, 2.0);
        if (m_fine) joint(6.5, x - 6.5);
    }

    // Small pieces carry only the lines that tell them apart; the joints of
    // the turned parts would run together into grey.
    bool fine() const { return m_fine; }

    PieceShape done() const { return {m_body.simplified(), m_details}; }

private:
    double m_w;
    bool m_fine;
    QPainterPath m_body, m_details;
};

PieceShape pawn(const ShapeProportions& p) {
    Lathe l(p);
    l.foot(22);
    l.section(12, 14.5, 36, 7.5, -0.5);
    l.disc(34, 39.5, 12, 2.6);
    l.ball(50.5, 11.5);
    if (l.fine()) l.joint(35.5, 8.5);
    return l.done();
}

PieceShape rook(const ShapeProportions& p) {
    Lathe l(p);
    l.foot(25);
    l.section(12, 17.5, 48, 14.5, -0.2);
    l.disc(46, 51, 18, 1.8);
    l.rect(-19, 50, 19, 66);
    // Battlements: two notches leave three merlons.
    QPainterPath notches;
    notches.addRect(QRectF(l.at(-10.5, 67), l.at(-4.5, 59.5)));
    notches.addRect(QRectF(l.at(4.5, 67), l.at(10.5, 59.5)));
    l.cut(notches);
    if (l.fine()) l.joint(48.5, 14);
    l.joint(57, 16);
    return l.done();
}

PieceShape bishop(const ShapeProportions& p) {
    Lathe l(p);
    l.foot(22);
    l.section(12, 13.5, 41, 7, -0.45);
    l.disc(39, 44.5, 13, 2.4);
    // The mitre: an egg drawn to a point.
    QPainterPath mitre(l.at(-8.5, 44));
    mitre.cubicTo(l.at(-14.5, 50), l.at(-14, 62), l.at(0, 76));
    mitre.cubicTo(l.at(14, 62), l.at(14.5, 50), l.at(8.5, 44));
    mitre.closeSubpath();
    l.add(mitre);
    l.ball(p.ornate ? 77 : 76.5, p.ornate ? 3.2 : 3.6);
    if (p.ornate) l.disc(73, 74.5, 2.6, 0.5);
    if (l.fine()) l.joint(41.5, 10);
    // The slit, falling from the upper right towards the middle.
    l.details().moveTo(l.at(7.5, 64));
    l.details().lineTo(l.at(-1.5, 55));
    return l.done();
}

PieceShape knight(const ShapeProportions& p) {
    Lathe l(p);
    l.foot(25);
    // The head faces left, towards the queen's side of a diagram.
    QPainterPath head(l.at(18, 12));
    head.cubicTo(l.at(22, 19), l.at(24, 28), l.at(22, 38));
    head.cubicTo(l.at(20, 49), l.at(16, 57), l.at(10, 64));
    head.lineTo(l.at(8, 73));
    head.cubicTo(l.at(5, 70), l.at(2.5, 67.5), l.at(0, 66));
    head.cubicTo(l.at(-7, 64.5), l.at(-13, 59), l.at(-18, 51));
    head.cubicTo(l.at(-22, 45), l.at(-25.5, 40), l.at(-26, 35.5));
    head.cubicTo(l.at(-26.5, 32), l.at(-24.5, 29.5), l.at(-21, 29.5));
    head.cubicTo(l.at(-16, 29.5), l.at(-12, 33), l.at(-8, 35));
    head.cubicTo(l.at(-9, 28), l.at(-15, 20), l.at(-17, 12));
    head.closeSubpath();
    l.add(head);
    QPainterPath& d = l.details();
    // Mane along the back of the neck.
    d.moveTo(l.at(8.5, 60));
    d.cubicTo(l.at(13.5, 52), l.at(17, 42), l.at(16.5, 30));
    // Eye, nostril and mouth.
    d.moveTo(l.at(-7.5, 56));
    d.lineTo(l.at(-3.5, 57));
    d.moveTo(l.at(-21.5, 38.5));
    d.lineTo(l.at(-20, 36.5));
    d.moveTo(l.at(-24, 32.5));
    d.lineTo(l.at(-19, 32.5));
    // The cheek, drawn where there is room for it.
    if (l.fine()) {
        d.moveTo(l.at(-4, 49));
        d.cubicTo(l.at(1, 45), l.at(1, 38), l.at(-5, 35.5));
    }
    return l.done();
}

// Queen and king share their stem: foot, tall waist, collar and the cup that
// carries the crown; the king's stands `lift` units higher.
void royalStem(Lathe& l, double lift) {
    l.foot(28);
    l.section(12, 19, 54 + lift, 9.5 + lift / 7, -0.5);
    l.disc(51.5 + lift, 57 + lift, 14.5 + lift / 7, 2.4);
    l.section(56 + lift, 10 + lift / 7, 74 + lift, 17.5, -0.15);
    l.disc(72.5 + lift, 77 + lift, 18, 1.6);
}

PieceShape queen(const ShapeProportions& p) {
    Lathe l(p);
    royalStem(l, 0);
    // The coronet: five points, the middle ones highest.
    const double xs[5] = {-16.5, -8.5, 0, 8.5, 16.5};
    const double tops[5] = {82, 84.5, 85.5, 84.5, 82};
    for (int i = 0; i < 5; ++i) {
        const double lean = xs[i] * 0.12;
        QPainterPath point(l.at(xs[i] - 4, 76));
        point.lineTo(l.at(xs[i] + lean, tops[i]));
        point.lineTo(l.at(xs[i] + 4, 76));
        point.closeSubpath();
        l.add(point);
        if (p.ornate || i != 2) l.ellipse(xs[i] + lean, tops[i], 2.7, 2.7);
    }
    l.ball(87, 3.2);
    l.joint(53, 6.5);
    if (l.fine()) l.joint(76, 15.5);
    return l.done();
}

PieceShape king(const ShapeProportions& p) {
    Lathe l(p);
    royalStem(l, 3.5);
    // A low dome under the cross.
    QPainterPath dome(l.at(-14, 80));
    dome.cubicTo(l.at(-12, 86), l.at(12, 86), l.at(14, 80));
    dome.closeSubpath();
    l.add(dome);
    l.rect(-3.4, 84, 3.4, 100);
    l.rect(-8.5, 89, 8.5, 95.5);
    l.joint(56.5, 7);
    if (l.fine()) l.joint(80, 15);
    return l.done();
}

} // namespace

PieceShape pieceShape(PieceKind kind, const ShapeProportions& proportions) {
    switch (kind) {
    case PieceKind::Pawn:
        return pawn(proportions);
    case PieceKind::Knight:
        return knight(proportions);
    case PieceKind::Bishop:
        return bishop(proportions);
    case PieceKind::Rook:
        return rook(proportions);
    case PieceKind::Queen:
        return queen(proportions);
    case PieceKind::King:
        break;
    }
    return king(proportions);
}
