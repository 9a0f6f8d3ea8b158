// Drawing the board: border with coordinates and frames, the squares in colours or
// textures, the grid lines, and the geometry that places a square on screen.

#include "ChessBrd.h"

#include "FontUnits.h"

#include <cstdint>

namespace {
// Insets are computed with unsigned 32-bit shifts: a font larger than the border wraps
// around to a huge inset, which puts those labels far outside the control.
int HalfUnsigned(int value) { return static_cast<int>(static_cast<std::uint32_t>(value) >> 1); }

int Wrap32(std::int64_t value) { return static_cast<int>(static_cast<std::uint32_t>(value)); }
} // namespace

bool TChessBrd::HasPicture(const QImage& bitmap) {
    return !bitmap.isNull() && bitmap.width() > 0 && bitmap.height() > 0;
}

void TChessBrd::ScreenCell(Square Sq, int& Column, int& Row) const {
    Column = (Sq - 1) % 8;
    Row = (Sq - 1) / 8;
    if (FWhiteOnTop) {
        Column = 7 - Column;
        Row = 7 - Row;
    }
}

void TChessBrd::SquareOrigin(Square Sq, int& X, int& Y) const {
    int column = 0, row = 0;
    ScreenCell(Sq, column, row);
    X = column * FSizeOfSquare + FBoardLeft;
    Y = row * FSizeOfSquare + FBoardTop;
}

int TChessBrd::NormalisedSquare() const {
    const std::uint32_t mean = static_cast<std::uint32_t>(width() + height()) >> 1;
    const std::int64_t a = static_cast<std::int64_t>(mean) - 2 * static_cast<std::int64_t>(FSizeOfBorder);
    // A border wider than half the control leaves no room for squares at all.
    if (a < 0) return 0;
    return static_cast<int>(static_cast<std::uint32_t>(a) >> 3);
}

// On a dense screen a texture is shown from its double where that has exactly the
// canvas's density, else enlarged smoothly; a ratio of 1 shows the texture itself.
const QImage& TChessBrd::Texture(TextureKind kind) const {
    return kind == BorderTexture ? FBorderBitmap : kind == LightTexture ? FSquareLight : FSquareDark;
}

const QImage& TChessBrd::TextureTile(TextureKind kind) {
    const qreal ratio = FCanvas.Ratio();
    if (FTilesRatio != ratio) {
        for (std::size_t k = 0; k < FTiles.size(); ++k) {
            const QImage& texture = Texture(TextureKind(k));
            const QImage& dense = FDenseTextures[k];
            const QSize pixels = (QSizeF(texture.size()) * ratio).toSize();
            if (ratio == 1.0 || !HasPicture(texture))
                FTiles[k] = texture;
            else if (dense.size() == pixels)
                FTiles[k] = dense;
            else
                FTiles[k] = texture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            FTiles[k].setDevicePixelRatio(ratio);
        }
        FTilesRatio = ratio;
    }
    return FTiles[kind];
}

// Tiles anchored at the control's origin, so that a texture runs on from square to
// square and one square repainted alone shows the pixels it showed before. The tiles
// step by the texture's logical size at any density.
void TChessBrd::TileTexture(TextureKind kind) {
    const QImage& tile = TextureTile(kind);
    const int tw = Texture(kind).width(), th = Texture(kind).height();
    for (int i = 0; i <= height() / th; ++i)
        for (int j = 0; j <= width() / tw; ++j) FCanvas.Draw(j * tw, i * th, tile);
}

void TChessBrd::FillClip(const QColor& color) {
    FCanvas.SetBrushColor(color);
    FCanvas.FillRect(FCanvas.ClipRect());
}

void TChessBrd::Paint() {
    if (OnPaint) OnPaint(this);
    FCanvasPainted = true;
    FSizeOfSquare = NormalisedSquare();
    const int edge = 8 * FSizeOfSquare + 2 * FSizeOfBorder;
    resize(edge, edge);
    if (FCanvas.Size() != size() || FCanvas.Ratio() != CanvasRatio()) {
        FCanvas.SetSize(size(), Qt::black, CanvasRatio());
        BuildPieceImages();
    }
    PaintBorder();
    PaintSquares();
    PaintMarks();
    PaintPieces();
    ShowChanges();
}

