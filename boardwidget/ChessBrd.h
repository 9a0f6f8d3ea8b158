#pragma once
// The board component: the game of TChessGame with its face on screen. It draws into a
// canvas of its own size at the moment a redraw operation is called (a move repaints a
// square in the middle of executing it, a slide runs without an event loop) and shows
// that canvas whenever Qt asks it to paint.

#include "ComputerGame.h"
#include "HintSearch.h"

#include "Canvas.h"
#include "ImageList.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

// The edges that carry coordinate labels: a combination of DisplayCoord bits.
using CoordSet = std::uint8_t;

class TChessBrd : public QWidget, public TComputerGame {
    Q_OBJECT

public:
    explicit TChessBrd(QWidget* parent = nullptr);
    ~TChessBrd() override;

    // ---- Geometry and look ----------------------------------------------------------
    int SizeOfSquare() const { return FSizeOfSquare; }
    void SetSizeOfSquare(int value);
    int SizeOfBorder() const { return FSizeOfBorder; }
    void SetSizeOfBorder(int value);
    bool WhiteOnTop() const { return FWhiteOnTop; }
    void SetWhiteOnTop(bool value);
    CoordSet DisplayCoords() const { return FDisplayCoords; }
    void SetDisplayCoords(CoordSet value);
    const QFont& CoordFont() const { return FCoordFont; }
    void SetCoordFont(const QFont& value);
    QColor CoordFontColor() const { return FCoordFontColor; }
    void SetCoordFontColor(const QColor& value);
    bool BoardLines() const { return FBoardLines; }
    void SetBoardLines(bool value);
    const QPen& LineStyle() const { return FLineStyle; }
    void SetLineStyle(const QPen& value);
    QColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(const QColor& value);
    QColor SquareColorLight() const { return FSquareColorLight; }
    void SetSquareColorLight(const QColor& value);
    QColor SquareColorDark() const { return FSquareColorDark; }
    void SetSquareColorDark(const QColor& value);
    // Textures; a null image empties them, and the colour is used again. The second
    // picture, where given, is the same texture with twice the pixels each way: a screen
    // of twice the density shows it, and without it the texture is enlarged smoothly.
    const QImage& BorderBitmap() const { return FBorderBitmap; }
    void SetBorderBitmap(const QImage& value, const QImage& dense = QImage());
    const QImage& SquareLight() const { return FSquareLight; }
    void SetSquareLight(const QImage& value, const QImage& dense = QImage());
    const QImage& SquareDark() const { return FSquareDark; }
    void SetSquareDark(const QImage& value, const QImage& dense = QImage());
    enum TextureKind { BorderTexture, LightTexture, DarkTexture };

    // ---- Piece sets -----------------------------------------------------------------
    StandardSet StandardSize() const { return FStandardSize; }
    void SetStandardSize(StandardSet value);
    const QImage& CustomPieceSet() const { return FCustomPieceSet; }
    // A valid set replaces the built-in one, a null image returns to it, and anything
    // else is ignored.
    void SetCustomPieceSet(const QImage& value);
    static bool IsValidPieceSet(const QImage& bitmap);
    int PieceImageIndex(char Piece) const;
    int PieceSize() const { return FPieceSize; }
    void LoadStandardSet();
    void BuildPieceImages();
    TImageList& ImageList() { return FImageList; }

    // ---- Redraw operations: each draws at once ---------------------------------------
    void Paint() override;
    void PaintBorder();
    void PaintSquares();
    void PaintSquare(Square Sq) override;
    void DrawBoardLines() override;
    void DrawPiece(Square Sq, char Piece) override;
    void PaintPieces();
    void SquareOrigin(Square Sq, int& X, int& Y) const;
    static bool HasPicture(const QImage& bitmap);
    const TCanvas& Canvas() const { return FCanvas; }
    // Device pixels to a logical one on the canvas: the screen's, unless a picture of the
    // board is made for a denser device (a value of 0 returns to the screen's).
    qreal CanvasRatio() const { return FFixedRatio > 0 ? FFixedRatio : devicePixelRatioF(); }
    void SetFixedRatio(qreal value) {
        FFixedRatio = value;
        Paint();
    }

