// Moves by mouse on a shown board: which presses start a drag, which drops are taken,
// what the board shows afterwards, and the resize by the corner.

#include "ChessBrd.h"
#include "GameWindowBoard.h"

#include "NoMinimumStep.h"
#include "TestImages.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {
const char* const StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A board whose engine is played by the test: it can claim to think, and stopping it can
// let a move in first, as a pending move of the engine would.
class InputBoard : public TChessBrd {
public:
    using TChessBrd::TChessBrd;
    bool thinking = false;
    std::function<void()> onStop;
    bool Thinking() const override { return thinking; }
    void StopThinking() override {
        if (onStop) std::exchange(onStop, nullptr)();
        TChessBrd::StopThinking();
    }
    Square DragSquare() const { return FDragSquare; }
    Square DropSquare() const { return FDropSquare; }
};

// The game window's board (border 20, squares of 35), shown inside a window at `at`, with
// a piece set whose pieces are single colours; moves and refused drops are written down.
struct Fixture {
    QWidget parent;
    InputBoard* board;
    std::vector<std::string> events;

    explicit Fixture(QPoint at = {0, 0}) : board(new InputBoard(&parent)) {
        parent.resize(640, 480);
        SetUpGameWindowBoard(*board);
        board->move(at);
        board->SetCustomPieceSet(testimages::MakePieceSet(40, 8));
        board->OnLegalMove = [this](TChessGame*, Square from, Square to) {
            events.push_back("move " + SquareName(from) + "-" + SquareName(to));
        };
        board->OnIllegalMove = [this](TChessGame*, Square s) {
            events.push_back("illegal " + SquareName(s));
        };
        parent.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }
};

// The centre of a square on that board, in the board's coordinates.
QPoint At(Square s, bool whiteOnTop = false) {
    int column = FileOf(s) - 1, row = 8 - RankOf(s);
    if (whiteOnTop) {
        column = 7 - column;
        row = 7 - row;
    }
    return {20 + 35 * column + 17, 20 + 35 * row + 17};
}

// Lost: a move that arrives without the button, as when the release went elsewhere.
enum Kind { Press, Move, Release, Escape, Lost, Hide };
struct Step {
    Kind kind;
    QPoint at;
};
using Gesture = std::vector<Step>;

Gesture DragTo(QPoint from, QPoint to) {
    return {{Press, from}, {Move, from + QPoint(6, 0)}, {Move, to}, {Release, to}};
}

// Plays the gesture; true when the piece was lifted at some point.
bool Play(InputBoard& board, const Gesture& gesture, Qt::MouseButton button = Qt::LeftButton) {
    bool lifted = false;
    for (const Step& step : gesture) {
        switch (step.kind) {
        case Press:
            QTest::mousePress(&board, button, {}, step.at);
            break;
        case Move:
            QTest::mouseMove(&board, step.at);
            break;
        case Release:
            QTest::mouseRelease(&board, button, {}, step.at);
            break;
        case Escape:
            QTest::keyClick(&board, Qt::Key_Escape);
            break;
        case Lost: {
            QMouseEvent move(QEvent::MouseMove, step.at, board.mapToGlobal(step.at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&board, &move);
            break;
        }
        case Hide:
            board.hide();
            break;
        }
        lifted = lifted || board.PieceDragged();
    }
    return lifted;
}

// Squares on which the canvas does not show what the position holds: a piece's colour at
// the centre of an occupied square, no piece colour on an empty one.
std::vector<std::string> WronglyShown(const TChessBrd& board) {
    std::vector<std::string> wrong;
    for (int s = A8; s <= H1; ++s) {
        int x = 0, y = 0;
        board.SquareOrigin(Square(s), x, y);
        const QRgb shown = board.Canvas().Pixel(x + 17, y + 17) & 0xFFFFFF;
        const char letter = board.SquareLetter(s);
        bool right = true;
        if (letter != ' ') {
            right = shown == (testimages::PieceColour(board.PieceImageIndex(letter)).rgb() & 0xFFFFFF);
        } else {
            for (int n = 0; n < 12; ++n)
                right = right && shown != (testimages::PieceColour(n).rgb() & 0xFFFFFF);
        }
        if (!right) wrong.push_back(SquareName(s));
    }
    return wrong;
}

// Whatever the gesture, it leaves no grab, no cursor of its own and no floating image.
void ExpectInputReleased(TChessBrd& board, const std::string& what) {
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << what;
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr) << what;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << what;
    EXPECT_FALSE(board.PieceDragged()) << what;
    EXPECT_EQ(board.ImageList().DragImage().Window(), nullptr) << what;
}
} // namespace

