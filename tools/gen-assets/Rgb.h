#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>

// A colour with components on the 0..255 scale, kept in floating point so that
// shading and averaging lose nothing before the final quantisation.
struct Rgb {
    double r = 0, g = 0, b = 0;

    Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator*(double f) const { return {r * f, g * f, b * f}; }

    QRgb toQRgb() const {
        auto c = [](double v) { return int(std::lround(std::clamp(v, 0.0, 255.0))); };
        return qRgb(c(r), c(g), c(b));
    }
};

inline Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return a * (1.0 - t) + b * t;
}

inline double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}
