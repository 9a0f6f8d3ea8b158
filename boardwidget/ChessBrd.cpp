// The board widget: construction, the view properties and the bridge to Qt's painting.

#include "ChessBrd.h"

#include "QtMainThreadCall.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

TChessBrd::TChessBrd(QWidget* parent)
    : QWidget(parent), TComputerGame(std::make_unique<TQtMainThreadCall>()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button pressed show the resize cursor in the corner.
    setMouseTracking(true);
    FLineStyle = QPen(Qt::black, 1, Qt::SolidLine);
    FStandardSize = Size40;
    LoadStandardSet();
    BuildPieceImages();
    FCoordFont = QFont(QStringLiteral("Arial"), 7);
    FCoordFontColor = Qt::white;
    FSizeOfSquare = 40;
    FSizeOfBorder = FBoardLeft = FBoardTop = 24;
    FBorderColor = Qt::black;
    FSquareColorDark = QColor(128, 128, 128);
    FSquareColorLight = QColor(192, 192, 192);
    const int size = 8 * FSizeOfSquare + 2 * FSizeOfBorder;
    resize(size, size);
    FCanvas.SetSize(QSize(size, size));
    FCanvas.TakeChanged();
    ResetBoard();
}

// The engine thread ends first: it must not outlive any part of the board.
TChessBrd::~TChessBrd() { EndThread(); }

void TChessBrd::SetSizeOfSquare(int value) {
    FSizeOfSquare = value;
    resize(8 * value + 2 * FSizeOfBorder, height());
}

void TChessBrd::SetSizeOfBorder(int value) {
    FSizeOfBorder = FBoardLeft = FBoardTop = value;
    resize(8 * FSizeOfSquare + 2 * value, height());
}

void TChessBrd::SetWhiteOnTop(bool value) {
    FWhiteOnTop = value;
    Paint();
}

void TChessBrd::SetDisplayCoords(CoordSet value) {
    FDisplayCoords = value;
    Paint();
}

void TChessBrd::SetCoordFont(const QFont& value) {
    FCoordFont = value;
    Paint();
}

void TChessBrd::SetCoordFontColor(const QColor& value) {
    FCoordFontColor = value;
    Paint();
}

void TChessBrd::SetBoardLines(bool value) {
    FBoardLines = value;
    Paint();
}

void TChessBrd::SetLineStyle(const QPen& value) {
    FLineStyle = value;
    Paint();
}

void TChessBrd::SetBorderColor(const QColor& value) {
    FBorderColor = value;
    Paint();
}

void TChessBrd::SetSquareColorLight(const QColor& value) {
    FSquareColorLight = value;
    Paint();
}

void TChessBrd::SetSquareColorDark(const QColor& value) {
    FSquareColorDark = value;
    Paint();
}

void TChessBrd::SetBorderBitmap(const QImage& value, const QImage& dense) {
    FBorderBitmap = value;
    FDenseTextures[BorderTexture] = dense;
    FTilesRatio = 0;
    Paint();
}

void TChessBrd::SetSquareLight(const QImage& value, const QImage& dense) {
    FSquareLight = value;
    FDenseTextures[LightTexture] = dense;
    FTilesRatio = 0;
    Paint();
}

void TChessBrd::SetSquareDark(const QImage& value, const QImage& dense) {
    FSquareDark = value;
    FDenseTextures[DarkTexture] = dense;
    FTilesRatio = 0;
    Paint();
}

void TChessBrd::ShowChanges() {
    const QRect changed = FCanvas.TakeChanged();
    if (!changed.isEmpty() && !FInPaintEvent) update(changed);
}

// Qt only shows the canvas. A canvas that was never painted, or no longer fits the
// widget, is painted first; when that paint would resize the widget it is put off until
// the paint event is over.
void TChessBrd::paintEvent(QPaintEvent* event) {
    FInPaintEvent = true;
    if (!FCanvasPainted || FCanvas.Size() != size() || FCanvas.Ratio() != CanvasRatio()) {
        const int settled = 8 * NormalisedSquare() + 2 * FSizeOfBorder;
        if (settled == width() && settled == height()) {
            Paint();
        } else if (!FPaintQueued) {
            FPaintQueued = true;
            QTimer::singleShot(0, this, [this] {
                FPaintQueued = false;
                Paint();
            });
        }
    }
    FInPaintEvent = false;
    QPainter p(this);
    const QRect r = event->rect();
    if (!QRect(QPoint(0, 0), FCanvas.Size()).contains(r)) p.fillRect(r, Qt::black);
    const qreal k = FCanvas.Ratio();
    p.drawImage(QRectF(r), FCanvas.Image(), QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k));
    // The engine starts once the board is seen, not at the repaints of setting it up.
    if (!FPainted) {
        FPainted = true;
        StartThinking();
    }
}
