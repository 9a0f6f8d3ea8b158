#pragma once
// Stand-ins for the clip widget and the sound player of the platform layer until those
// arrive: the same interface, showing and playing nothing.

#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QWidget>

class TAnimate : public QWidget {
public:
    explicit TAnimate(QWidget* parent = nullptr) : QWidget(parent) {}
    bool SetFileName(const QString& path) {
        FFileName = path;
        FError = QFileInfo(path).isFile() ? QString() : QStringLiteral("Datei fehlt");
        return FError.isEmpty();
    }
    QString FileName() const { return FFileName; }
    QString ErrorText() const { return FError; }
    void SetActive(bool value) { FActive = value; }
    bool Active() const { return FActive; }
    int FrameCount() const { return 0; }
    int CurrentFrame() const { return 0; }

private:
    QString FFileName;
    QString FError;
    bool FActive = false;
};

class TMediaPlayer : public QObject {
public:
    explicit TMediaPlayer(QObject* parent = nullptr) : QObject(parent) {}
    void Play(const QString&) {}
};
