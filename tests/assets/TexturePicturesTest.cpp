#include "BmpHeader.h"

#include <QImage>
#include <algorithm>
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

const TextureCase textures[] = {{"border", 720}, {"square-light", 384}, {"square-dark", 384}};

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

// Mean brightness of each square of one colour on a board with the given
// border and square size, the texture tiled from the board's corner as the
// board draws it; `light` picks the squares whose column and row sum is even.
std::vector<double> squareMeans(const QImage& texture, int border, int square, bool light) {
    std::vector<double> means;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (((r + c) % 2 == 0) != light) continue;
            double sum = 0;
            for (int y = border + r * square; y < border + (r + 1) * square; ++y)
                for (int x = border + c * square; x < border + (c + 1) * square; ++x)
                    sum += luminance(texture.pixel(x % texture.width(), y % texture.height()));
            means.push_back(sum / (square * square));
        }
    }
    return means;
}

// No square looks lighter or darker than its fellows: on the game window's
// board (squares of 35 in a border of 20) and on the default one (40 in 24),
// the 32 squares of each colour differ in mean brightness by less than 8 levels.
TEST(BoardTextures, SquaresOfOneColourAreEvenInBrightness) {
    struct Board {
        int border, square;
    };
    for (const char* name : {"square-light", "square-dark"}) {
        const QImage texture(resourcePath(name));
        ASSERT_FALSE(texture.isNull()) << name;
        for (const Board board : {Board{20, 35}, Board{24, 40}}) {
            const std::vector<double> means =
                squareMeans(texture, board.border, board.square, name[7] == 'l');
            ASSERT_EQ(means.size(), 32u);
            const auto [lo, hi] = std::minmax_element(means.begin(), means.end());
            EXPECT_LT(*hi - *lo, 8.0) << name << " on squares of " << board.square;
        }
    }
}

double meanStep(const QImage& image, const QRect& area, bool alongRows) {
    double sum = 0;
    int count = 0;
    for (int y = area.top(); y < area.bottom(); ++y)
        for (int x = area.left(); x < area.right(); ++x) {
            const QRgb next = alongRows ? image.pixel(x + 1, y) : image.pixel(x, y + 1);
            sum += std::abs(luminance(image.pixel(x, y)) - luminance(next));
            ++count;
        }
    return sum / count;
}

// Wood: warm browns, dark enough for the white coordinate letters. Tiled from
// the corner of a board with the game window's border of 20, whatever its
// squares, the grain runs along every strip of the frame: the wood changes far
// less from pixel to pixel along the strip than across it.
TEST(BoardTextures, BorderIsWarmWoodWithGrainAlongEveryStripOfTheFrame) {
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
    EXPECT_LT(meanLuminance(wood), 120);

    const int border = 20;
    for (const int square : {16, 35, 64, 80}) {
        const int size = 8 * square + 2 * border;
        ASSERT_LE(size, wood.width());
        struct Strip {
            const char* name;
            QRect area;
            bool horizontal;
        };
        // The strips without their corners, where boards meet.
        const Strip strips[] = {
            {"top", QRect(border, 0, size - 2 * border, border), true},
            {"bottom", QRect(border, size - border, size - 2 * border, border), true},
            {"left", QRect(0, border, border, size - 2 * border), false},
            {"right", QRect(size - border, border, border, size - 2 * border), false},
        };
        for (const Strip& strip : strips) {
            const double along = meanStep(wood, strip.area, strip.horizontal);
            const double across = meanStep(wood, strip.area, !strip.horizontal);
            EXPECT_LT(along * 1.5, across) << strip.name << " strip, squares of " << square;
        }
    }
}

