#include "Panel.h"

#include <QPainter>

namespace {

// The light and dark edges of a bevel in the classic button colours.
const QColor BevelLight(255, 255, 255);
const QColor BevelDark(128, 128, 128);

// A frame of the given width inside rect: light at top and left for a raised one, dark for a
// lowered one. Returns the rectangle inside it.
QRect DrawBevel(QPainter& painter, QRect rect, int width, bool raised) {
    const QColor topLeft = raised ? BevelLight : BevelDark;
    const QColor bottomRight = raised ? BevelDark : BevelLight;
    for (int i = 0; i < width; ++i) {
        painter.setPen(topLeft);
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
        rect.adjust(1, 1, -1, -1);
    }
    return rect;
}

} // namespace

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPanel::SetCaption(const QString& value) {
    if (value == FCaption) return;
    FCaption = value;
    // Screen readers read the counter and the status line by their caption.
    setAccessibleName(value);
    update();
}

void TPanel::SetColor(const QColor& value) {
    FColor = value;
    update();
}

void TPanel::SetFontColor(const QColor& value) {
    FFontColor = value;
    update();
}

void TPanel::SetBevelWidth(int value) {
    FBevelWidth = value;
    update();
}

void TPanel::SetBorderWidth(int value) {
    FBorderWidth = value;
    update();
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), FColor);
    QRect inner = DrawBevel(painter, rect(), FBevelWidth, true);
    inner.adjust(FBorderWidth, FBorderWidth, -FBorderWidth, -FBorderWidth);
    inner = DrawBevel(painter, inner, FBevelWidth, false);
    painter.setFont(font());
    painter.setPen(FFontColor);
    painter.drawText(inner, Qt::AlignCenter, FCaption);
}