    // ---- Move animation -------------------------------------------------------------
    void AnimateMove(Square FromSq, Square ToSq, int Delay) override;
    void SlideHorizontal(int FromX, int ToX, int Y, int Delay);
    void SlideVertical(int FromY, int ToY, int X, int Delay);
    void SlideLine(int FromX, int FromY, int ToX, int ToY, int Delay);
    // The least wall time of one step of a slide, for every board, so that a piece can be
    // seen sliding even with no delay set. Tests that only look at the path may set it
    // to zero.
    static std::chrono::microseconds MinimumStepTime() { return FMinimumStepTime; }
    static void SetMinimumStepTime(std::chrono::microseconds value) { FMinimumStepTime = value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Screen column and row of a square in the present orientation.
    void ScreenCell(Square Sq, int& Column, int& Row) const;
    const QImage& Texture(TextureKind kind) const;
    // What the canvas tiles for a texture at its present density.
    const QImage& TextureTile(TextureKind kind);
    void TileTexture(TextureKind kind);
    void FillClip(const QColor& color);
    // The square width a full paint will settle on for the present width and height.
    int NormalisedSquare() const;
    // Has the widget show what the redraw operations drew.
    void ShowChanges();
    void AnimationStep(int x, int y, int Delay);
    // The window the sliding image floats over, and the board's place in it.
    QWidget* AnimationWindow();
    QPoint OriginInAnimationWindow() const;

    // ---- Engine coupling ---------------------------------------------------------------
    // Set by the first paint event of the board on screen, which lets the engine start.
    bool FPainted = false;

    TCanvas FCanvas;
    qreal FFixedRatio = 0;
    bool FCanvasPainted = false;
    bool FInPaintEvent = false;
    bool FPaintQueued = false;

    int FSizeOfSquare = 40;
    int FSizeOfBorder = 24;
    int FBoardLeft = 24;
    int FBoardTop = 24;
    bool FWhiteOnTop = false;
    CoordSet FDisplayCoords = 0;
    QFont FCoordFont;
    QColor FCoordFontColor = Qt::white;
    bool FBoardLines = false;
    QPen FLineStyle;
    QColor FBorderColor = Qt::black;
    QColor FSquareColorLight = QColor(192, 192, 192);
    QColor FSquareColorDark = QColor(128, 128, 128);
    QImage FBorderBitmap;
    QImage FSquareLight;
    QImage FSquareDark;
    // The textures' doubles as given, by TextureKind, and the tiles made for FTilesRatio.
    std::array<QImage, 3> FDenseTextures;
    std::array<QImage, 3> FTiles;
    qreal FTilesRatio = 0;

    StandardSet FStandardSize = Size40;
    QImage FStandardBitmap;
    QImage FCustomPieceSet;
    TImageList FImageList{40, 40};
    int FPieceSize = 40;
    // Image-list index by colour (white, black) and kind (P, N, B, R, Q, K).
    std::array<std::array<int, 6>, 2> FImageIndex{{{0, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 11}}};

    // ---- Mouse input: drag and drop of pieces, resize by the corner ------------------
public:
    // The square under a point of the widget, None outside the squares.
    Square SquareAtPoint(int X, int Y) const;
    // Shown during a drag over a square that accepts the drop; elsewhere the no-drop cursor.
    const QCursor& DragCursor() const { return FDragCursor; }
    void SetDragCursor(const QCursor& value) { FDragCursor = value; }
    // How far the mouse must move from the press, across or down, before a drag begins.
    static constexpr int DragThreshold = 5;
    // The side of the bottom-right square in which a press-and-move resizes the board.
    static constexpr int ResizeZone = 10;
    bool PieceDragged() const { return FDragPhase == DragPhase::Dragging; }
    bool Resizing() const { return FResizing; }
    // While false every drop is refused and ends as a refused drag does (a replay runs).
    bool MovesByMouse() const { return FMovesByMouse; }
    void SetMovesByMouse(bool value) { FMovesByMouse = value; }
    // Ends a press or drag without a move and without OnIllegalMove: the piece goes back
    // and the mouse and keyboard are free. A box, dialog or menu that opens does this.
    void AbortDrag();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Watches, during a press or drag, for a modal window or a menu that opens.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The steps of a drag, in client coordinates.
    void MouseDown(int X, int Y);
    void DragOver(int X, int Y, bool& Accept);
    void DragDrop(int X, int Y);
    void DragCanceled();
    void MouseMove(Qt::MouseButtons Buttons, int X, int Y);
    void MouseUp();

private:
    enum class DragPhase { Idle, Pressed, Dragging };
    // Whether a piece from FDragSquare may be dropped on that square now.
    bool AcceptsDrop(Square s) const;
    // Ends the press or drag: mouse and keyboard released, the cursor as it was.
    void ReleaseInput();
    bool InResizeZone(int X, int Y) const;
    // Takes the floating image away and draws the piece on its square again.
    void PutBack();

    // The application's cursor during a drag; put back also when the board goes away
    // in the middle of one.
    class DragCursorOverride {
    public:
        DragCursorOverride() = default;
        DragCursorOverride(const DragCursorOverride&) = delete;
        DragCursorOverride& operator=(const DragCursorOverride&) = delete;
        ~DragCursorOverride() { Clear(); }
        void Set(const QCursor& cursor);
        void Clear();

    private:
        bool FActive = false;
    };

    DragPhase FDragPhase = DragPhase::Idle;
    Qt::MouseButton FDragButton = Qt::NoButton;
    QPoint FPressPoint;
    bool FGrabbed = false;
    bool FMovesByMouse = true;
    DragCursorOverride FDragCursorOverride;
    QCursor FDragCursor{Qt::DragMoveCursor};
    bool FResizing = false;
    // The board's own cursor, put back when the mouse leaves the corner; none means the
    // board had no cursor of its own.
    std::optional<QCursor> FSavedCursor;
    // ---- End of mouse input ------------------------------------------------------------

    // The least wall time of one step of a slide (see SetMinimumStepTime).
    static inline std::chrono::microseconds FMinimumStepTime{1000};

    // ---- Board marks and the hint (BoardMarks.cpp) ------------------------------------
public:
    // What a square is marked with; several may come together.
    enum MarkFlag : std::uint8_t { LastMoveMark = 1, CheckMark = 2, HintMark = 4, TargetMark = 8 };
    // All off by default: the board then looks exactly as without marks.
    bool MarkLastMove() const { return FMarkLastMove; }
    void SetMarkLastMove(bool value);
    bool MarkCheck() const { return FMarkCheck; }
    void SetMarkCheck(bool value);
    // While a piece is held, the squares it may legally move to.
    bool ShowTargets() const { return FShowTargets; }
    void SetShowTargets(bool value);
    std::uint8_t MarksOf(Square Sq) const { return IsSquare(Sq) ? FMarks[Sq] : 0; }

    // Searches the built-in player's move for the side to move at SearchDepth, off the main
    // thread, and shows it on the board until the position changes. False, with nothing
    // started, while the engine thinks or when the side to move has no move.
    bool StartHint();
    // Withdraws a hint being searched or shown.
    void StopHint();
    bool HintSearching() const { return FHint && FHint->Searching(); }
    Square HintFrom() const { return FHintFrom; }
    Square HintTo() const { return FHintTo; }
    // The hint's move is found and marked; both squares None when the search found no move
    // the board would take.
    TMoveEvent OnHint;
    // A hint being searched or shown was withdrawn (a move, a take-back, a new position).
    TNotifyEvent OnHintGone;

protected:
    void PositionChanged() override;

private:
    // The marks the present state asks for, square by square.
    std::array<std::uint8_t, 65> WantedMarks() const;
    // Gives the squares whose marks changed their new look.
    void UpdateMarks();
    // The origin and target of the move that led to the position shown, from the history.
    bool LastMoveSquares(Square& From, Square& To) const;
    // Draws a square's marks over its background, within the square.
    void PaintMark(Square Sq);
    // The marks of every square, after a full paint of the squares.
    void PaintMarks();
    // The piece of the square is lifted off the board by a drag.
    bool Lifted(Square Sq) const;
    void BuildMarkImages();
    void ShowHintMove(Square From, Square To);

    bool FMarkLastMove = false;
    bool FMarkCheck = false;
    bool FShowTargets = false;
    std::array<std::uint8_t, 65> FMarks{};
    // Translucent pictures of one square: last move, check, hint, target on an empty square,
    // target on an occupied one; built for FMarkImageSize at the canvas's FMarkImageRatio.
    std::array<QImage, 5> FMarkImages;
    int FMarkImageSize = 0;
    qreal FMarkImageRatio = 0;

    Square FHintFrom = None;
    Square FHintTo = None;
    bool FHintPending = false;  // searched or shown, so its withdrawal is announced
    // Declared in this order so that the search ends before its main-thread calls go.
    std::unique_ptr<TMainThreadCall> FHintCalls;
    std::unique_ptr<THintSearch> FHint;
};
