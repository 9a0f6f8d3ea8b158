#pragma once
// Plays short sound files without holding up the window. A new sound cuts off one still
// playing. A file that is missing or unreadable, or a machine without a sound device,
// plays nothing and shows nothing; the first such failure of a player is written to
// standard error as one line, later ones are silent. While a player exists, the sound
// layer's own warnings are kept off standard error for the same reason.

#include <QObject>
#include <QString>

#include <map>
#include <memory>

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

signals:
    // Emitted for every Play, before anything is tried, so the window's tests can see
    // which sound each event asks for.
    void PlayRequested(const QString& path);

private:
    void Report(const QString& message);
    QSoundEffect* EffectFor(const QString& path);

    QString FFileName;
    // One loaded effect per file, so a sound that comes again starts at once.
    std::map<QString, std::unique_ptr<QSoundEffect>> FEffects;
    QSoundEffect* FCurrent = nullptr;
    bool FReported = false;
};