TEST(MouseInput, SquareAtPoint) {
    Fixture f;
    struct Case {
        int x, y;
        bool whiteOnTop;
        Square expected;
    };
    const Case cases[] = {
        {20, 20, false, A8},    {20, 20, true, H1},     {299, 299, false, H1},   {299, 299, true, A8},
        {19, 100, false, None}, {100, 19, false, None}, {300, 282, false, None}, {282, 300, false, None},
        {54, 20, false, A8},    {55, 20, false, B8},    {160, 160, false, E4},   {160, 160, true, D5},
    };
    for (const auto& c : cases) {
        f.board->SetWhiteOnTop(c.whiteOnTop);
        EXPECT_EQ(f.board->SquareAtPoint(c.x, c.y), c.expected)
            << c.x << "," << c.y << (c.whiteOnTop ? " White on top" : "");
    }
}

TEST(MouseInput, GesturesAndWhatTheyLeave) {
    struct Case {
        const char* what;
        bool whiteOnTop;
        bool thinking;
        Gesture gesture;
        Square pressed; // FDragSquare afterwards; None when no press took
        bool lifted;
        std::vector<std::string> events;
        Qt::MouseButton button = Qt::LeftButton;
    };
    const QPoint e2 = At(E2), e4 = At(E4);
    const QPoint e3 = At(E3), e5 = At(E5), e7 = At(E7);
    const Gesture backToE2 = {{Press, e2}, {Move, e4}, {Move, e2}, {Release, e2}};
    // clang-format off
    const Case cases[] = {
        {"press on the border", false, false, DragTo({10, 10}, e4), None, false, {}},
        {"press on an empty square", false, false, DragTo(e4, e5), None, false, {}},
        {"press one pixel past the last column", false, false, DragTo({300, 282}, At(H3)), None, false, {}},
        {"press one pixel below the last row", false, false, DragTo({282, 300}, At(H3)), None, false, {}},
        {"click just inside the top-left corner, White below", false, false,
         {{Press, {20, 20}}, {Release, {20, 20}}}, A8, false, {"illegal a8"}},
        {"click just inside the top-left corner, White on top", true, false,
         {{Press, {20, 20}}, {Release, {20, 20}}}, H1, false, {"illegal h1"}},
        {"click in the bottom-right corner, White below", false, false,
         {{Press, {299, 299}}, {Release, {299, 299}}}, H1, false, {"illegal h1"}},
        {"click in the bottom-right corner, White on top", true, false,
         {{Press, {299, 299}}, {Release, {299, 299}}}, A8, false, {"illegal a8"}},
        {"click without movement", false, false, {{Press, e2}, {Release, e2}}, E2, false, {"illegal e2"}},
        {"moved 4 pixels each way: no drag yet", false, false,
         {{Press, e2}, {Move, e2 + QPoint(4, -4)}, {Release, e2 + QPoint(4, -4)}}, E2, false, {"illegal e2"}},
        {"moved 5 pixels up: the drag begins, and ends on its own square", false, false,
         {{Press, e2}, {Move, e2 + QPoint(0, -5)}, {Release, e2 + QPoint(0, -5)}}, E2, true, {}},
        {"drag e2-e4", false, false, DragTo(e2, e4), E2, true, {"move e2-e4"}},
        {"drag e2-e4 with the right button", false, false, DragTo(e2, e4), E2, true, {"move e2-e4"},
         Qt::RightButton},
        {"drag e2-e4 with White on top", true, false, DragTo(At(E2, true), At(E4, true)), E2, true,
         {"move e2-e4"}},
        {"drop e2 on e5: illegal", false, false, DragTo(e2, e5), E2, true, {"illegal e2"}},
        {"drop back on its own square", false, false, backToE2, E2, true, {}},
        {"thinking: a legal move is refused", false, true, DragTo(e2, e4), E2, true, {"illegal e2"}},
        {"thinking: its own square is refused too", false, true, backToE2, E2, true, {"illegal e2"}},
        {"the opponent's piece e7-e5", false, false, DragTo(e7, e5), E7, true, {"illegal e7"}},
        {"the opponent's piece back on its square", false, false,
         {{Press, e7}, {Move, e5}, {Move, e7}, {Release, e7}}, E7, true, {}},
        {"release outside the board", false, false, DragTo(e2, {400, 150}), E2, true, {"illegal e2"}},
        {"release on the border", false, false, DragTo(e2, {10, 150}), E2, true, {"illegal e2"}},
        {"Escape during the drag, then a release on e4", false, false,
         {{Press, e2}, {Move, e3}, {Escape, {}}, {Move, e4}, {Release, e4}}, E2, true, {"illegal e2"}},
        {"Escape before the drag began", false, false,
         {{Press, e2}, {Escape, {}}, {Move, e4}, {Release, e4}}, E2, false, {"illegal e2"}},
        {"a move without the button: the release was lost", false, false,
         {{Press, e2}, {Move, e3}, {Lost, e4}, {Release, e4}}, E2, true, {"illegal e2"}},
        {"the board hidden during the drag", false, false,
         {{Press, e2}, {Move, e3}, {Hide, {}}, {Release, e4}}, E2, true, {"illegal e2"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        Fixture f;
        f.board->SetWhiteOnTop(c.whiteOnTop);
        ASSERT_TRUE(f.board->SetFen(StartFen));
        f.board->thinking = c.thinking;
        const std::string before = f.board->Position();
        EXPECT_EQ(Play(*f.board, c.gesture, c.button), c.lifted) << c.what;
        EXPECT_EQ(f.board->DragSquare(), c.pressed) << c.what;
        EXPECT_EQ(f.events, c.events) << c.what;
        const bool moved = !c.events.empty() && c.events[0].rfind("move", 0) == 0;
        EXPECT_EQ(f.board->Position() != before, moved) << c.what;
        EXPECT_EQ(WronglyShown(*f.board), std::vector<std::string>{}) << c.what;
        ExpectInputReleased(*f.board, c.what);
    }
}

// The piece leaves its square and its image hangs half a square up and left of the
// mouse, in the window's coordinates; the cursor tells whether a drop would be taken.
TEST(MouseInput, ImageAndCursorFollowTheMouse) {
    Fixture f({10, 30});
    ASSERT_TRUE(f.board->SetFen(StartFen));
    const TDragImage& image = f.board->ImageList().DragImage();
    QTest::mousePress(f.board, Qt::LeftButton, {}, At(E2));
    EXPECT_EQ(QWidget::mouseGrabber(), f.board);
    EXPECT_EQ(image.Window(), nullptr) << "nothing floats before the mouse has moved";

    struct Stop {
        QPoint at;
        Qt::CursorShape cursor;
    };
    const Stop stops[] = {
        {At(E2) + QPoint(0, -5), Qt::DragMoveCursor}, // still over e2, its own square
        {At(E3), Qt::DragMoveCursor},
        {At(E5), Qt::ForbiddenCursor},
        {At(E4) + QPoint(-17, 17), Qt::DragMoveCursor}, // the corner pixel of e4
        {{400, 150}, Qt::ForbiddenCursor},
        {{10, 150}, Qt::ForbiddenCursor},
    };
    for (const auto& s : stops) {
        QTest::mouseMove(f.board, s.at);
        EXPECT_EQ(image.Window(), &f.parent);
        EXPECT_TRUE(image.Visible());
        EXPECT_EQ(image.Position(), QPoint(10, 30) + s.at - QPoint(17, 17)) << s.at.x() << "," << s.at.y();
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), s.cursor) << s.at.x() << "," << s.at.y();
        EXPECT_EQ(WronglyShown(*f.board), std::vector<std::string>{"e2"}) << "the piece left e2 and only e2";
    }
    EXPECT_EQ(image.Image(), f.board->ImageList().Masked(f.board->PieceImageIndex('P')));
    QTest::mouseRelease(f.board, Qt::LeftButton, {}, At(E4));
    EXPECT_EQ(f.events, std::vector<std::string>{"move e2-e4"});
    ExpectInputReleased(*f.board, "after the drop");
}

