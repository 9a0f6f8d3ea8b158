#pragma once
// A font's size in points and in pixels at the 96 pixels per inch the board is laid out
// for, whichever of the two the font was given in, rounded half away from zero.

#include <QFont>

namespace FontUnits {

constexpr int DesignDpi = 96;

constexpr int MulDivRounded(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// The size in points as the font reports it: a 13-pixel font is size 10.
inline int PointSize(const QFont& font) {
    if (font.pointSize() > 0) return font.pointSize();
    return MulDivRounded(font.pixelSize(), 72, DesignDpi);
}

// The em height in pixels: a size-7 font is 9 pixels high.
inline int PixelSize(const QFont& font) {
    if (font.pixelSize() > 0) return font.pixelSize();
    return MulDivRounded(font.pointSize(), DesignDpi, 72);
}

// The same font with its size fixed in pixels, so that it draws alike on every screen.
inline QFont InPixels(const QFont& font) {
    QFont f(font);
    f.setPixelSize(PixelSize(font) > 0 ? PixelSize(font) : 1);
    return f;
}

} // namespace FontUnits
