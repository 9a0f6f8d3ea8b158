// media_play_probe [--assume-output] [--unchecked] [--exit-status=N] MS:FILE... : plays each file through TMediaPlayer MS
// milliseconds after the one before (the first after the start), then returns from the
// event loop 1.5 s after the last and ends like the program does, for tests that listen on
// a real sound server or wait for the end. Counting from the play before keeps the pauses
// whole on a busy machine. --assume-output hands sounds to the sound layer even where it
// finds no device, --unchecked even when the file is damaged; main returns N (default 0).

#include "MediaPlayer.h"

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

class TProbePlayer : public TMediaPlayer {
public:
    bool AnyOutput = false, Unchecked = false;

protected:
    bool HasAudioOutput() const override { return AnyOutput || TMediaPlayer::HasAudioOutput(); }
    QString SoundProblem(const QString& path) const override {
        return Unchecked ? QString() : TMediaPlayer::SoundProblem(path);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    auto player = std::make_unique<TProbePlayer>();
    player->AnyOutput = args.removeAll(QStringLiteral("--assume-output")) > 0;
    player->Unchecked = args.removeAll(QStringLiteral("--unchecked")) > 0;
    int status = 0;
    for (const QString& arg : args)
        if (arg.startsWith(QLatin1String("--exit-status="))) status = arg.section(QLatin1Char('='), 1).toInt();
    args.removeIf([](const QString& arg) { return arg.startsWith(QLatin1String("--")); });
    std::vector<std::pair<int, QString>> plays;
    for (const QString& arg : args)
        plays.emplace_back(arg.section(QLatin1Char(':'), 0, 0).toInt(), arg.section(QLatin1Char(':'), 1));
    std::size_t next = 0;
    std::function<void()> playNext = [&] {
        if (next == plays.size()) {
            QTimer::singleShot(1500, &app, &QApplication::quit);
            return;
        }
        QTimer::singleShot(plays[next].first, player.get(), [&] {
            player->Play(plays[next++].second);
            playNext();
        });
    };
    playNext();
    app.exec();
    return status;
}
