#include "BmpHeader.h"

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct SetCase {
    const char* name;
    int width, height, bitsPerPixel, colours;
};

const SetCase builtInSets[] = {
    {"SET16", 94, 64, 4, 16},         {"SET32", 192, 128, 4, 16}, {"SET40", 240, 160, 4, 16},
    {"SET64", 384, 256, 4, 16},       {"SET80", 480, 320, 4, 16}, {"SETKESTO36", 216, 144, 8, 256},
    {"SETORNEL40", 240, 160, 8, 256},
};

QString resourcePath(const SetCase& set) {
    return QStringLiteral(":/pieces/%1.bmp").arg(QLatin1String(set.name));
}

double luminance(QRgb c) {
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

// One cell of a set: its picture and mask, cut where the bitmap ends.
struct Cell {
    const QImage& image;
    int left, pictureTop, size;

    int width() const { return std::min(size, image.width() - left); }
    bool opaque(int x, int y) const {
        return x >= 0 && y >= 0 && x < width() && y < size &&
               (image.pixel(left + x, pictureTop + size + y) & 0xffffff) != 0xffffff;
    }
    QRgb picture(int x, int y) const { return image.pixel(left + x, pictureTop + y); }
};

class PieceSetPictures : public testing::TestWithParam<SetCase> {
protected:
    void SetUp() override { image = QImage(resourcePath(GetParam())); }

    Cell cell(int colour, int kind) const {
        const int n = image.height() / 4;
        return {image, kind * n, 2 * colour * n, n};
    }

    QImage image;
};

TEST_P(PieceSetPictures, HaveTheirSizeDepthAndColourTable) {
    const SetCase& set = GetParam();
    ASSERT_FALSE(image.isNull()) << set.name << " is not compiled in";
    EXPECT_EQ(image.size(), QSize(set.width, set.height));
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.colorCount(), set.colours);
    EXPECT_EQ(bmpBitsPerPixel(resourcePath(set)), set.bitsPerPixel);
    if (set.bitsPerPixel == 4) {
        const QList<QRgb> standard = {
            qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
        QList<QRgb> table = image.colorTable();
        for (QRgb& c : table) c |= 0xff000000;
        EXPECT_EQ(table, standard);
    }
}

// A mask is one clean silhouette: a single 8-connected body, no transparent
// pinholes inside it, the same for both colours of a kind.
TEST_P(PieceSetPictures, MasksAreSingleCleanSilhouettes) {
    ASSERT_FALSE(image.isNull());
    for (int kind = 0; kind < 6; ++kind) {
        const Cell white = cell(0, kind), black = cell(1, kind);
        const int w = white.width(), n = white.size;
        int opaqueCount = 0;
        std::vector<int> seen(size_t(w) * n, 0);
        int components = 0;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(white.opaque(x, y), black.opaque(x, y))
                    << "kind " << kind << " at " << x << "," << y;
                if (!white.opaque(x, y)) {
                    const bool enclosed = white.opaque(x - 1, y) && white.opaque(x + 1, y) &&
                                          white.opaque(x, y - 1) && white.opaque(x, y + 1);
                    EXPECT_FALSE(enclosed) << "pinhole in kind " << kind << " at " << x << "," << y;
                    continue;
                }
                ++opaqueCount;
                if (seen[size_t(y) * w + x]) continue;
                ++components;
                std::vector<std::pair<int, int>> stack{{x, y}};
                seen[size_t(y) * w + x] = 1;
                while (!stack.empty()) {
                    const auto [cx, cy] = stack.back();
                    stack.pop_back();
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (white.opaque(cx + dx, cy + dy) && !seen[size_t(cy + dy) * w + cx + dx]) {
                                seen[size_t(cy + dy) * w + cx + dx] = 1;
                                stack.push_back({cx + dx, cy + dy});
                            }
                }
            }
        }
        EXPECT_EQ(components, 1) << "kind " << kind;
        // A piece fills a fair part of its cell (even the pawn, the smallest),
        // but leaves room around it.
        EXPECT_GT(opaqueCount, n * n / 10) << "kind " << kind;
        EXPECT_LT(opaqueCount, n * n * 3 / 4) << "kind " << kind;
    }
}

