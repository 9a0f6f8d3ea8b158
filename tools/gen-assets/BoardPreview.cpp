/*
 * Builds a still picture of a board from the border, square and piece-set bitmaps in an asset
 * folder. The border texture covers the whole image, and each square's texture is tiled from the
 * image's corner and clipped to that square; grid lines, two frames and the rank and file labels
 * are painted over them. Pieces of a fixed position are then copied pixel by pixel from the set
 * bitmap, skipping the pixels their masks mark white. If any of the four pictures cannot be read,
 * the folder is reported through `error` and a null image is returned.
 */
#include "BoardPreview.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <cctype>
#include <cmath>

namespace {

// Every kind of piece on both colours of square, in both colours.
const char* const previewPosition[8] = {
    "r.bqk..r", "pppp.ppp", "..n..n..", "..b.p...", "..B.P...", "..N..N..", "PPPP.PPP", "R.BQK..R",
};

// Tiles start at the image origin rather than at the clip's corner, so neighbouring squares
// continue one texture. The inclusive bounds add a partial last tile: width 360 with a 64-pixel
// texture draws six columns. save and restore keep the clip from leaking to later drawing.
void tile(QPainter& painter, const QImage& texture, const QRect& clip, int width, int height) {
    painter.save();
    painter.setClipRect(clip);
    for (int y = 0; y <= height / texture.height(); ++y)
        for (int x = 0; x <= width / texture.width(); ++x)
            painter.drawImage(x * texture.width(), y * texture.height(), texture);
    painter.restore();
}

// Column of the piece in the set bitmap, in the order pawn, knight, bishop, rook, queen, king;
// every other letter, k included, falls to 5.
int pieceColumn(char letter) {
    switch (std::tolower(letter)) {
    case 'p':
        return 0;
    case 'n':
        return 1;
    case 'b':
        return 2;
    case 'r':
        return 3;
    case 'q':
        return 4;
    default:
        return 5;
    }
}

} // namespace

QImage composeBoardPreview(const QString& assetDir, const QString& setName, int squareSize, QString* error) {
    const QImage border(assetDir + QStringLiteral("/textures/border.bmp"));
    const QImage light(assetDir + QStringLiteral("/textures/square-light.bmp"));
    const QImage dark(assetDir + QStringLiteral("/textures/square-dark.bmp"));
    const QImage set = QImage(assetDir + QStringLiteral("/pieces/") + setName + QStringLiteral(".bmp"))
                           .convertToFormat(QImage::Format_RGB32);
    if (border.isNull() || light.isNull() || dark.isNull() || set.isNull()) {
        *error = QStringLiteral("cannot read the pictures in %1").arg(assetDir);
        return {};
    }

    const int b = 20, s = squareSize, size = 8 * s + 2 * b;
    QImage board(size, size, QImage::Format_RGB32);
    board.fill(Qt::black);
    QPainter painter(&board);
    tile(painter, border, board.rect(), size, size);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            tile(painter, (r + c) % 2 == 0 ? light : dark, QRect(b + c * s, b + r * s, s, s), size, size);

    painter.setPen(Qt::black);
    for (int i = 1; i < 8; ++i) {
        painter.drawLine(b + i * s, b, b + i * s, size - b - 1);
        painter.drawLine(b, b + i * s, size - b - 1, b + i * s);
    }
    painter.drawRect(0, 0, size - 1, size - 1);
    painter.drawRect(b - 1, b - 1, size - 2 * b + 1, size - 2 * b + 1);

    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    const QFontMetrics metrics(font);
    // With the 20-pixel border the labels start 6 pixels in; cellInset centres a label of assumed
    // width fs in its square, giving 15 for 40-pixel squares.
    const int fs = 10, edge = ((b - fs) >> 1) + 1, cellInset = (s - fs) >> 1, lift = metrics.height() / 4;
    for (int i = 0; i < 8; ++i) {
        painter.drawText(edge, b + i * s + cellInset + metrics.ascent(), QString::number(8 - i));
        painter.drawText(b + i * s + cellInset, edge - lift + metrics.ascent(), QString(QChar('A' + i)));
    }
    painter.end();

    // The set bitmap holds four rows of n-pixel cells: uppercase pieces in row 0, lowercase in row
    // 2, and each picture's mask in the row below it.
    const int n = set.height() / 4;
    // Centres the piece in its square; when n exceeds s the offset turns negative, and the
    // contains check drops pixels that would fall outside the image.
    const int offset = int((s - n) * 0.5);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const char letter = previewPosition[r][c];
            if (letter == '.') continue;
            const int column = pieceColumn(letter);
            const int pictureRow = std::isupper(static_cast<unsigned char>(letter)) ? 0 : 2;
            for (int y = 0; y < n; ++y) {
                for (int x = 0; x < n && column * n + x < set.width(); ++x) {
                    // A white mask pixel means background; masking with 0xffffff ignores the alpha
                    // byte.
                    if ((set.pixel(column * n + x, (pictureRow + 1) * n + y) & 0xffffff) == 0xffffff)
                        continue;
                    const int bx = b + c * s + offset + x, by = b + r * s + offset + y;
                    if (board.rect().contains(bx, by))
                        board.setPixel(bx, by, set.pixel(column * n + x, pictureRow * n + y));
                }
            }
        }
    }
    return board;
}
