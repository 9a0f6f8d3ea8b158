#include "MediaPlayer.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <atomic>
#include <cstdio>

namespace {

// Qt's sound layer writes warnings of its own (no sound server, no device, a file it
// cannot decode, some of them later from its own threads); they would add lines to the
// one line this player promises, so while a player exists they are dropped. Every other
// message passes on to the handler that was there before.
std::atomic<QtMessageHandler> PreviousHandler{nullptr};
int Players = 0; // players alive; created and destroyed on the main thread

bool IsSoundLayerWarning(const QString& message) {
    return message.startsWith(QLatin1String("PulseAudioService")) ||
           message.startsWith(QLatin1String("QSoundEffect")) ||
           message.contains(QLatin1String("audio device"));
}

void DropSoundWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && IsSoundLayerWarning(message)) return;
    if (QtMessageHandler previous = PreviousHandler.load()) previous(type, context, message);
}

} // namespace

TMediaPlayer::TMediaPlayer(QObject* parent) : QObject(parent) {
    if (Players++ == 0) PreviousHandler = qInstallMessageHandler(DropSoundWarnings);
}

TMediaPlayer::~TMediaPlayer() {
    FEffects.clear();
    if (--Players > 0) return;
    // Put the earlier handler back, unless someone has installed another one since.
    const QtMessageHandler current = qInstallMessageHandler(PreviousHandler.load());
    if (current != DropSoundWarnings) qInstallMessageHandler(current);
}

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
    // Without a device the sound effect would claim to play forever; ask first.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        Report(QStringLiteral("Kein Audiogerät gefunden, die Klänge bleiben stumm."));
        return;
    }
    FCurrent = EffectFor(path);
    FCurrent->play();
}
