#include "DragImage.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {
// The floating picture as a child of the window: above its siblings, blind to the mouse,
// painting only the image's opaque pixels so the window shows through the rest.
class DragOverlay : public QWidget {
public:
    explicit DragOverlay(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    void SetImage(const QImage& image) {
        FImage = image;
        resize(image.deviceIndependentSize().toSize());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, FImage);
    }

private:
    QImage FImage;
};
} // namespace

// The window may be going away itself: take the overlay without painting.
TDragImage::~TDragImage() { delete FOverlay.data(); }

void TDragImage::SetImage(const QImage& image, QPoint hotSpot) {
    FImage = image;
    FHotSpot = hotSpot;
    if (FOverlay) {
        const QRect before = Covered();
        static_cast<DragOverlay*>(FOverlay.data())->SetImage(FImage);
        Place();
        if (FWindow && !before.isEmpty()) FWindow->repaint(before);
    }
}

QRect TDragImage::Covered() const {
    if (!FWindow || !FVisible || FImage.isNull()) return {};
    return QRect(FPos - FHotSpot, FImage.deviceIndependentSize().toSize());
}

// Puts the overlay where the image belongs and paints the window there at once: the
// place it left shows the window again, the new place the image.
void TDragImage::Place() {
    if (!FOverlay || !FWindow) return;
    const QRect before = FOverlay->isVisibleTo(FWindow) ? FOverlay->geometry() : QRect();
    FOverlay->move(FPos - FHotSpot);
    FOverlay->setVisible(FVisible && !FImage.isNull());
    if (FVisible) FOverlay->raise();
    const QRect after = FOverlay->isVisibleTo(FWindow) ? FOverlay->geometry() : QRect();
    const QRegion dirty = QRegion(before) | QRegion(after);
    if (!dirty.isEmpty()) FWindow->repaint(dirty);
}

bool TDragImage::Lock(QWidget* window, int x, int y) {
    if (!window || window == FWindow) return false;
    Unlock();
    FWindow = window;
    auto* overlay = new DragOverlay(window);
    overlay->SetImage(FImage);
    FOverlay = overlay;
    FPos = QPoint(x, y);
    FVisible = true;
    Place();
    return true;
}

void TDragImage::Unlock() {
    if (FOverlay) {
        FVisible = false;
        Place();
        delete FOverlay.data();
    }
    FOverlay = nullptr;
    FWindow = nullptr;
    FVisible = false;
}

bool TDragImage::Begin(QWidget* window, int x, int y) {
    Lock(window, x, y);
    FDragging = true;
    return FWindow != nullptr;
}

void TDragImage::End() {
    FDragging = false;
    Hide();
}

bool TDragImage::Move(int x, int y) {
    if (!FWindow) return false;
    FPos = QPoint(x, y);
    if (OnMove) OnMove(FPos);
    Place();
    return true;
}

void TDragImage::Show() {
    if (!FWindow || FVisible) return;
    FVisible = true;
    Place();
}

void TDragImage::Hide() {
    if (!FVisible) return;
    FVisible = false;
    Place();
}