// A dropped move is shown at once; the answer that is not dropped slides.
TEST(MouseInput, DroppedMoveIsNotAnimated) {
    Fixture f;
    ASSERT_TRUE(f.board->SetFen(StartFen));
    std::vector<QPoint> slide;
    QTest::mousePress(f.board, Qt::LeftButton, {}, At(G1));
    QTest::mouseMove(f.board, At(G1) + QPoint(0, -10));
    QTest::mouseMove(f.board, At(F3));
    f.board->ImageList().DragImage().OnMove = [&](QPoint p) { slide.push_back(p); };
    QTest::mouseRelease(f.board, Qt::LeftButton, {}, At(F3));
    EXPECT_EQ(f.events, std::vector<std::string>{"move g1-f3"});
    EXPECT_EQ(f.board->DragSquare(), G1);
    EXPECT_EQ(f.board->DropSquare(), F3);
    EXPECT_TRUE(slide.empty()) << "the knight is not slid after it was dropped";
    EXPECT_EQ(WronglyShown(*f.board), std::vector<std::string>{});

    NoMinimumStep fast;
    ASSERT_TRUE(f.board->PerformMove(E7, E5));
    EXPECT_EQ(slide.size(), 71u) << "the reply slides 70 pixels down the e file";
}

// The engine's move may arrive while the user holds a piece: it is played without a
// slide, the piece stays in hand, and a drop after it counts against the new position.
TEST(MouseInput, EngineMoveDuringADrag) {
    Fixture f;
    ASSERT_TRUE(f.board->SetFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"));
    f.board->thinking = true;
    QTest::mousePress(f.board, Qt::LeftButton, {}, At(D2));
    QTest::mouseMove(f.board, At(D3));
    ASSERT_TRUE(f.board->PieceDragged());
    f.board->thinking = false;
    ASSERT_TRUE(f.board->PerformMove(D7, D5));
    QTest::mouseMove(f.board, At(D4));
    EXPECT_TRUE(f.board->ImageList().DragImage().Visible()) << "the piece is back under the mouse";
    EXPECT_EQ(WronglyShown(*f.board), std::vector<std::string>{"d2"});
    QTest::mouseRelease(f.board, Qt::LeftButton, {}, At(D4));
    EXPECT_EQ(f.events, (std::vector<std::string>{"move d7-d5", "move d2-d4"}));
    EXPECT_EQ(WronglyShown(*f.board), std::vector<std::string>{});
    ExpectInputReleased(*f.board, "after the drop");
}

// The engine's move arriving while a piece is held leaves the piece where it was, under the
// mouse, before the mouse moves again.
TEST(MouseInput, HeldPieceStaysUnderTheMouseWhileTheEngineMoves) {
    Fixture f;
    ASSERT_TRUE(f.board->SetFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"));
    ASSERT_TRUE(f.board->AnimateMoves());
    const TDragImage& image = f.board->ImageList().DragImage();
    QTest::mousePress(f.board, Qt::LeftButton, {}, At(D2));
    QTest::mouseMove(f.board, At(D3));
    ASSERT_TRUE(image.Visible());
    const QPoint held = image.Position();
    NoMinimumStep fast;
    ASSERT_TRUE(f.board->PerformMove(G8, F6));
    EXPECT_TRUE(f.board->PieceDragged());
    EXPECT_EQ(image.Window(), &f.parent);
    EXPECT_TRUE(image.Visible());
    EXPECT_EQ(image.Position(), held);
    EXPECT_EQ(image.Image(), f.board->ImageList().Masked(f.board->PieceImageIndex('P')));
    EXPECT_EQ(WronglyShown(*f.board), std::vector<std::string>{"d2"}) << "the knight stands on f6";
    QTest::mouseRelease(f.board, Qt::LeftButton, {}, At(D4));
    EXPECT_EQ(f.events, (std::vector<std::string>{"move g8-f6", "move d2-d4"}));
    ExpectInputReleased(*f.board, "after the drop");
}

// A menu or a modal window opening during a press or a drag would find the mouse and the
// keyboard grabbed by the board: the drag ends first, the piece goes back, and no refused
// move is reported, since the user made none.
TEST(MouseInput, AMenuOrModalWindowEndsTheDrag) {
    struct Case {
        const char* what;
        bool lifted; // moved past the threshold before the window opens
        std::function<QWidget*(QWidget& parent)> open;
    };
    const Case cases[] = {
        {"a menu pops up", true,
         [](QWidget& parent) {
             auto* menu = new QMenu(&parent);
             menu->addAction(QStringLiteral("Neu"));
             menu->popup(parent.mapToGlobal(QPoint(10, 10)));
             return menu;
         }},
        {"a modal box opens", true,
         [](QWidget& parent) {
             auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Brettwerk"),
                                         QStringLiteral("Schachmatt."), QMessageBox::Ok, &parent);
             box->open();
             return box;
         }},
        {"an application-modal dialog opens before the drag began", false,
         [](QWidget& parent) {
             auto* dialog = new QDialog(&parent);
             dialog->setWindowModality(Qt::ApplicationModal);
             dialog->show();
             return dialog;
         }},
    };
    for (const auto& c : cases) {
        Fixture f;
        ASSERT_TRUE(f.board->SetFen(StartFen));
        QTest::mousePress(f.board, Qt::LeftButton, {}, At(E2));
        if (c.lifted) QTest::mouseMove(f.board, At(E3));
        ASSERT_EQ(f.board->PieceDragged(), c.lifted) << c.what;
        ASSERT_EQ(QWidget::mouseGrabber(), f.board) << c.what;
        QWidget* window = c.open(f.parent);
        EXPECT_NE(QWidget::mouseGrabber(), f.board) << c.what;
        EXPECT_NE(QWidget::keyboardGrabber(), f.board) << c.what;
        EXPECT_FALSE(f.board->PieceDragged()) << c.what;
        EXPECT_EQ(f.board->ImageList().DragImage().Window(), nullptr) << c.what;
        EXPECT_EQ(WronglyShown(*f.board), std::vector<std::string>{}) << c.what;
        window->close();
        delete window;
        // The release that follows belongs to nothing.
        QTest::mouseRelease(f.board, Qt::LeftButton, {}, At(E4));
        EXPECT_EQ(f.events, std::vector<std::string>{}) << c.what;
        EXPECT_EQ(f.board->SquareLetter(E2), 'P') << c.what;
        ExpectInputReleased(*f.board, c.what);
    }
}

// Stopping the engine may let its pending move in before the drop, so that the dropped
// move no longer fits: the piece goes back as after any refused drop.
TEST(MouseInput, DropRefusedAfterTheEngineMovedFirst) {
    Fixture f;
    ASSERT_TRUE(f.board->SetFen(StartFen));
    f.board->onStop = [&] {
        f.board->SetAnimateMoves(false);
        ASSERT_TRUE(f.board->PerformMove(D2, D4));
    };
    Play(*f.board, DragTo(At(E2), At(E4)));
    EXPECT_EQ(f.events, (std::vector<std::string>{"move d2-d4", "illegal e2"}));
    EXPECT_EQ(f.board->SquareLetter(E2), 'P');
    EXPECT_EQ(WronglyShown(*f.board), std::vector<std::string>{});
    ExpectInputReleased(*f.board, "after the refused drop");
}

// Resizable, limits 100 and 1000, border 20, 320 x 320: a left-button move in the corner
// starts the resize, the width follows the larger coordinate within the limits, and
// the next paint squares the board.
TEST(MouseInput, ResizeByTheCorner) {
    struct Case {
        QPoint to;
        int width;
        int settled;
        int square;
    };
    const Case cases[] = {{{600, 450}, 600, 456, 52}, {{1200, 50}, 1000, 656, 77}, {{40, 60}, 100, 208, 21}};
    for (const auto& c : cases) {
        Fixture f;
        f.board->SetResizable(true);
        ASSERT_EQ(f.board->width(), 320);
        QTest::mousePress(f.board, Qt::LeftButton, {}, {315, 315});
        QTest::mouseMove(f.board, {316, 316});
        EXPECT_TRUE(f.board->Resizing());
        QTest::mouseMove(f.board, c.to);
        EXPECT_EQ(f.board->width(), c.width) << c.to.x() << "," << c.to.y();
        QTest::mouseRelease(f.board, Qt::LeftButton, {}, c.to);
        EXPECT_FALSE(f.board->Resizing());
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.board->width() == f.board->height(); }));
        EXPECT_EQ(f.board->size(), QSize(c.settled, c.settled)) << c.to.x() << "," << c.to.y();
        EXPECT_EQ(f.board->SizeOfSquare(), c.square);
        EXPECT_TRUE(f.events.empty());
    }
}