void TChessBrd::PaintBorder() {
    const int B = FSizeOfBorder, W = width(), H = height(), S = FSizeOfSquare;
    FCanvas.SaveDC();
    FCanvas.SetBrushColor(FBorderColor);
    FCanvas.ExcludeClipRect(B, B, W - B, H - B);
    if (HasPicture(FBorderBitmap))
        TileTexture(BorderTexture);
    else
        FillClip(FBorderColor);

    FCanvas.SetFont(FCoordFont, FCoordFontColor);
    const QString files = FWhiteOnTop ? QStringLiteral("HGFEDCBA") : QStringLiteral("ABCDEFGH");
    const int fontSize = FontUnits::PointSize(FCoordFont);
    const std::int64_t edge = HalfUnsigned(B - fontSize) + std::int64_t(1);
    const std::int64_t cell = HalfUnsigned(S - fontSize);
    const int lift = FCanvas.TextHeight(QStringLiteral("0")) / 4;
    FCanvas.SetBkMode(TCanvas::BkMode::Transparent);
    for (int i = 0; i < 8; ++i) {
        const QString rank = QString::number(FWhiteOnTop ? i + 1 : 8 - i);
        const QString file = files.mid(i, 1);
        const std::int64_t along = B + std::int64_t(i) * S + cell;
        if (FDisplayCoords & West) FCanvas.TextOut(Wrap32(edge), Wrap32(along), rank);
        if (FDisplayCoords & East) FCanvas.TextOut(Wrap32(W - B + edge), Wrap32(along), rank);
        if (FDisplayCoords & North) FCanvas.TextOut(Wrap32(along), Wrap32(edge - lift), file);
        if (FDisplayCoords & South) FCanvas.TextOut(Wrap32(along), Wrap32(H - B + edge - lift), file);
    }

    // Both frames while the squares are still excluded, so a wide pen stays in the border.
    FCanvas.SetPen(FLineStyle);
    FCanvas.MoveTo(0, 0);
    FCanvas.LineTo(W - 1, 0);
    FCanvas.LineTo(W - 1, W - 1);
    FCanvas.LineTo(0, W - 1);
    FCanvas.LineTo(0, 0);
    FCanvas.MoveTo(B - 1, B - 1);
    FCanvas.LineTo(W - B, B - 1);
    FCanvas.LineTo(W - B, W - B);
    FCanvas.LineTo(B - 1, W - B);
    FCanvas.LineTo(B - 1, B - 1);
    FCanvas.RestoreDC();
}

// One clipped fill or tiling per colour: each pass shuts out the 32 squares of the
// other colour.
void TChessBrd::PaintSquares() {
    const int B = FSizeOfBorder, W = width(), H = height(), S = FSizeOfSquare;
    FCanvas.SaveDC();
    FCanvas.IntersectClipRect(B, B, W - B, H - B);
    for (int pass = 0; pass <= 1; ++pass) {
        FCanvas.SaveDC();
        for (int j = 0; j <= 3; ++j)
            for (int r = 0; r <= 7; ++r) {
                const int c = 2 * j + ((r & 1) ^ pass);
                const int x = FBoardLeft + c * S, y = FBoardTop + r * S;
                FCanvas.ExcludeClipRect(x, y, x + S, y + S);
            }
        const TextureKind kind = pass == 0 ? DarkTexture : LightTexture;
        if (HasPicture(Texture(kind)))
            TileTexture(kind);
        else
            FillClip(pass == 0 ? FSquareColorDark : FSquareColorLight);
        FCanvas.RestoreDC();
    }
    DrawBoardLines();
    FCanvas.RestoreDC();
}

void TChessBrd::PaintSquare(Square Sq) {
    if (!IsSquare(Sq)) return;
    int x = 0, y = 0;
    SquareOrigin(Sq, x, y);
    FCanvas.SaveDC();
    FCanvas.IntersectClipRect(x, y, x + FSizeOfSquare, y + FSizeOfSquare);
    const bool light = IsLightSquare(Sq);
    const TextureKind kind = light ? LightTexture : DarkTexture;
    if (HasPicture(Texture(kind)))
        TileTexture(kind);
    else
        FillClip(light ? FSquareColorLight : FSquareColorDark);
    PaintMark(Sq);
    FCanvas.RestoreDC();
    ShowChanges();
}

// The pen keeps the width and style the border gave it; only its colour is set here.
void TChessBrd::DrawBoardLines() {
    if (!FBoardLines) return;
    const int S = FSizeOfSquare;
    FCanvas.SetPenColor(FLineStyle.color());
    for (int i = 1; i <= 7; ++i) {
        FCanvas.MoveTo(FBoardLeft + i * S, FBoardTop);
        FCanvas.LineTo(FBoardLeft + i * S, height() - FBoardTop);
        FCanvas.MoveTo(FBoardLeft, FBoardTop + i * S);
        FCanvas.LineTo(width() - FBoardLeft, FBoardTop + i * S);
    }
    ShowChanges();
}
