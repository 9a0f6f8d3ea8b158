#include "PieceShapes.h"

#include <cmath>
#include <initializer_list>

namespace {

// Builds a piece from turned parts, in heights above the baseline (h) and
// half-widths from the axis (x).
class Lathe {
public:
    explicit Lathe(bool fine, double widen = 1.0) : m_w(widen), m_fine(fine) {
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

    // A round ball; the lathe's widening leaves it round.
    void ball(double h, double radius) {
        QPainterPath p;
        p.addEllipse(QPointF(0, -h), radius, radius);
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

    // A closed polygon through (x, h) pairs.
    void polygon(std::initializer_list<QPointF> points) { add(polygonPath(points)); }
    void cutPolygon(std::initializer_list<QPointF> points) { cut(polygonPath(points)); }

    void add(const QPainterPath& p) { m_body = m_body.united(p); }
    void cut(const QPainterPath& p) { m_body = m_body.subtracted(p); }

    // A joint line across the piece at height h, between half-widths -x and x.
    void joint(double h, double x) {
        m_details.moveTo(at(-x, h));
        m_details.lineTo(at(x, h));
    }
    void line(double x0, double h0, double x1, double h1) {
        m_details.moveTo(at(x0, h0));
        m_details.lineTo(at(x1, h1));
    }

    QPainterPath& details() { return m_details; }

    // Small pieces carry only the lines that tell them apart; the joints of
    // the turned parts would run together into grey.
    bool fine() const { return m_fine; }

    PieceShape done() const { return {m_body.simplified(), m_details}; }

private:
    QPainterPath polygonPath(std::initializer_list<QPointF> points) const {
        QPainterPath p;
        bool first = true;
        for (const QPointF& q : points) {
            if (first)
                p.moveTo(at(q.x(), q.y()));
            else
                p.lineTo(at(q.x(), q.y()));
            first = false;
        }
        p.closeSubpath();
        return p;
    }

    double m_w;
    bool m_fine;
    QPainterPath m_body, m_details;
};

// ---- Classic: the tournament pattern ---------------------------------------------

// A broad foot and a narrower step.
void classicFoot(Lathe& l, double x) {
    l.disc(0, 8, x, 3);
    l.disc(7, 13, x - 6, 2.2);
    if (l.fine()) l.joint(7.5, x - 8);
}

PieceShape classicPawn(bool fine) {
    Lathe l(fine);
    classicFoot(l, 35);
    l.section(12, 24, 34, 12.5, -0.45);
    l.disc(32, 38, 20, 2.5);
    l.ball(49, 14.5);
    if (l.fine()) l.joint(35, 13);
    return l.done();
}

PieceShape classicRook(bool fine) {
    Lathe l(fine);
    classicFoot(l, 37);
    l.section(12, 26, 50, 22, -0.2);
    l.disc(48, 54, 29, 2);
    l.rect(-28, 53, 28, 71);
    // Battlements: two notches leave three merlons.
    l.cutPolygon({{-14, 72}, {-6, 72}, {-6, 63}, {-14, 63}});
    l.cutPolygon({{6, 72}, {14, 72}, {14, 63}, {6, 63}});
    if (l.fine()) l.joint(51, 24);
    l.joint(59, 25);
    return l.done();
}

PieceShape classicBishop(bool fine) {
    Lathe l(fine);
    classicFoot(l, 35);
    l.section(12, 21, 44, 10.5, -0.45);
    l.disc(42, 48, 21, 2.4);
    // The mitre: an egg drawn to a point.
    QPainterPath mitre(l.at(-13, 47));
    mitre.cubicTo(l.at(-22, 55), l.at(-20, 70), l.at(0, 84));
    mitre.cubicTo(l.at(20, 70), l.at(22, 55), l.at(13, 47));
    mitre.closeSubpath();
    l.add(mitre);
    l.ball(86, 4.6);
    if (l.fine()) l.joint(45, 18);
    // The slit, falling from the upper right towards the middle.
    l.line(11, 71, -1.5, 59);
    return l.done();
}

PieceShape classicKnight(bool fine) {
    Lathe l(fine, 1.38);
    classicFoot(l, 37 / 1.38);
    // The head faces left, towards the queen's side of a diagram.
    QPainterPath head(l.at(18, 12));
    head.cubicTo(l.at(22, 19), l.at(24, 28), l.at(22, 38));
    head.cubicTo(l.at(20, 50), l.at(16, 60), l.at(10, 67));
    head.lineTo(l.at(8, 77));
    head.cubicTo(l.at(5, 74), l.at(2.5, 71.5), l.at(0, 70));
    head.cubicTo(l.at(-7, 68), l.at(-13, 62), l.at(-18, 53));
    head.cubicTo(l.at(-22, 46), l.at(-25.5, 41), l.at(-26, 36.5));
    head.cubicTo(l.at(-26.5, 32), l.at(-24.5, 29.5), l.at(-21, 29.5));
    head.cubicTo(l.at(-16, 29.5), l.at(-12, 33), l.at(-8, 35));
    head.cubicTo(l.at(-9, 28), l.at(-15, 20), l.at(-17, 12));
    head.closeSubpath();
    l.add(head);
    QPainterPath& d = l.details();
    // Mane along the back of the neck.
    d.moveTo(l.at(8.5, 63));
    d.cubicTo(l.at(13.5, 54), l.at(17, 43), l.at(16.5, 30));
    // Eye, nostril and mouth.
    d.moveTo(l.at(-7.5, 59));
    d.lineTo(l.at(-3.5, 60));
    d.moveTo(l.at(-21.5, 39.5));
    d.lineTo(l.at(-20, 37.5));
    d.moveTo(l.at(-24, 33));
    d.lineTo(l.at(-19, 33));
    if (l.fine()) {
        d.moveTo(l.at(-4, 51));
        d.cubicTo(l.at(1, 47), l.at(1, 40), l.at(-5, 36.5));
    }
    return l.done();
}

// Queen and king share their stem: foot, tall waist, collar and the cup that
// carries the crown.
void classicRoyalStem(Lathe& l, double foot, double lift, double cup) {
    classicFoot(l, foot);
    l.section(12, 27, 57 + lift, 13, -0.5);
    l.disc(54.5 + lift, 60.5 + lift, 21, 2.4);
    l.section(59.5 + lift, 14, 76 + lift, cup, -0.15);
    l.disc(75 + lift, 80 + lift, cup + 1, 1.8);
}

PieceShape classicQueen(bool fine) {
    Lathe l(fine);
    classicRoyalStem(l, 40, 0, 26);
    // The coronet: five points, the middle ones highest.
    const double xs[5] = {-24, -12.5, 0, 12.5, 24};
    const double tops[5] = {86, 88.5, 89.5, 88.5, 86};
    for (int i = 0; i < 5; ++i) {
        const double lean = xs[i] * 0.12;
        l.polygon({{xs[i] - 5, 79}, {xs[i] + lean, tops[i]}, {xs[i] + 5, 79}});
        if (i != 2) l.ellipse(xs[i] + lean, tops[i], 3.6, 3.6);
    }
    l.ball(92.5, 3.8);
    l.joint(57.5, 10);
    if (l.fine()) l.joint(79, 24);
    return l.done();
}

PieceShape classicKing(bool fine) {
    Lathe l(fine);
    classicRoyalStem(l, 43.5, 0, 25);
    // A low dome under the cross.
    QPainterPath dome(l.at(-21, 81));
    dome.cubicTo(l.at(-18, 86), l.at(18, 86), l.at(21, 81));
    dome.closeSubpath();
    l.add(dome);
    l.rect(-4.8, 82, 4.8, 100);
    l.rect(-13, 89, 13, 96);
    l.joint(59.5, 10);
    if (l.fine()) l.joint(81, 23);
    return l.done();
}

// ---- Carved: bell feet, slender waists, flares and balls --------------------------

// A foot that flares like a bell and is ringed by a bead.
void carvedFoot(Lathe& l, double x) {
    l.disc(0, 5, x, 2.4);
    l.section(4, x - 2, 13, x * 0.62, -0.7);
    l.disc(12, 16, x * 0.66, 1.8);
}

PieceShape carvedPawn(bool fine) {
    Lathe l(fine);
    carvedFoot(l, 35);
    l.section(15, 18, 33, 9.5, -0.7);
    l.disc(31.5, 36, 18, 2.2);
    l.section(35, 9, 40, 7.5, 0);
    l.ball(50, 13.5);
    l.joint(14, 19);
    return l.done();
}

PieceShape carvedRook(bool fine) {
    Lathe l(fine);
    carvedFoot(l, 36);
    // A barrel of a tower that flares out into a wide parapet.
    l.section(15, 19, 42, 16, 0.7);
    l.section(41, 17.5, 56, 30, -0.55);
    l.disc(55, 69, 30, 2.2);
    // Four merlons, the notches narrow and deep.
    for (double x : {-13.0, 0.0, 13.0}) l.cutPolygon({{x - 3.6, 70}, {x + 3.6, 70}, {x + 3.6, 61}, {x - 3.6, 61}});
    l.joint(14, 20);
    l.joint(57, 27);
    return l.done();
}

PieceShape carvedBishop(bool fine) {
    Lathe l(fine);
    carvedFoot(l, 35);
    l.section(15, 17, 40, 9, -0.7);
    l.disc(38.5, 43, 20, 2);
    l.disc(42, 45.5, 13, 1.5);
    // A tall mitre with a deep notch cut into its right shoulder.
    QPainterPath mitre(l.at(-11, 45));
    mitre.cubicTo(l.at(-25, 54), l.at(-21, 70), l.at(0, 80));
    mitre.cubicTo(l.at(21, 70), l.at(25, 54), l.at(11, 45));
    mitre.closeSubpath();
    l.add(mitre);
    l.cutPolygon({{28, 74}, {28, 66}, {-1, 58}, {-2, 61}});
    l.disc(79, 81.5, 5, 1);
    l.ball(85, 4.4);
    l.joint(14, 18);
    return l.done();
}

PieceShape carvedKnight(bool fine) {
    Lathe l(fine);
    carvedFoot(l, 36);
    // An arched neck with the mane standing up in tufts, the head held low.
    QPainterPath head(l.at(20, 15));
    head.cubicTo(l.at(27, 30), l.at(25, 48), l.at(18, 58));
    // Tufts of the mane.
    head.lineTo(l.at(22, 60));
    head.lineTo(l.at(15, 64));
    head.lineTo(l.at(18, 68));
    head.lineTo(l.at(10, 71));
    head.lineTo(l.at(11, 76));
    head.lineTo(l.at(4, 75));
    // Ears.
    head.lineTo(l.at(2, 82));
    head.lineTo(l.at(-3, 74));
    // Forehead and the long face down to a broad muzzle.
    head.cubicTo(l.at(-12, 71), l.at(-24, 58), l.at(-31, 44));
    head.cubicTo(l.at(-34, 38), l.at(-31, 32), l.at(-25, 33));
    head.lineTo(l.at(-20, 36));
    head.cubicTo(l.at(-14, 37), l.at(-9, 38), l.at(-5, 41));
    // Chest.
    head.cubicTo(l.at(-10, 32), l.at(-18, 25), l.at(-19, 15));
    head.closeSubpath();
    l.add(head);
    // Open mouth.
    l.cutPolygon({{-34, 37}, {-24, 37.5}, {-34, 40}});
    QPainterPath& d = l.details();
    d.moveTo(l.at(-10, 62));
    d.lineTo(l.at(-6, 63));
    d.moveTo(l.at(-27, 43));
    d.lineTo(l.at(-25, 41));
    d.moveTo(l.at(7, 66));
    d.cubicTo(l.at(14, 56), l.at(17, 44), l.at(13, 30));
    return l.done();
}

void carvedRoyalStem(Lathe& l, double foot, double lift) {
    carvedFoot(l, foot);
    l.section(15, 21, 57 + lift, 8.5, -0.75);
    l.disc(55.5 + lift, 60 + lift, 20, 2.2);
    l.disc(59 + lift, 62.5 + lift, 14, 1.5);
    l.section(61.5 + lift, 12, 76 + lift, 23, -0.45);
}

PieceShape carvedQueen(bool fine) {
    Lathe l(fine);
    carvedRoyalStem(l, 39, 0);
    // A coronet of beads on the cup's rim, and a ball in its middle.
    l.disc(75, 79, 24, 1.5);
    for (int i = -3; i <= 3; ++i) {
        const double x = i * 7.0, h = 81.5 - std::abs(i) * 0.8;
        l.ellipse(x, h, 3.5, 3.5);
    }
    l.section(78, 11, 85, 5, 0.6);
    l.ball(91, 5.5);
    l.joint(14, 24);
    l.joint(58, 15);
    return l.done();
}

PieceShape carvedKing(bool fine) {
    Lathe l(fine);
    carvedRoyalStem(l, 43, 0);
    // A tall ogee crown carrying a cross with flared arms.
    l.disc(75, 79, 24, 1.5);
    QPainterPath crown(l.at(-21, 78));
    crown.cubicTo(l.at(-24, 83), l.at(-7, 83), l.at(-3.5, 86));
    crown.lineTo(l.at(3.5, 86));
    crown.cubicTo(l.at(7, 83), l.at(24, 83), l.at(21, 78));
    crown.closeSubpath();
    l.add(crown);
    l.polygon({{-3.5, 85}, {-6.5, 100}, {6.5, 100}, {3.5, 85}});
    l.polygon({{-3, 92}, {-13, 88.5}, {-13, 97.5}, {-3, 94.5}, {3, 94.5}, {13, 97.5}, {13, 88.5}, {3, 92}});
    l.joint(14, 26);
    l.joint(59, 15);
    return l.done();
}

// ---- Modern: blocks, cones and spheres ---------------------------------------------

// A plain slab with bevelled upper edges.
void modernBase(Lathe& l, double x) {
    l.polygon({{-x, 0}, {x, 0}, {x, 6}, {x - 4, 10}, {-x + 4, 10}, {-x, 6}});
}

PieceShape modernPawn(bool fine) {
    Lathe l(fine);
    modernBase(l, 33);
    // A cone cut short, and a sphere that sits on it.
    l.polygon({{-28, 9}, {28, 9}, {12, 26}, {-12, 26}});
    l.rect(-7, 25, 7, 29);
    l.ball(43, 16.5);
    return l.done();
}

PieceShape modernRook(bool fine) {
    Lathe l(fine);
    modernBase(l, 35);
    l.polygon({{-26, 9}, {26, 9}, {23, 55}, {-23, 55}});
    l.polygon({{-30, 54}, {30, 54}, {32, 69}, {-32, 69}});
    // One wide embrasure.
    l.cutPolygon({{-8, 70}, {8, 70}, {8, 61}, {-8, 61}});
    l.joint(55, 24);
    return l.done();
}

PieceShape modernBishop(bool fine) {
    Lathe l(fine);
    modernBase(l, 33);
    // A tall cone with a sphere on its point and a wedge cut from its side.
    l.polygon({{-25, 9}, {25, 9}, {8, 72}, {-8, 72}});
    l.rect(-4, 71, 4, 76);
    l.ball(83, 8.5);
    l.cutPolygon({{30, 64}, {30, 56}, {-3, 50}, {-3, 54}});
    return l.done();
}

PieceShape modernKnight(bool fine) {
    Lathe l(fine);
    modernBase(l, 35);
    // A block of a neck, and the head as a second block laid across it,
    // cut square at the muzzle, with one ear standing up.
    l.polygon({{-18, 9}, {25, 9}, {25, 62}, {20, 70}, {12, 75}, {10, 82}, {3, 75},
               {-12, 74}, {-31, 61}, {-31, 52}, {-24, 48}, {-4, 51}, {-12, 9}});
    l.cutPolygon({{-10, 66}, {-4, 66}, {-4, 62}, {-10, 62}});
    return l.done();
}

void modernRoyalStem(Lathe& l, double foot, double waist, double top) {
    modernBase(l, foot);
    l.polygon({{-waist, 9}, {waist, 9}, {13, top}, {-13, top}});
}

PieceShape modernQueen(bool fine) {
    Lathe l(fine);
    modernRoyalStem(l, 38, 28, 62);
    // A funnel-shaped crown and a sphere above it.
    l.polygon({{-13, 61}, {13, 61}, {27, 80}, {-27, 80}});
    l.cutPolygon({{-16, 81}, {0, 81}, {-8, 74}});
    l.cutPolygon({{0, 81}, {16, 81}, {8, 74}});
    l.ball(88, 7.5);
    l.joint(62, 13);
    return l.done();
}

PieceShape modernKing(bool fine) {
    Lathe l(fine);
    modernRoyalStem(l, 44, 30, 64);
    l.polygon({{-13, 63}, {13, 63}, {25, 82}, {-25, 82}});
    // A plain, thick cross.
    l.rect(-5.5, 81, 5.5, 100);
    l.rect(-14, 87, 14, 95);
    l.joint(64, 13);
    return l.done();
}

} // namespace

PieceShape pieceShape(PieceKind kind, const ShapeProportions& proportions) {
    using Maker = PieceShape (*)(bool);
    static constexpr Maker classic[PieceKindCount] = {classicPawn,  classicKnight, classicBishop,
                                                      classicRook,  classicQueen,  classicKing};
    static constexpr Maker carved[PieceKindCount] = {carvedPawn, carvedKnight, carvedBishop,
                                                     carvedRook, carvedQueen,  carvedKing};
    static constexpr Maker modern[PieceKindCount] = {modernPawn, modernKnight, modernBishop,
                                                     modernRook, modernQueen,  modernKing};
    const Maker* table = proportions.family == ShapeFamily::Carved   ? carved
                         : proportions.family == ShapeFamily::Modern ? modern
                                                                     : classic;
    return table[int(kind)](proportions.fineDetails);
}