// The game window's board (320 pixels, border 20) has four mitred corners
// alike: in each corner square of the frame the diagonal from the outer to
// the inner corner is a dark joint line, and no straight joint runs across
// the corner square's inner edge, where a butt joint would show.
TEST(BoardTextures, FrameCornersOfTheWindowBoardAreFourMitres) {
    const QImage wood(resourcePath("border"));
    ASSERT_FALSE(wood.isNull());
    constexpr int Board = 320, Border = 20;
    struct Corner {
        const char* name;
        QPoint origin;
        bool falling; // the mitre runs from top-left to bottom-right of the corner square
    };
    const Corner corners[] = {{"top left", {0, 0}, true},
                              {"top right", {Board - Border, 0}, false},
                              {"bottom left", {0, Board - Border}, false},
                              {"bottom right", {Board - Border, Board - Border}, true}};
    for (const Corner& c : corners) {
        double diagonal = 0, rest = 0;
        int restCount = 0;
        for (int y = 0; y < Border; ++y)
            for (int x = 0; x < Border; ++x) {
                const double l = luminance(wood.pixel(c.origin.x() + x, c.origin.y() + y));
                const bool onMitre = c.falling ? x == y : x + y == Border - 1;
                if (onMitre) {
                    diagonal += l / Border;
                } else if (std::abs(c.falling ? x - y : x + y - (Border - 1)) > 2) {
                    rest += l;
                    ++restCount;
                }
            }
        rest /= restCount;
        EXPECT_LT(diagonal, rest - 12) << c.name << ": no mitre on the diagonal";
    }
    // Straight joints would darken a whole row or column next to the squares.
    auto rowMean = [&](int y, int x0) {
        double sum = 0;
        for (int x = x0; x < x0 + Border; ++x) sum += luminance(wood.pixel(x, y));
        return sum / Border;
    };
    const double topRightInner = rowMean(Border, Board - Border);
    const double topRightAbove = rowMean(Border - 3, Board - Border);
    EXPECT_GT(topRightInner, topRightAbove - 12) << "a butt joint below the top-right corner";
}

// Marble veins are soft bands, not hairline cracks: from pixel to pixel the
// stone changes little against how far its tones range.
TEST(BoardTextures, MarbleVeinsAreSoft) {
    for (const char* name : {"square-light", "square-dark"}) {
        const QImage texture(resourcePath(name));
        ASSERT_FALSE(texture.isNull()) << name;
        double sum = 0, sumSquares = 0, step = 0;
        const int n = texture.width() * texture.height();
        for (int y = 0; y < texture.height(); ++y)
            for (int x = 0; x < texture.width(); ++x) {
                const double l = luminance(texture.pixel(x, y));
                sum += l;
                sumSquares += l * l;
                step += std::abs(l - luminance(texture.pixel((x + 1) % texture.width(), y)));
            }
        const double mean = sum / n, spread = std::sqrt(sumSquares / n - mean * mean);
        step /= n;
        EXPECT_GT(spread, 3.0) << name << " has no veins to see";
        EXPECT_LT(step / spread, 0.15) << name << ": neighbouring pixels differ by " << step
                                      << " against a spread of " << spread;
    }
}

// The doubles for dense screens are the same wood and stone: each 2×2 block averaged
// comes within two levels of the texture's own pixel, and the double has grain of its
// own inside the blocks rather than being the texture enlarged.
TEST(BoardTextures, DoublesAreTheSameWoodAndStoneAtTwiceThePixels) {
    for (const TextureCase& t : textures) {
        const QImage single(resourcePath(t.name));
        const QImage dense(QStringLiteral(":/textures/%1@2x.png").arg(QLatin1String(t.name)));
        ASSERT_FALSE(dense.isNull()) << t.name << " has no double";
        ASSERT_EQ(dense.size(), QSize(2 * t.size, 2 * t.size)) << t.name;
        double off = 0, inside = 0;
        for (int y = 0; y < t.size; ++y)
            for (int x = 0; x < t.size; ++x) {
                double block[4];
                for (int i = 0; i < 4; ++i)
                    block[i] = luminance(dense.pixel(2 * x + (i & 1), 2 * y + (i >> 1)));
                const double mean = (block[0] + block[1] + block[2] + block[3]) / 4;
                off += std::abs(mean - luminance(single.pixel(x, y)));
                for (double b : block) inside += std::abs(b - mean);
            }
        off /= t.size * t.size;
        inside /= 4.0 * t.size * t.size;
        EXPECT_LT(off, 2.0) << t.name;
        // An enlargement would give exactly 0; the polished stone is soft even so.
        EXPECT_GT(inside, 0.1) << t.name;
    }
}

} // namespace
