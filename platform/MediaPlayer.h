#pragma once
// Plays short sound files without holding up the window. A new sound cuts off one still
// playing. A file that is missing, damaged or no regular file, or a machine without a
// sound device, plays nothing and shows nothing; the first such failure of a player is
// written to standard error as one line, later ones are silent. While a player exists,
// the sound layer's own warnings are kept off standard error for the same reason.
//
// Every play gets a sound effect of its own: one effect played again and again falls
// silent after a few plays on a real sound server, without any error.
//
// The sound layer loads files on a thread of its own, and destroying any sound effect
// waits until that thread has nothing left to load: effects are therefore destroyed only
// while nothing loads, and left alone for good when a load never ends. Should the sound
// layer's own end hang regardless of the checks, the process ends 2 s after exit()
// began, with the status it was given.

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QSoundEffect;

class TMediaPlayer : public QObject {
    Q_OBJECT
public:
    explicit TMediaPlayer(QObject* parent = nullptr);
    ~TMediaPlayer() override;

    void Play(const QString& path);
    // The file last asked for, played or not.
    QString FileName() const { return FFileName; }
    // How many failures were written to standard error (0 or 1).
    int ReportedFailures() const { return FReported ? 1 : 0; }
    // Sound effects handed to the sound layer so far, and those not yet released.
    int EffectsStarted() const { return FStarted; }
    int LiveEffects() const { return FLive; }

signals:
    // Emitted for every Play, before anything is tried, so the window's tests can see
    // which sound each event asks for.
    void PlayRequested(const QString& path);

protected:
    // Asked before every play; without an output the sound layer claims to play for ever.
    virtual bool HasAudioOutput() const;
    // Why the file may not be handed to the sound layer (empty: it may).
    virtual QString SoundProblem(const QString& path) const;

private:
    void Report(const QString& message);
    void Release(QSoundEffect* effect);
    bool AnyLoading() const;
    void DestroyReleased();

    QString FFileName;
    QSoundEffect* FCurrent = nullptr;
    std::vector<QPointer<QSoundEffect>> FReleased;
    bool FReported = false;
    int FStarted = 0;
    int FLive = 0;
};