// White pieces: light bodies inside a dark outline, softened by greys where an
// edge crosses a pixel. Black pieces: mostly dark, whatever light lines they
// carry inside.
TEST_P(PieceSetPictures, WhitePiecesAreLightWithDarkOutlineAndBlackPiecesDark) {
    ASSERT_FALSE(image.isNull());
    for (int kind = 0; kind < 6; ++kind) {
        const Cell white = cell(0, kind), black = cell(1, kind);
        int count = 0, lightWhite = 0, darkBlack = 0, edge = 0, darkEdge = 0, softEdge = 0;
        for (int y = 0; y < white.size; ++y) {
            for (int x = 0; x < white.width(); ++x) {
                if (!white.opaque(x, y)) continue;
                ++count;
                lightWhite += luminance(white.picture(x, y)) > 150;
                darkBlack += luminance(black.picture(x, y)) < 100;
                const bool onEdge = !white.opaque(x - 1, y) || !white.opaque(x + 1, y) ||
                                    !white.opaque(x, y - 1) || !white.opaque(x, y + 1);
                if (onEdge) {
                    ++edge;
                    darkEdge += luminance(white.picture(x, y)) < 100;
                    const double whiteRim = luminance(white.picture(x, y));
                    softEdge += whiteRim > 60 && whiteRim < 200;
                    // Edges are softened with greys, never left light; and no
                    // black piece's rim is lighter than a dark square, where
                    // it would show as a halo.
                    EXPECT_LT(luminance(white.picture(x, y)), 150)
                        << "white kind " << kind << " is light at its edge " << x << "," << y;
                    EXPECT_LE(luminance(black.picture(x, y)), 130)
                        << "black kind " << kind << " is light at its edge " << x << "," << y;
                }
            }
        }
        ASSERT_GT(count, 0);
        EXPECT_GE(lightWhite * 4, count) << "white kind " << kind << " is not light";
        EXPECT_GE(darkBlack * 2, count) << "black kind " << kind << " is not dark";
        EXPECT_GE(darkEdge * 100, edge * 60) << "white kind " << kind << " lacks a dark outline";
        // Rendered edges are smoothed with intermediate tones, not stair steps
        // of pure black (the hand-drawn 16-pixel pieces set their few by hand).
        if (white.size > 16) {
            EXPECT_GE(softEdge * 100, edge * 8) << "kind " << kind << " has hard edges";
        }
    }
}

// Colour reads at a glance: the black pieces' bodies (all that lies inside the
// outline, two pixels or more from the edge) are dark, whatever thin light
// lines they carry, and the white ones' light, far apart from each other.
TEST_P(PieceSetPictures, BlackBodiesAreFarDarkerThanWhiteOnes) {
    ASSERT_FALSE(image.isNull());
    const int n = image.height() / 4;
    const int reach = n <= 16 ? 1 : std::max(2, n / 24);
    for (int kind = 0; kind < 6; ++kind) {
        const Cell white = cell(0, kind), black = cell(1, kind);
        auto inBody = [&](int x, int y) {
            if (reach == 1)
                return white.opaque(x, y) && white.opaque(x - 1, y) && white.opaque(x + 1, y) &&
                       white.opaque(x, y - 1) && white.opaque(x, y + 1);
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    if (!white.opaque(x + dx, y + dy)) return false;
            return true;
        };
        double whiteSum = 0, blackSum = 0;
        int count = 0;
        for (int y = 0; y < white.size; ++y)
            for (int x = 0; x < white.width(); ++x)
                if (inBody(x, y)) {
                    whiteSum += luminance(white.picture(x, y));
                    blackSum += luminance(black.picture(x, y));
                    ++count;
                }
        ASSERT_GT(count, 0);
        const double whiteMean = whiteSum / count, blackMean = blackSum / count;
        EXPECT_LT(blackMean, 60) << "black kind " << kind;
        EXPECT_GT(whiteMean, 165) << "white kind " << kind;
        EXPECT_GT(whiteMean - blackMean, 120) << "kind " << kind;
    }
}

// The proportions of a turned set: king, queen, bishop, knight, rook and pawn
// each shorter than the one before, the pawn about two thirds of the king, the
// king filling most of its cell, and every piece on the same baseline.
TEST_P(PieceSetPictures, PiecesStandOnOneBaselineInTheirHeightOrder) {
    ASSERT_FALSE(image.isNull());
    const int n = image.height() / 4;
    int height[6], bottom[6];
    for (int kind = 0; kind < 6; ++kind) {
        const Cell c = cell(0, kind);
        int top = n, low = -1;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < c.width(); ++x)
                if (c.opaque(x, y)) {
                    top = std::min(top, y);
                    low = std::max(low, y);
                }
        ASSERT_GE(low, top) << "kind " << kind << " is empty";
        height[kind] = low - top + 1;
        bottom[kind] = low;
    }
    enum { P, N, B, R, Q, K };
    for (int kind = 1; kind < 6; ++kind) EXPECT_EQ(bottom[kind], bottom[P]) << "kind " << kind;
    const int tallestFirst[] = {K, Q, B, N, R, P};
    for (int i = 1; i < 6; ++i)
        EXPECT_GT(height[tallestFirst[i - 1]], height[tallestFirst[i]])
            << "kind " << tallestFirst[i - 1] << " over kind " << tallestFirst[i];
    const double pawnShare = double(height[P]) / height[K];
    EXPECT_GE(pawnShare, 0.58);
    EXPECT_LE(pawnShare, 0.72);
    EXPECT_GE(height[K], n * 0.7);
    EXPECT_LE(height[K], n * 0.9);
}

