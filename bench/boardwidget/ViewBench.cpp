// How fast the board draws on the game window's board: a full paint, the partial redraw
// of one move, and a piece sliding a1-h8 over a shown window (the speed of a slide with
// no delay). Run with QT_QPA_PLATFORM=offscreen.

#include "ChessBrd.h"
#include "GameWindowBoard.h"

#include <QApplication>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace {
template <class F>
double MicrosecondsEach(int runs, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) f();
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / runs;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(625, 479);
    auto* board = new TChessBrd(&window);
    SetUpGameWindowBoard(*board);
    board->SetFen("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8");
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed()) QApplication::processEvents();
    QApplication::processEvents();

    const double paint = MicrosecondsEach(200, [&] { board->Paint(); });
    const double redraw = MicrosecondsEach(2000, [&] {
        board->PaintSquare(E4);
        board->DrawPiece(E4, 'Q');
        board->PaintSquare(E4);
        board->DrawBoardLines();
    });
    board->SetFen("k7/8/8/8/8/8/8/Q3K3 w - - 0 1");
    int steps = 0;
    board->ImageList().DragImage().OnMove = [&](QPoint) { ++steps; };
    const double slide = MicrosecondsEach(5, [&] {
        board->AnimateMove(A1, H8, 0);
    });
    std::printf("full paint (320 x 320, textures, 32 pieces): %8.1f us\n", paint);
    std::printf("partial redraw of one move (2 squares, 1 piece): %8.1f us\n", redraw);
    std::printf("slide a1-h8, %d steps, no delay: %8.1f ms (%.1f us a step)\n", steps / 5, slide / 1000,
                slide / (steps / 5));
    return 0;
}
