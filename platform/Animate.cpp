#include "Animate.h"

#include "DensePictures.h"
#include "RegularFile.h"

#include <QHideEvent>
#include <QPaintEvent>
#include <QPainter>

namespace {
// A clip is a few hundred kilobytes; anything far larger is not one of ours. A pipe or a
// device in its place is refused unread, so it can neither block nor flood.
constexpr qint64 MaxClipFileSize = 64 * 1024 * 1024;
} // namespace

TAnimate::TAnimate(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&FTimer, &QTimer::timeout, this, &TAnimate::NextFrame);
}

bool TAnimate::SetFileName(const QString& path) {
    FFileName = path;
    FClip = AviClip();
    FErrorText.clear();
    const TFileContent file = ReadRegularFile(path, MaxClipFileSize);
    if (!file.Ok()) {
        FErrorText = QStringLiteral("Die Animation \"%1\" kann nicht geöffnet werden: die Datei %2.")
                         .arg(path, FileFaultText(file.Fault));
    } else {
        QString error;
        if (std::optional<AviClip> clip = ReadAviClip(file.Bytes, &error))
            FClip = std::move(*clip);
        else
            FErrorText = QStringLiteral("Die Animation \"%1\" ist beschädigt: %2").arg(path, error);
    }
    FDenseClip = AviClip();
    if (!FClip.Frames.empty() && DenseScreenAttached()) ReadDenseClip();
    Restart();
    return FErrorText.isEmpty();
}

// The double is a nicety: missing, damaged or not fitting, the clip itself is shown.
void TAnimate::ReadDenseClip() {
    const TFileContent file = ReadRegularFile(DoubleOf(FFileName), MaxClipFileSize);
    if (!file.Ok()) return;
    QString error;
    std::optional<AviClip> dense = ReadAviClip(file.Bytes, &error);
    if (dense && dense->Width == 2 * FClip.Width && dense->Height == 2 * FClip.Height &&
        dense->Frames.size() == FClip.Frames.size())
        FDenseClip = std::move(*dense);
}

void TAnimate::SetActive(bool active) {
    if (active == FActive) return;
    FActive = active;
    Restart();
}

void TAnimate::PreparePixmaps() {
    FPixmaps.clear();
    FDensePixmaps.clear();
    FPixmapOfFrame.clear();
    const bool dense = HasDenseClip();
    for (std::size_t i = 0; i < FClip.Frames.size(); ++i) {
        // Clips often hold a pose for several frames; those share one pixmap.
        const bool same = i > 0 && FClip.Frames[i - 1] == FClip.Frames[i] &&
                          (!dense || FDenseClip.Frames[i - 1] == FDenseClip.Frames[i]);
        if (!same) {
            FPixmaps.push_back(QPixmap::fromImage(FClip.Frames[i]));
            if (dense) {
                FDensePixmaps.push_back(QPixmap::fromImage(FDenseClip.Frames[i]));
                FDensePixmaps.back().setDevicePixelRatio(2.0);
            }
        }
        FPixmapOfFrame.push_back(int(FPixmaps.size()) - 1);
    }
}

void TAnimate::Restart() {
    // A clip newly read has images of its own, with a key of their own.
    const qint64 key = FClip.Frames.empty() ? 0 : FClip.Frames.front().cacheKey();
    if (key != FPixmapsKey || FPixmapOfFrame.size() != FClip.Frames.size()) {
        PreparePixmaps();
        FPixmapsKey = key;
    }
    FTimer.stop();
    FCurrentFrame = 0;
    UpdateTimer();
    update();
    emit FrameChanged(FCurrentFrame);
}

void TAnimate::UpdateTimer() {
    const QWidget* top = window();
    const bool run = FActive && FPixmaps.size() > 1 && isVisible() && !FHiddenByTheSystem &&
                     !(top->windowState() & Qt::WindowMinimized);
    if (!run) {
        FTimer.stop();
    } else if (!FTimer.isActive()) {
        FTimer.start(FClip.FrameIntervalMs());
    }
}

void TAnimate::NextFrame() {
    if (FClip.Frames.empty()) return;
    const int before = FPixmapOfFrame[std::size_t(FCurrentFrame)];
    FCurrentFrame = (FCurrentFrame + 1) % FrameCount();
    if (FPixmapOfFrame[std::size_t(FCurrentFrame)] != before) update(FrameRect());
    emit FrameChanged(FCurrentFrame);
}

void TAnimate::showEvent(QShowEvent*) {
    FHiddenByTheSystem = false;
    // Minimising is a state of the window, which this widget hears about through a filter.
    if (FWatchedWindow != window()) {
        if (FWatchedWindow) FWatchedWindow->removeEventFilter(this);
        FWatchedWindow = window();
        if (FWatchedWindow != this) FWatchedWindow->installEventFilter(this);
    }
    UpdateTimer();
}

void TAnimate::hideEvent(QHideEvent* event) {
    if (event->spontaneous()) FHiddenByTheSystem = true;
    UpdateTimer();
}

bool TAnimate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FWatchedWindow && event->type() == QEvent::WindowStateChange) UpdateTimer();
    return QWidget::eventFilter(watched, event);
}

QSize TAnimate::sizeHint() const {
    return FClip.Frames.empty() ? QSize(45, 45) : QSize(FClip.Width, FClip.Height);
}

QRect TAnimate::FrameRect() const {
    if (FPixmaps.empty()) return rect();
    const QSize size = FPixmaps.front().size();
    // The clip sits in the middle of the widget, unscaled.
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void TAnimate::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (FPixmaps.empty()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    const QRect frame = FrameRect();
    // Black only around the frame, which covers its own place.
    const QRegion border = QRegion(event->rect()) - QRegion(frame);
    for (const QRect& r : border) painter.fillRect(r, Qt::black);
    const std::size_t shown = std::size_t(FPixmapOfFrame[std::size_t(FCurrentFrame)]);
    const bool dense = devicePixelRatioF() > 1.0 && shown < FDensePixmaps.size();
    // A frame without its double on a dense screen is enlarged smoothly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(frame.topLeft(), dense ? FDensePixmaps[shown] : FPixmaps[shown]);
}
