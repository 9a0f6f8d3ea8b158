#pragma once
// A small widget that shows an AVI clip: the first frame still while inactive, the whole
// clip looping at the clip's frame rate while active. A clip that cannot be opened leaves
// the widget black and says why in ErrorText(). The clip waits, where it stands, while
// the widget is hidden or its window minimised: nobody sees it then. Frames are drawn from
// pixmaps made once per clip, and a frame like the one before is not drawn again. Where a
// dense screen is attached, the clip's double ("name@2x.avi", twice the size, frame for
// frame) is read too and shown wherever the widget draws at more than one device pixel to
// a logical one.

#include "AviReader.h"

#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

class TAnimate : public QWidget {
    Q_OBJECT
public:
    explicit TAnimate(QWidget* parent = nullptr);

    // Opens the clip and shows its first frame; false (and an error text) for a missing or
    // damaged file. Whether the widget is active does not change.
    bool SetFileName(const QString& path);
    QString FileName() const { return FFileName; }
    // Whether the clip's double for dense screens was found and fits the clip.
    bool HasDenseClip() const { return !FDenseClip.Frames.empty(); }
    QString ErrorText() const { return FErrorText; }

    // Active loops the clip from its first frame; inactive stops it there. The setting is
    // kept even without a clip, so the clip starts once one is opened.
    void SetActive(bool active);
    bool Active() const { return FActive; }

    int FrameCount() const { return int(FClip.Frames.size()); }
    int CurrentFrame() const { return FCurrentFrame; }
    // The timer interval between frames in milliseconds (0 without a clip).
    int FrameInterval() const { return FClip.Frames.empty() ? 0 : FClip.FrameIntervalMs(); }
    // Whether frames are being stepped through right now (active, shown and not minimised).
    bool Running() const { return FTimer.isActive(); }

    QSize sizeHint() const override;

signals:
    // The frame shown has changed (by the timer, a new clip or a stop).
    void FrameChanged(int frame);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NextFrame();
    void Restart();
    void PreparePixmaps();
    void ReadDenseClip();
    // Starts or stops the frame timer as the widget's state asks.
    void UpdateTimer();
    QRect FrameRect() const;

    QString FFileName;
    QString FErrorText;
    AviClip FClip;
    AviClip FDenseClip; // empty without a fitting double
    bool FActive = false;
    int FCurrentFrame = 0;
    QTimer FTimer;
    // One pixmap per distinct frame, and for each frame the index of its pixmap.
    std::vector<QPixmap> FPixmaps;
    std::vector<QPixmap> FDensePixmaps; // by the same index, where there is a double
    std::vector<int> FPixmapOfFrame;
    qint64 FPixmapsKey = 0;
    bool FHiddenByTheSystem = false; // a spontaneous hide, e.g. the window minimised
    QPointer<QWidget> FWatchedWindow;
};
