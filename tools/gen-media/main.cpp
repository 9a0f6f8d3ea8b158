// Generates the program's clips, sounds and pictures:
//   brettwerk-gen-media OUTDIR
// writes OUTDIR/clips/*.avi, OUTDIR/sounds/*.wav and OUTDIR/pictures/*.png (the clips,
// the logo and the monitor also as *@2x for dense screens), the same bytes on every run.
//   brettwerk-gen-media --preview OUT.png ZOOM
// draws every frame of both clips enlarged, for checking them by eye.

#include "AviWriter.h"
#include "Pictures.h"
#include "Sounds.h"
#include "TurnClips.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <cstdio>

namespace {

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

bool WriteClips(const QDir& root) {
    // Each clip also twice as large, for screens of twice the density.
    const struct {
        ClipSide Side;
        int Density;
        const char* Name;
    } clips[] = {{ClipSide::White, 1, "clips/weiss.avi"},
                 {ClipSide::Black, 1, "clips/schwarz.avi"},
                 {ClipSide::White, 2, "clips/weiss@2x.avi"},
                 {ClipSide::Black, 2, "clips/schwarz@2x.avi"}};
    for (const auto& clip : clips) {
        QString error;
        const auto frames = DrawTurnClip(clip.Side, &error, clip.Density);
        if (!frames) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
        if (!WriteFile(root.filePath(QLatin1String(clip.Name)), WriteAviRgb24(*frames, ClipMicroSecPerFrame)))
            return false;
    }
    return true;
}

bool WriteSounds(const QDir& root) {
    return WriteFile(root.filePath(QStringLiteral("sounds/Fertig.wav")), WriteWav16(ChimeSamples(), 0.6)) &&
           WriteFile(root.filePath(QStringLiteral("sounds/Invalid.wav")), WriteWav16(BuzzSamples(), 0.5));
}

// Every frame of both clips side by side, enlarged, on the window's black.
int Preview(const QString& out, int zoom) {
    QImage sheet(ClipFrames / 2 * ClipEdge * zoom, 4 * ClipEdge * zoom, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    QPainter p(&sheet);
    for (ClipSide side : {ClipSide::White, ClipSide::Black}) {
        QString error;
        const auto frames = DrawTurnClip(side, &error);
        if (!frames) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        for (int i = 0; i < ClipFrames; ++i)
            p.drawImage(QRect((i % (ClipFrames / 2)) * ClipEdge * zoom,
                              ((side == ClipSide::White ? 0 : 2) + i / (ClipFrames / 2)) * ClipEdge * zoom,
                              ClipEdge * zoom, ClipEdge * zoom),
                        (*frames)[std::size_t(i)]);
    }
    p.end();
    return sheet.save(out) ? 0 : 1;
}

bool WritePictures(const QDir& root) {
    QString error;
    const QImage logo = DrawLogo(&error);
    if (logo.isNull()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    // The logo, the monitor and the about box's board also twice as large, for screens of
    // twice the density.
    const QImage denseLogo = DrawLogo(&error, 2);
    const struct {
        QImage Picture;
        const char* Name;
    } pictures[] = {{logo, "pictures/logo.png"},
                    {DrawMonitor(), "pictures/monitor.png"},
                    {DrawAboutBoard(), "pictures/aboutboard.png"},
                    {denseLogo, "pictures/logo@2x.png"},
                    {DrawMonitor(2), "pictures/monitor@2x.png"},
                    {DrawAboutBoard(2), "pictures/aboutboard@2x.png"}};
    for (const auto& picture : pictures) {
        const QString path = root.filePath(QLatin1String(picture.Name));
        if (!picture.Picture.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    // Fonts are read straight from their files and the board is drawn offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("--preview")) return Preview(args[1], args[2].toInt());
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--"))) {
        std::fprintf(stderr,
                     "usage: brettwerk-gen-media OUTDIR\n"
                     "       brettwerk-gen-media --preview OUT.png ZOOM   (the clips' frames, enlarged)\n");
        return 2;
    }
    const QDir root(args[0]);
    for (const char* folder : {"clips", "sounds", "pictures"})
        if (!root.mkpath(QLatin1String(folder))) {
            std::fprintf(stderr, "cannot create %s in %s\n", folder, qPrintable(args[0]));
            return 1;
        }
    return WriteClips(root) && WriteSounds(root) && WritePictures(root) ? 0 : 1;
}