// Outlines: every pixel of a white piece's rim (an opaque pixel beside a
// transparent one) is dark, so the outline runs unbroken round the piece and
// no rim pixel stands alone without a dark neighbour along it; and on the
// rendered sets it is at least one and a half pixels wide, the pixel inside
// the rim mostly dark or grey too. A black piece's rim is dark as well,
// darker than any dark square, so no light halo rings it.
TEST_P(PieceSetPictures, OutlinesAreUnbrokenAndBlackRimsDark) {
    ASSERT_FALSE(image.isNull());
    const int n = image.height() / 4;
    for (int kind = 0; kind < 6; ++kind) {
        const Cell white = cell(0, kind), black = cell(1, kind);
        auto rim = [&](int x, int y) {
            return white.opaque(x, y) && (!white.opaque(x - 1, y) || !white.opaque(x + 1, y) ||
                                          !white.opaque(x, y - 1) || !white.opaque(x, y + 1));
        };
        auto dark = [&](int x, int y) { return white.opaque(x, y) && luminance(white.picture(x, y)) <= 130; };
        int rimCount = 0, backed = 0;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < white.width(); ++x) {
                if (!rim(x, y)) continue;
                ++rimCount;
                EXPECT_TRUE(dark(x, y)) << "white kind " << kind << " has a gap in its outline at " << x << ","
                                        << y;
                EXPECT_LT(luminance(black.picture(x, y)), 80)
                    << "black kind " << kind << " has a light rim at " << x << "," << y;
                int along = 0;
                bool inward = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (dx == 0 && dy == 0) continue;
                        if (rim(x + dx, y + dy) && dark(x + dx, y + dy)) ++along;
                        if (std::abs(dx) + std::abs(dy) == 1 && white.opaque(x + dx, y + dy) &&
                            !rim(x + dx, y + dy) && dark(x + dx, y + dy))
                            inward = true;
                    }
                EXPECT_GE(along, 1) << "kind " << kind << ": outline pixel " << x << "," << y << " stands alone";
                // Rim pixels with no inner neighbour (thin spikes) count as backed.
                bool hasInner = false;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    hasInner = hasInner || (white.opaque(x + dx, y + dy) && !rim(x + dx, y + dy));
                backed += inward || !hasInner;
            }
        }
        ASSERT_GT(rimCount, 0);
        if (n > 16) {
            EXPECT_GE(backed * 100, rimCount * 60) << "kind " << kind << "'s outline is thin";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, PieceSetPictures, testing::ValuesIn(builtInSets),
                         [](const auto& info) { return std::string(info.param.name); });

// The opaque rows and columns of one piece, in the coordinates of the square it
// is drawn on: the cell's offset is (square - cell) / 2 truncated toward zero.
struct PieceExtent {
    int top, bottom, left, right;
};

PieceExtent extentOnSquare(const QImage& image, int colour, int kind, int square) {
    const int n = image.height() / 4;
    const Cell c{image, kind * n, 2 * colour * n, n};
    const int d = int((square - n) * 0.5);
    PieceExtent e{1 << 20, -(1 << 20), 1 << 20, -(1 << 20)};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.opaque(x, y)) {
                e.top = std::min(e.top, y + d);
                e.bottom = std::max(e.bottom, y + d);
                e.left = std::min(e.left, x + d);
                e.right = std::max(e.right, x + d);
            }
    return e;
}