TEST(MouseInput, NoResizeWhereItDoesNotBelong) {
    struct Case {
        const char* what;
        bool resizable;
        Gesture gesture;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"not resizable",
         false,
         {{Press, {315, 315}}, {Move, {316, 316}}, {Move, {600, 450}}, {Release, {600, 450}}},
         {}},
        {"a piece dragged over the corner", true, DragTo(At(H1), {316, 316}), {"illegal h1"}},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.board->SetResizable(c.resizable);
        Play(*f.board, c.gesture);
        EXPECT_EQ(f.board->size(), QSize(320, 320)) << c.what;
        EXPECT_EQ(f.events, c.events) << c.what;
    }
}

// With a narrow border the corner reaches into h1: with the resize on, a press there
// belongs to the resize; with it off, it lifts the rook.
TEST(MouseInput, CornerOverASquare) {
    for (const bool resizable : {true, false}) {
        Fixture f;
        f.board->SetSizeOfBorder(4);
        f.board->Paint();
        f.board->SetResizable(resizable);
        const int before = f.board->width();
        const QPoint corner(before - 6, before - 6);
        ASSERT_EQ(f.board->SquareAtPoint(corner.x(), corner.y()), H1);
        const bool lifted =
            Play(*f.board,
                 {{Press, corner}, {Move, corner + QPoint(1, 1)}, {Move, {600, 450}}, {Release, {600, 450}}});
        EXPECT_EQ(lifted, !resizable);
        EXPECT_EQ(f.board->width(), resizable ? 600 : before);
        EXPECT_EQ(f.events, resizable ? std::vector<std::string>{} : std::vector<std::string>{"illegal h1"});
    }
}

