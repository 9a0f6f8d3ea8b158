#include "BmpHeader.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

double luminance(QRgb c) {
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

struct TextureCase {
    const char* name;
    int size;
};

const TextureCase textures[] = {{"border", 256}, {"square-light", 100}, {"square-dark", 100}};

QString resourcePath(const char* name) {
    return QStringLiteral(":/textures/%1.bmp").arg(QLatin1String(name));
}

// Mean step in luminance between neighbouring lines of pixels (columns when
// `acrossColumns`, else rows); the last entry is the step from the last line
// back to the first, which is where one tile meets the next.
std::vector<double> lineSteps(const QImage& image, bool acrossColumns) {
    const int lines = acrossColumns ? image.width() : image.height();
    const int length = acrossColumns ? image.height() : image.width();
    std::vector<double> steps(size_t(lines), 0.0);
    for (int a = 0; a < lines; ++a) {
        const int next = (a + 1) % lines;
        for (int b = 0; b < length; ++b) {
            const QRgb p = acrossColumns ? image.pixel(a, b) : image.pixel(b, a);
            const QRgb q = acrossColumns ? image.pixel(next, b) : image.pixel(b, next);
            steps[size_t(a)] += std::abs(luminance(p) - luminance(q)) / length;
        }
    }
    return steps;
}

double mean(const std::vector<double>& v, size_t count) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i) sum += v[i];
    return sum / double(count);
}

class TexturePictures : public testing::TestWithParam<TextureCase> {};

TEST_P(TexturePictures, AreTwentyFourBitSquaresOfTheirSize) {
    const QImage image(resourcePath(GetParam().name));
    ASSERT_FALSE(image.isNull()) << GetParam().name << " is not compiled in";
    EXPECT_EQ(image.size(), QSize(GetParam().size, GetParam().size));
    EXPECT_EQ(bmpBitsPerPixel(resourcePath(GetParam().name)), 24);
}

// Tiled from the corner, no seam stands out: the step across the tile's edge
// is no larger than the steps between the lines of pixels on either side of
// it. And there is grain to see at all, not a flat colour.
TEST_P(TexturePictures, TileWithoutVisibleSeams) {
    const QImage image(resourcePath(GetParam().name));
    ASSERT_FALSE(image.isNull());
    for (bool acrossColumns : {true, false}) {
        const std::vector<double> steps = lineSteps(image, acrossColumns);
        const size_t last = steps.size() - 1;
        EXPECT_GT(mean(steps, last), 0.3) << (acrossColumns ? "along rows" : "down columns");
        const double beside = std::max(steps[last - 1], steps[0]);
        EXPECT_LT(steps[last], beside * 1.5 + 0.5) << (acrossColumns ? "left/right seam" : "top/bottom seam");
    }
}

INSTANTIATE_TEST_SUITE_P(Board, TexturePictures, testing::ValuesIn(textures), [](const auto& info) {
    std::string name = info.param.name;
    std::erase(name, '-');
    return name;
});

double meanLuminance(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += luminance(image.pixel(x, y));
    return sum / (image.width() * image.height());
}

TEST(BoardTextures, LightSquaresAreClearlyLighterThanDarkOnes) {
    const double light = meanLuminance(QImage(resourcePath("square-light")));
    const double dark = meanLuminance(QImage(resourcePath("square-dark")));
    EXPECT_GT(light, 190);
    EXPECT_GT(light - dark, 70);
    // Black pieces must still stand out on the dark squares.
    EXPECT_GT(dark, 80);
}

// Wood: warm browns whose grain runs along the width, so the picture changes
// far less from pixel to pixel along a row than down a column.
TEST(BoardTextures, BorderIsWarmWoodWithGrainAlongTheWidth) {
    const QImage wood(resourcePath("border"));
    ASSERT_FALSE(wood.isNull());
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < wood.height(); ++y)
        for (int x = 0; x < wood.width(); ++x) {
            r += qRed(wood.pixel(x, y));
            g += qGreen(wood.pixel(x, y));
            b += qBlue(wood.pixel(x, y));
        }
    EXPECT_GT(r, g * 1.3);
    EXPECT_GT(g, b * 1.3);
    // Dark enough for the white coordinate letters.
    EXPECT_LT(meanLuminance(wood), 120);
    const std::vector<double> alongRows = lineSteps(wood, true), downColumns = lineSteps(wood, false);
    EXPECT_LT(mean(alongRows, alongRows.size()) * 1.5, mean(downColumns, downColumns.size()));
}

} // namespace