// The three sets the game window offers, on its squares of 35 pixels: every
// piece leaves at least two pixels free above and below, the king no more
// than three; pawns take about 60 % of the square's width, kings about 75 %.
TEST(WindowPieceSets, FitTheirSquaresWithAirAndStoutBodies) {
    constexpr int Square = 35;
    for (const char* name : {"SET40", "SETORNEL40", "SETKESTO36"}) {
        const QImage image(QStringLiteral(":/pieces/%1.bmp").arg(QLatin1String(name)));
        ASSERT_FALSE(image.isNull()) << name;
        for (int kind = 0; kind < 6; ++kind) {
            const PieceExtent e = extentOnSquare(image, 0, kind, Square);
            EXPECT_GE(e.top, 2) << name << " kind " << kind << " touches the square above";
            EXPECT_LE(e.bottom, Square - 3) << name << " kind " << kind << " touches the square below";
        }
        const PieceExtent king = extentOnSquare(image, 0, 5, Square);
        EXPECT_LE(king.top, 3) << name << ": the king leaves too much room above";
        EXPECT_GE(king.bottom, Square - 4) << name << ": the king floats above its square's foot";
        const PieceExtent pawn = extentOnSquare(image, 0, 0, Square);
        const double pawnShare = double(pawn.right - pawn.left + 1) / Square;
        const double kingShare = double(king.right - king.left + 1) / Square;
        EXPECT_GE(pawnShare, 0.56) << name;
        EXPECT_LE(pawnShare, 0.68) << name;
        EXPECT_GE(kingShare, 0.70) << name;
        EXPECT_LE(kingShare, 0.82) << name;
    }
}

// Each set has silhouettes of its own: laid over each other on a common foot
// line and axis, the masks of any two of the three sets differ in a third of
// the pixels either covers over all kinds, and in three tenths for every kind,
// even the pawns, whose ball on a body leaves the least room for a design.
// The shares are printed, so a change of design shows how far it moved them.
TEST(WindowPieceSets, HaveSilhouettesOfTheirOwn) {
    const char* names[] = {"SET40", "SETORNEL40", "SETKESTO36"};
    const char* kindNames[] = {"pawn", "knight", "bishop", "rook", "queen", "king"};
    QImage images[3];
    for (int i = 0; i < 3; ++i) {
        images[i] = QImage(QStringLiteral(":/pieces/%1.bmp").arg(QLatin1String(names[i])));
        ASSERT_FALSE(images[i].isNull()) << names[i];
    }
    constexpr int Frame = 48;
    auto maskOf = [&](int set, int kind) {
        const int n = images[set].height() / 4;
        const Cell c{images[set], kind * n, 0, n};
        const PieceExtent e = extentOnSquare(images[set], 0, kind, n);
        // Feet on the frame's row 40, the axis (middle of the foot's span) on column 24.
        int footLeft = n, footRight = -1;
        for (int x = 0; x < c.width(); ++x)
            if (c.opaque(x, e.bottom)) {
                footLeft = std::min(footLeft, x);
                footRight = std::max(footRight, x);
            }
        const int shiftX = Frame / 2 - (footLeft + footRight + 1) / 2, shiftY = 40 - e.bottom;
        std::vector<bool> mask(Frame * Frame, false);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < c.width(); ++x)
                if (c.opaque(x, y) && x + shiftX >= 0 && x + shiftX < Frame && y + shiftY >= 0 && y + shiftY < Frame)
                    mask[size_t(y + shiftY) * Frame + x + shiftX] = true;
        return mask;
    };
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b) {
            int allDiffering = 0, allEither = 0;
            std::string shares = std::string(names[a]) + " / " + names[b] + ":";
            for (int kind = 0; kind < 6; ++kind) {
                const auto ma = maskOf(a, kind), mb = maskOf(b, kind);
                int differing = 0, either = 0;
                for (size_t i = 0; i < ma.size(); ++i) {
                    differing += ma[i] != mb[i];
                    either += ma[i] || mb[i];
                }
                ASSERT_GT(either, 0);
                char share[48];
                std::snprintf(share, sizeof share, " %s %.1f %%", kindNames[kind],
                              100.0 * differing / either);
                shares += share;
                EXPECT_GE(differing * 10, either * 3)
                    << names[a] << " and " << names[b] << " " << kindNames[kind] << ": " << differing << " of "
                    << either << " pixels differ";
                allDiffering += differing;
                allEither += either;
            }
            char all[32];
            std::snprintf(all, sizeof all, ", all %.1f %%", 100.0 * allDiffering / allEither);
            std::printf("%s%s\n", shares.c_str(), all);
            EXPECT_GE(allDiffering * 3, allEither)
                << names[a] << " and " << names[b] << ": " << allDiffering << " of " << allEither << " pixels differ";
        }
}

// The doubles of sets 6 and 7 for screens of twice the density: the same grid, depth and
// palette at twice the cell, held to every rule of a built-in set.
const SetCase denseDoubles[] = {{"SETKESTO72", 432, 288, 8, 256}, {"SETORNEL80", 480, 320, 8, 256}};

INSTANTIATE_TEST_SUITE_P(Doubles, PieceSetPictures, testing::ValuesIn(denseDoubles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
