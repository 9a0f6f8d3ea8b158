#include "MediaPlayer.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <cstdio>

namespace {

// Qt's sound layer warns on its own when there is no sound server or device; those
// warnings would add lines of their own to the one line this player promises, so they
// are dropped while the player asks Qt for devices and starts sounds.
QtMessageHandler PreviousHandler = nullptr;

void DropSoundWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && (message.startsWith(QLatin1String("PulseAudioService")) ||
                                 message.contains(QLatin1String("audio device"))))
        return;
    if (PreviousHandler) PreviousHandler(type, context, message);
}

class QuietSoundWarnings {
public:
    QuietSoundWarnings() { PreviousHandler = qInstallMessageHandler(DropSoundWarnings); }
    ~QuietSoundWarnings() { qInstallMessageHandler(PreviousHandler); }
    QuietSoundWarnings(const QuietSoundWarnings&) = delete;
    QuietSoundWarnings& operator=(const QuietSoundWarnings&) = delete;
};

} // namespace

TMediaPlayer::TMediaPlayer(QObject* parent) : QObject(parent) {}

TMediaPlayer::~TMediaPlayer() = default;

void TMediaPlayer::Report(const QString& message) {
    if (FReported) return;
    FReported = true;
    std::fprintf(stderr, "Brettwerk: %s\n", qPrintable(message));
    std::fflush(stderr);
}

QSoundEffect* TMediaPlayer::EffectFor(const QString& path) {
    auto found = FEffects.find(path);
    if (found != FEffects.end()) return found->second.get();
    auto effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(path));
    // A file that turns out to be no sound is reported once, like a missing one.
    connect(effect.get(), &QSoundEffect::statusChanged, this, [this, raw = effect.get(), path] {
        if (raw->status() == QSoundEffect::Error)
            Report(QStringLiteral("Klang \"%1\" kann nicht abgespielt werden.").arg(path));
    });
    return FEffects.emplace(path, std::move(effect)).first->second.get();
}

void TMediaPlayer::Play(const QString& path) {
    FFileName = path;
    emit PlayRequested(path);
    if (FCurrent) FCurrent->stop();
    FCurrent = nullptr;
    if (!QFileInfo(path).isFile()) {
        Report(QStringLiteral("Klang \"%1\" nicht gefunden.").arg(path));
        return;
    }
    const QuietSoundWarnings quiet;
    // Without a device the sound effect would claim to play forever; ask first.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        Report(QStringLiteral("Kein Audiogerät gefunden, die Klänge bleiben stumm."));
        return;
    }
    FCurrent = EffectFor(path);
    FCurrent->play();
}
