// media_play_probe MS:FILE... : plays each file through TMediaPlayer MS milliseconds after
// the start, then exits 1.5 s after the last; for tests that listen on a real sound server.

#include "MediaPlayer.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TMediaPlayer player;
    int last = 0;
    for (const QString& arg : app.arguments().mid(1)) {
        const int at = arg.section(QLatin1Char(':'), 0, 0).toInt();
        const QString file = arg.section(QLatin1Char(':'), 1);
        QTimer::singleShot(at, &player, [&player, file] { player.Play(file); });
        last = std::max(last, at);
    }
    QTimer::singleShot(last + 1500, &app, &QApplication::quit);
    return app.exec();
}