// The resize cursor shows in the corner only, and the board's own cursor returns.
TEST(MouseInput, CornerCursor) {
    Fixture f;
    f.board->SetResizable(true);
    auto hover = [&](QPoint p) {
        QMouseEvent move(QEvent::MouseMove, p, f.board->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(f.board, &move);
        return f.board->cursor().shape();
    };
    EXPECT_EQ(hover({310, 310}), Qt::SizeFDiagCursor);
    EXPECT_EQ(hover({320, 320}), Qt::SizeFDiagCursor);
    EXPECT_EQ(hover({309, 315}), Qt::ArrowCursor);
    EXPECT_FALSE(f.board->testAttribute(Qt::WA_SetCursor)) << "a board without a cursor of its own gets none";
    f.board->setCursor(Qt::PointingHandCursor);
    EXPECT_EQ(hover({315, 315}), Qt::SizeFDiagCursor);
    EXPECT_EQ(hover({150, 150}), Qt::PointingHandCursor);
    f.board->SetResizable(false);
    EXPECT_EQ(hover({315, 315}), Qt::PointingHandCursor);
}

// Neither limit can pass the other.
TEST(MouseInput, ResizeLimitWriters) {
    struct Case {
        const char* what;
        bool minFirst;
        int value;
        int min, max;
    };
    const Case cases[] = {
        {"minimum 2000 above the maximum", true, 2000, 1000, 1000},
        {"maximum 50 below the minimum", false, 50, 100, 100},
        {"minimum 200", true, 200, 200, 1000},
        {"maximum 800", false, 800, 100, 800},
        {"minimum equal to the maximum", true, 1000, 1000, 1000},
    };
    for (const auto& c : cases) {
        TChessBrd board;
        EXPECT_EQ(board.ResizeMinSize(), 100);
        EXPECT_EQ(board.ResizeMaxSize(), 1000);
        if (c.minFirst)
            board.SetResizeMinSize(c.value);
        else
            board.SetResizeMaxSize(c.value);
        EXPECT_EQ(board.ResizeMinSize(), c.min) << c.what;
        EXPECT_EQ(board.ResizeMaxSize(), c.max) << c.what;
    }
}
