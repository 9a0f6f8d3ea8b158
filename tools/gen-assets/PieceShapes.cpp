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

    // A shape symmetric about the axis, rising from its foot at (x, h) and its mirror image by
    // one curve each to a point on the axis at height tip; c1 and c2 are the curve's controls.
    void arch(QPointF foot, QPointF c1, QPointF c2, double tip) {
        QPainterPath p(at(-foot.x(), foot.y()));
        p.cubicTo(at(-c1.x(), c1.y()), at(-c2.x(), c2.y()), at(0, tip));
        p.cubicTo(at(c2.x(), c2.y()), at(c1.x(), c1.y()), at(foot.x(), foot.y()));
        p.closeSubpath();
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
    l.arch({13, 47}, {22, 55}, {20, 70}, 84);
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

// ---- Carved: bell feet, slender waists, wide collars and tall heads ------------------

// A low foot that flares like a bell into a slender stem, ringed by a bead.
void carvedFoot(Lathe& l, double x) {
    l.disc(0, 4.5, x, 2.2);
    l.section(3.5, x - 1.5, 11, x * 0.46, -0.8);
    l.disc(10, 13.5, x * 0.54, 1.6);
}

PieceShape carvedPawn(bool fine) {
    Lathe l(fine);
    carvedFoot(l, 34);
    // A thin turned shaft, a collar as wide as a plate and a ball held high.
    l.section(13, 12.5, 35, 10, -0.3);
    l.disc(34, 39, 25, 2.2);
    l.section(38, 8, 44, 8, 0);
    l.ball(56, 14);
    l.joint(11, 16);
    return l.done();
}

PieceShape carvedRook(bool fine) {
    Lathe l(fine);
    carvedFoot(l, 34);
    // A slim tower that flares out like a trumpet into a tall turret.
    l.section(13, 16, 46, 14, -0.2);
    l.section(45, 14, 60, 32, -0.75);
    l.disc(59, 81, 32, 2.2);
    // Four merlons, the notches narrow and deep.
    for (double x : {-13.0, 0.0, 13.0}) l.cutPolygon({{x - 3.6, 82}, {x + 3.6, 82}, {x + 3.6, 72}, {x - 3.6, 72}});
    l.joint(11, 16);
    l.joint(62, 28);
    return l.done();
}

PieceShape carvedBishop(bool fine) {
    Lathe l(fine);
    carvedFoot(l, 33);
    l.section(13, 14, 52, 9.5, -0.5);
    l.disc(50, 55, 27, 2);
    l.disc(54, 57, 12, 1.5);
    // A full, rounded mitre held high above a wide collar, drawn to a point,
    // with a notch cut into its right shoulder.
    l.arch({11, 57}, {38, 63}, {28, 78}, 86);
    l.cutPolygon({{32, 80}, {32, 75}, {3, 69.5}, {2, 72}});
    l.ball(89, 4);
    l.joint(11, 16);
    return l.done();
}

PieceShape carvedKnight(bool fine) {
    Lathe l(fine);
    carvedFoot(l, 33);
    // A slender arched neck carrying the head high, the mane standing up in
    // tufts along its back, the long face falling to a muzzle well above the
    // chest.
    QPainterPath head(l.at(15, 13));
    head.cubicTo(l.at(19, 28), l.at(20, 42), l.at(16, 52));
    head.lineTo(l.at(21, 55));
    head.lineTo(l.at(15, 61));
    head.lineTo(l.at(19, 66));
    head.lineTo(l.at(11, 71));
    head.lineTo(l.at(13, 77));
    head.lineTo(l.at(5, 79));
    // Ears.
    head.lineTo(l.at(5, 88));
    head.lineTo(l.at(-2, 81));
    // Forehead and the long face down to the muzzle.
    head.cubicTo(l.at(-10, 79), l.at(-20, 70), l.at(-27, 60));
    head.cubicTo(l.at(-31, 55), l.at(-29, 49), l.at(-23, 49));
    // Jaw, throat and the chest.
    head.cubicTo(l.at(-17, 49), l.at(-11, 52), l.at(-6, 55));
    head.cubicTo(l.at(-10, 40), l.at(-13, 26), l.at(-12, 13));
    head.closeSubpath();
    l.add(head);
    QPainterPath& d = l.details();
    d.moveTo(l.at(-9, 71));
    d.lineTo(l.at(-5, 72));
    d.moveTo(l.at(-25, 57));
    d.lineTo(l.at(-23, 55));
    d.moveTo(l.at(6, 73));
    d.cubicTo(l.at(11, 62), l.at(13, 48), l.at(10, 32));
    return l.done();
}

void carvedRoyalStem(Lathe& l, double foot, double lift) {
    carvedFoot(l, foot);
    // A waisted stem up to a wide collar low on the piece, then a long
    // slender neck that opens into the cup.
    l.section(13, 20, 41 + lift, 12, -0.5);
    l.disc(40 + lift, 45 + lift, 25, 2.2);
    l.disc(44 + lift, 47.5 + lift, 14, 1.5);
    l.section(47 + lift, 10, 67 + lift, 9, -0.2);
    l.section(66 + lift, 9, 79 + lift, 25, -0.5);
}

PieceShape carvedQueen(bool fine) {
    Lathe l(fine);
    carvedRoyalStem(l, 37, 0);
    // A coronet of five points leaning outwards, each tipped with a bead,
    // and a ball in its middle.
    l.disc(78, 82, 25, 1.5);
    for (int i = -2; i <= 2; ++i) {
        const double x = i * 11.0, lean = i * 3.0, h = 92 - std::abs(i) * 1.5;
        l.polygon({{x - 5, 81}, {x + lean, h}, {x + 5, 81}});
        if (i != 0) l.ellipse(x + lean, h, 3.2, 3.2);
    }
    l.ball(93, 5);
    l.joint(11, 18);
    l.joint(42.5, 16);
    return l.done();
}

PieceShape carvedKing(bool fine) {
    Lathe l(fine);
    carvedRoyalStem(l, 43, 0);
    // A low ogee crown carrying a tall cross with flared arms.
    l.disc(78, 82, 25, 1.5);
    QPainterPath crown(l.at(-22, 81));
    crown.cubicTo(l.at(-26, 85), l.at(-8, 85), l.at(-3.5, 87));
    crown.lineTo(l.at(3.5, 87));
    crown.cubicTo(l.at(8, 85), l.at(26, 85), l.at(22, 81));
    crown.closeSubpath();
    l.add(crown);
    l.polygon({{-4, 86}, {-6, 100}, {6, 100}, {4, 86}});
    l.polygon({{-3, 91}, {-14, 88.5}, {-14, 97}, {-3, 94.5}, {3, 94.5}, {14, 97}, {14, 88.5}, {3, 91}});
    l.joint(11, 20);
    l.joint(42.5, 16);
    return l.done();
}

// ---- Modern: blocks, cones and spheres ---------------------------------------------

// A plain slab with bevelled upper edges.
void modernBase(Lathe& l, double x) {
    l.polygon({{-x, 0}, {x, 0}, {x, 6}, {x - 4, 10}, {-x + 4, 10}, {-x, 6}});
}

PieceShape modernPawn(bool fine) {
    Lathe l(fine);
    modernBase(l, 38);
    // A squat drum with a flat plate on top and a sphere resting on the plate.
    l.polygon({{-35, 9}, {35, 9}, {26, 30}, {-26, 30}});
    l.rect(-37, 27, 37, 35);
    l.ball(43, 17);
    return l.done();
}

PieceShape modernRook(bool fine) {
    Lathe l(fine);
    modernBase(l, 43);
    // A plain, broad block, a little narrower at the top, with a single notch.
    l.polygon({{-40, 9}, {40, 9}, {36, 66}, {-36, 66}});
    l.cutPolygon({{-10, 67}, {10, 67}, {10, 56}, {-10, 56}});
    l.joint(55, 37);
    return l.done();
}

PieceShape modernBishop(bool fine) {
    Lathe l(fine);
    modernBase(l, 36);
    // A stout ogive with a narrow slot cut into its side, a sphere on its point.
    l.arch({32, 9}, {33, 38}, {22, 62}, 77);
    l.ball(81, 5.5);
    l.cutPolygon({{36, 60}, {36, 54}, {-4, 46}, {-4, 49}});
    return l.done();
}

PieceShape modernKnight(bool fine) {
    Lathe l(fine);
    modernBase(l, 37);
    // A straight-backed block of a neck, and the head as a wedge laid across
    // it: a flat brow, the muzzle cut square, one ear standing up.
    l.polygon({{-4, 9}, {28, 9}, {28, 56}, {20, 68}, {12, 72}, {10, 79}, {3, 72},
               {-12, 71}, {-34, 57}, {-34, 46}, {2, 45}});
    l.cutPolygon({{-14, 64}, {-8, 64}, {-8, 59}, {-14, 59}});
    return l.done();
}

PieceShape modernQueen(bool fine) {
    Lathe l(fine);
    modernBase(l, 41);
    // A stout tapering body, a crown of three points, a sphere above.
    l.polygon({{-38, 9}, {38, 9}, {20, 60}, {-20, 60}});
    l.polygon({{-20, 59}, {20, 59}, {30, 78}, {-30, 78}});
    l.cutPolygon({{-18, 79}, {-1, 79}, {-9.5, 70}});
    l.cutPolygon({{1, 79}, {18, 79}, {9.5, 70}});
    l.ball(84, 6);
    l.joint(60, 20);
    return l.done();
}

PieceShape modernKing(bool fine) {
    Lathe l(fine);
    modernBase(l, 44);
    // A stout tapering body under a flat plate that carries a plain, thick cross.
    l.polygon({{-38, 9}, {38, 9}, {27, 68}, {-27, 68}});
    l.rect(-31, 67, 31, 76);
    l.rect(-6.5, 75, 6.5, 100);
    l.rect(-17, 84, 17, 93);
    l.joint(68, 24);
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
