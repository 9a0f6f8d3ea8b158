#pragma once
// A small widget that shows an AVI clip: the first frame still while inactive, the whole
// clip looping at the clip's frame rate while active. A clip that cannot be opened leaves
// the widget black and says why in ErrorText().

#include "AviReader.h"

#include <QTimer>
#include <QWidget>

class TAnimate : public QWidget {
    Q_OBJECT
public:
    explicit TAnimate(QWidget* parent = nullptr);

    // Opens the clip and shows its first frame; false (and an error text) for a missing or
    // damaged file. Whether the widget is active does not change.
    bool SetFileName(const QString& path);
    QString FileName() const { return FFileName; }
    QString ErrorText() const { return FErrorText; }

    // Active loops the clip from its first frame; inactive stops it there. The setting is
    // kept even without a clip, so the clip starts once one is opened.
    void SetActive(bool active);
    bool Active() const { return FActive; }

    int FrameCount() const { return int(FClip.Frames.size()); }
    int CurrentFrame() const { return FCurrentFrame; }
    // The timer interval between frames in milliseconds (0 without a clip).
    int FrameInterval() const { return FClip.Frames.empty() ? 0 : FClip.FrameIntervalMs(); }

    QSize sizeHint() const override;

signals:
    // The frame shown has changed (by the timer, a new clip or a stop).
    void FrameChanged(int frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void NextFrame();
    void Restart();

    QString FFileName;
    QString FErrorText;
    AviClip FClip;
    bool FActive = false;
    int FCurrentFrame = 0;
    QTimer FTimer;
};
