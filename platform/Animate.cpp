#include "Animate.h"

#include "RegularFile.h"

#include <QPainter>

TAnimate::TAnimate(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&FTimer, &QTimer::timeout, this, &TAnimate::NextFrame);
}

bool TAnimate::SetFileName(const QString& path) {
    FFileName = path;
    FClip = AviClip();
    FErrorText.clear();
    // A clip is a few hundred kilobytes; anything far larger is not one of ours. A pipe or
    // a device in its place is refused unread, so it can neither block nor flood.
    constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
    const TFileContent file = ReadRegularFile(path, MaxFileSize);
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
    Restart();
    return FErrorText.isEmpty();
}

void TAnimate::SetActive(bool active) {
    if (active == FActive) return;
    FActive = active;
    Restart();
}

void TAnimate::Restart() {
    FTimer.stop();
    FCurrentFrame = 0;
    if (FActive && FClip.Frames.size() > 1) FTimer.start(FClip.FrameIntervalMs());
    update();
    emit FrameChanged(FCurrentFrame);
}

void TAnimate::NextFrame() {
    if (FClip.Frames.empty()) return;
    FCurrentFrame = (FCurrentFrame + 1) % FrameCount();
    update();
    emit FrameChanged(FCurrentFrame);
}

QSize TAnimate::sizeHint() const {
    return FClip.Frames.empty() ? QSize(45, 45) : QSize(FClip.Width, FClip.Height);
}

void TAnimate::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (FClip.Frames.empty()) return;
    // The clip sits in the middle of the widget, unscaled.
    const QImage& frame = FClip.Frames[std::size_t(FCurrentFrame)];
    painter.drawImage((width() - frame.width()) / 2, (height() - frame.height()) / 2, frame);
}
