#include "MediaPlayer.h"

#include "WaveFile.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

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

// Runs at exit() before the sound layer's own teardown, which was set up earlier and so
// is torn down later.
void EndSoonWhateverTheSoundLayerDoes(int status, void*) {
    std::fflush(nullptr);
    std::thread([status] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        ::_exit(status);
    }).detach();
}

void LimitTheEndOnceTheSoundLayerRuns() {
    static const bool registered = ::on_exit(EndSoonWhateverTheSoundLayerDoes, nullptr) == 0;
    (void)registered;
}

} // namespace

TMediaPlayer::TMediaPlayer(QObject* parent) : QObject(parent) {
    if (Players++ == 0) PreviousHandler = qInstallMessageHandler(DropSoundWarnings);
}

TMediaPlayer::~TMediaPlayer() {
    const bool loading = AnyLoading();
    for (QSoundEffect* effect : findChildren<QSoundEffect*>(Qt::FindDirectChildrenOnly)) {
        effect->disconnect(this);
        effect->stop();
        if (loading) effect->setParent(nullptr); // see the class comment
        else delete effect;
    }
    if (--Players > 0) return;
    // Put the earlier handler back, unless someone has installed another one since.
    const QtMessageHandler current = qInstallMessageHandler(PreviousHandler.load());
    if (current != DropSoundWarnings) qInstallMessageHandler(current);
}

bool TMediaPlayer::HasAudioOutput() const { return !QMediaDevices::audioOutputs().isEmpty(); }

QString TMediaPlayer::SoundProblem(const QString& path) const { return WaveFileProblem(path); }

void TMediaPlayer::Report(const QString& message) {
    if (FReported) return;
    FReported = true;
    std::fprintf(stderr, "Brettwerk: %s\n", qPrintable(message));
    std::fflush(stderr);
}

void TMediaPlayer::Release(QSoundEffect* effect) {
    if (!effect) return;
    if (effect == FCurrent) FCurrent = nullptr;
    // Its stop must not come back here; its end is still counted.
    disconnect(effect, &QSoundEffect::playingChanged, this, nullptr);
    effect->stop();
    FReleased.emplace_back(effect);
    // Not now: the effect may be inside one of its own signals.
    QMetaObject::invokeMethod(this, &TMediaPlayer::DestroyReleased, Qt::QueuedConnection);
}

bool TMediaPlayer::AnyLoading() const {
    const QList<QSoundEffect*> effects = findChildren<QSoundEffect*>(Qt::FindDirectChildrenOnly);
    return std::any_of(effects.begin(), effects.end(),
                       [](const QSoundEffect* effect) { return effect->status() == QSoundEffect::Loading; });
}

void TMediaPlayer::DestroyReleased() {
    if (AnyLoading()) return; // tried again when a load ends
    for (const QPointer<QSoundEffect>& effect : FReleased) delete effect.data();
    FReleased.clear();
}

void TMediaPlayer::Play(const QString& path) {
    FFileName = path;
    emit PlayRequested(path);
    Release(FCurrent);
    const QString problem = SoundProblem(path);
    if (!problem.isEmpty()) {
        Report(QStringLiteral("Klang \"%1\" kann nicht abgespielt werden: %2.").arg(path, problem));
        return;
    }
    if (!HasAudioOutput()) {
        Report(QStringLiteral("Kein Audiogerät gefunden, die Klänge bleiben stumm."));
        return;
    }
    auto* effect = new QSoundEffect(this);
    ++FStarted;
    ++FLive;
    connect(effect, &QObject::destroyed, this, [this] { --FLive; });
    // A file the sound layer cannot decode after all is reported once, like a missing one;
    // the end of any load may let released effects go.
    connect(effect, &QSoundEffect::statusChanged, this, [this, effect, path] {
        if (effect->status() == QSoundEffect::Error) {
            Report(QStringLiteral("Klang \"%1\" kann nicht abgespielt werden.").arg(path));
            if (effect == FCurrent) Release(effect);
        }
        if (effect->status() != QSoundEffect::Loading && !FReleased.empty())
            QMetaObject::invokeMethod(this, &TMediaPlayer::DestroyReleased, Qt::QueuedConnection);
    });
    // A finished sound lets go of its stream at once.
    connect(effect, &QSoundEffect::playingChanged, this, [this, effect] {
        if (!effect->isPlaying() && effect->status() == QSoundEffect::Ready) Release(effect);
    });
    FCurrent = effect;
    effect->setSource(QUrl::fromLocalFile(path));
    LimitTheEndOnceTheSoundLayerRuns();
    effect->play();
}
