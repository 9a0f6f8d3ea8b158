// Piece sets: the built-in bitmaps, a custom set, the twelve masked images cut from the
// active set, and drawing a piece into its square.

#include "ChessBrd.h"

#include <QString>

#include <string_view>
#include <vector>

namespace {
// Resource names by StandardSet.
constexpr std::array<const char*, 7> StandardSetNames = {
    "SET16", "SET32", "SET40", "SET64", "SET80", "SETKESTO36", "SETORNEL40",
};

constexpr std::string_view PieceOrder = "PNBRQKpnbrqk";

// The built-in bitmaps by design and square size: the first five sets are one design,
// and sets 6 and 7 have doubles of their own for screens of twice the density.
struct SizedBitmap {
    int Design;
    int Size;
    const char* Name;
};
constexpr std::array<SizedBitmap, 9> SizedBitmaps = {{
    {0, 16, "SET16"},
    {0, 32, "SET32"},
    {0, 40, "SET40"},
    {0, 64, "SET64"},
    {0, 80, "SET80"},
    {1, 36, "SETKESTO36"},
    {1, 72, "SETKESTO72"},
    {2, 40, "SETORNEL40"},
    {2, 80, "SETORNEL80"},
}};

int DesignOf(int index) {
    return index <= static_cast<int>(Size80) ? 0 : index == static_cast<int>(SizeKesto36) ? 1 : 2;
}

// The bitmap of the same design for that many device pixels, or a null image.
QImage FamilyBitmap(int index, int pixels) {
    if (index < 0 || index >= static_cast<int>(StandardSetNames.size())) return {};
    for (const SizedBitmap& b : SizedBitmaps)
        if (b.Design == DesignOf(index) && b.Size == pixels)
            return QImage(QStringLiteral(":/pieces/%1.bmp").arg(QLatin1String(b.Name)));
    return {};
}
} // namespace

void TChessBrd::SetStandardSize(StandardSet value) {
    FStandardSize = value;
    LoadStandardSet();
    BuildPieceImages();
    Paint();
}

void TChessBrd::SetCustomPieceSet(const QImage& value) {
    if (!value.isNull() && !IsValidPieceSet(value)) return;
    FCustomPieceSet = value;
    BuildPieceImages();
    Paint();
}

bool TChessBrd::IsValidPieceSet(const QImage& bitmap) {
    return !bitmap.isNull() && bitmap.width() > 0 && bitmap.height() > 0 &&
           2 * bitmap.width() == 3 * bitmap.height();
}

void TChessBrd::LoadStandardSet() {
    const int index = static_cast<int>(FStandardSize);
    if (index < 0 || index >= static_cast<int>(StandardSetNames.size())) return;
    const QImage bitmap(QStringLiteral(":/pieces/%1.bmp").arg(QLatin1String(StandardSetNames[index])));
    if (!bitmap.isNull()) FStandardBitmap = bitmap;
}

// The set is a grid of 6 kinds by 4 rows: white pictures, white masks, black pictures,
// black masks. The two scratch cells are reused from piece to piece, so where a set
// is narrower than its grid the missing columns keep what the previous cell left.
//
// On a high-density screen the pieces keep their logical size but carry ratio × size
// pixels: taken from the larger bitmap of the same design where there is one, otherwise
// scaled smoothly from the set itself.
void TChessBrd::BuildPieceImages() {
    const bool custom = IsValidPieceSet(FCustomPieceSet);
    const QImage& logical = custom ? FCustomPieceSet : FStandardBitmap;
    FPieceSize = logical.height() >> 2;
    const qreal ratio = FCanvas.Ratio();
    const int dense = qRound(FPieceSize * ratio);
    const QImage larger =
        custom || dense == FPieceSize ? QImage() : FamilyBitmap(static_cast<int>(FStandardSize), dense);
    const QImage& set = larger.isNull() ? logical : larger;
    const int s = set.height() >> 2;
    FImageList.Clear();
    FImageList.SetSize(s, s);
    TCanvas picture(QSize(s, s), Qt::white);
    TCanvas mask(QSize(s, s), Qt::white);
    const QRect cell(0, 0, s, s);
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 5; ++j) {
            picture.CopyRect(cell, set, QRect(j * s, 2 * i * s, s, s));
            mask.CopyRect(cell, set, QRect(j * s, 2 * i * s + s, s, s));
            FImageIndex[i][j] = FImageList.Add(picture.Image(), mask.Image());
        }
    if (ratio == 1.0) return;
    std::vector<QImage> images;
    for (int n = 0; n < FImageList.Count(); ++n) {
        QImage image = FImageList.Masked(n);
        if (s != dense) image = image.scaled(dense, dense, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(ratio);
        images.push_back(image);
    }
    FImageList.SetSize(dense, dense);
    for (const QImage& image : images) FImageList.AddImage(image);
}

int TChessBrd::PieceImageIndex(char Piece) const {
    const auto n = PieceOrder.find(Piece);
    if (Piece == '\0' || n == std::string_view::npos) return -1;
    return FImageIndex[n / 6][n % 6];
}

void TChessBrd::DrawPiece(Square Sq, char Piece) {
    if (!IsSquare(Sq)) return;
    int column = 0, row = 0;
    ScreenCell(Sq, column, row);
    // Truncated toward zero: pieces larger than the square reach over its right and
    // bottom edges more than over its left and top ones.
    const int d = static_cast<int>((FSizeOfSquare - FPieceSize) * 0.5);
    FImageList.Draw(FCanvas, column * FSizeOfSquare + FBoardLeft + d, row * FSizeOfSquare + FBoardTop + d,
                    PieceImageIndex(Piece));
    ShowChanges();
}

void TChessBrd::PaintPieces() {
    for (int s = A8; s <= H1; ++s)
        if (FBoard[s] != ' ') DrawPiece(Square(s), FBoard[s]);
}
