// Generates the built-in piece sets and the board textures:
//   brettwerk-gen-assets OUTDIR
// writes OUTDIR/pieces/*.bmp and OUTDIR/textures/*.bmp, with the textures' doubles
// for dense screens as OUTDIR/textures/*@2x.png, the same bytes on every run.
//   brettwerk-gen-assets --preview ASSETDIR SET SQUARE OUT.png [ZOOM]
// draws a board from the files in ASSETDIR with the set SET on squares of SQUARE
// pixels, enlarged ZOOM times, for checking the pictures by eye.

#include "BoardPreview.h"
#include "DenseDoubles.h"
#include "MarbleTexture.h"
#include "PieceSetBuilder.h"
#include "PieceSetCatalog.h"
#include "WoodTexture.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

namespace {

// The wood is one frame for every board with the game window's border of 20
// and squares of up to 85 pixels. The game window's squares (320 pixels with
// the border) lie within one tile of the stone, so nothing repeats; larger
// boards repeat the stone only every 384 pixels.
constexpr int WoodTextureSize = 720;
constexpr int WindowBorder = 20;
constexpr int WindowBoard = 320;
constexpr int SquareTextureSize = 384;

bool save(const QImage& image, const QString& path, const char* format = "BMP") {
    if (image.save(path, format)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

// The same wood and stone with twice the pixels each way, for screens of twice the
// density; stored as PNG, which holds them in about half the bytes of a bitmap.
bool generateDenseTextures(const QDir& root) {
    return save(makeWoodTexture(WoodTextureSize, WindowBorder, WindowBoard, 2),
                root.filePath(QStringLiteral("textures/border@2x.png")), "PNG") &&
           save(makeMarbleTexture(SquareTextureSize, ivoryMarble(), 2),
                root.filePath(QStringLiteral("textures/square-light@2x.png")), "PNG") &&
           save(makeMarbleTexture(SquareTextureSize, greenMarble(), 2),
                root.filePath(QStringLiteral("textures/square-dark@2x.png")), "PNG");
}

int generate(const QString& outDir) {
    const QDir root(outDir);
    if (!root.mkpath(QStringLiteral("pieces")) || !root.mkpath(QStringLiteral("textures"))) {
        std::fprintf(stderr, "cannot create folders in %s\n", qPrintable(outDir));
        return 1;
    }
    for (const PieceSetDefinition& set : builtInPieceSets() + densePieceSetDoubles()) {
        QString error;
        const QImage bitmap = buildPieceSet(set, &error);
        if (bitmap.isNull()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(set.name), qPrintable(error));
            return 1;
        }
        if (!save(bitmap, root.filePath(QStringLiteral("pieces/%1.bmp").arg(set.name)))) return 1;
    }
    // 24-bit pictures: Qt writes RGB images as 24-bit BMP.
    const bool ok = save(makeWoodTexture(WoodTextureSize, WindowBorder, WindowBoard),
                         root.filePath(QStringLiteral("textures/border.bmp"))) &&
                    save(makeMarbleTexture(SquareTextureSize, ivoryMarble()),
                         root.filePath(QStringLiteral("textures/square-light.bmp"))) &&
                    save(makeMarbleTexture(SquareTextureSize, greenMarble()),
                         root.filePath(QStringLiteral("textures/square-dark.bmp")));
    return ok && generateDenseTextures(root) ? 0 : 1;
}

int preview(const QStringList& args) {
    bool sizeOk = false, zoomOk = true;
    const int square = args.value(2).toInt(&sizeOk);
    const int zoom = args.size() > 4 ? args[4].toInt(&zoomOk) : 1;
    if (!sizeOk || !zoomOk || square < 8 || zoom < 1) {
        std::fprintf(stderr, "usage: brettwerk-gen-assets --preview ASSETDIR SET SQUARE OUT.png [ZOOM]\n");
        return 2;
    }
    QString error;
    QImage board = composeBoardPreview(args[0], args[1], square, &error);
    if (board.isNull()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (zoom > 1) board = board.scaled(board.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!board.save(args[3], "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // Everything is drawn into images; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 4 && args[0] == QLatin1String("--preview")) return preview(args.mid(1));
    if (args.size() == 1 && !args[0].startsWith(QLatin1String("--"))) return generate(args[0]);
    std::fprintf(stderr, "usage: brettwerk-gen-assets OUTDIR\n"
                         "       brettwerk-gen-assets --preview ASSETDIR SET SQUARE OUT.png [ZOOM]\n");
    return 2;
}
