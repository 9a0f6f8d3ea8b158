// How fast the board draws on the game window's board: a full paint, the partial redraw
// of one move, and pieces sliding over a shown window: the drawing alone (no minimum step
// time), and the slides a person sees (each step at least the minimum step time, and
// with a delay set). Runs offscreen (QT_QPA_PLATFORM=offscreen) and on an X display
// (QT_QPA_PLATFORM=xcb, e.g. under Xvfb), where the drag image reaches the screen.

#include "ChessBrd.h"
#include "GameWindowBoard.h"

#include <QApplication>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {
template <class F> double MicrosecondsEach(int runs, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) f();
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / runs;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Slide {
    const char* name;
    const char* fen;
    Square from, to;
};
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
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("full paint (320 x 320, textures, 32 pieces): %8.1f us\n", paint);
    std::printf("partial redraw of one move (2 squares, 1 piece): %8.1f us\n", redraw);

    int steps = 0;
    board->ImageList().DragImage().OnMove = [&](QPoint) { ++steps; };
    const Slide slides[] = {
        {"queen a1-h8", "1k6/8/8/8/8/8/8/Q3K3 w - - 0 1", A1, H8},
        {"knight b1-c3", "k7/8/8/8/8/8/8/1N2K3 w - - 0 1", B1, C3},
    };
    const auto minimum = TChessBrd::MinimumStepTime();
    struct Pace {
        const char* name;
        std::chrono::microseconds minimum;
        int delay;
        int runs;
    };
    const Pace paces[] = {
        {"drawing only (no minimum step, delay 0)", std::chrono::microseconds(0), 0, 5},
        {"as shown (minimum step, delay 0)", minimum, 0, 5},
        {"delay 2", minimum, 2, 1},
    };
    for (const auto& pace : paces) {
        TChessBrd::SetMinimumStepTime(pace.minimum);
        std::printf("slides, %s:\n", pace.name);
        for (const auto& slide : slides) {
            board->SetFen(slide.fen);
            QApplication::processEvents();
            steps = 0;
            const double cpu0 = ProcessCpuSeconds();
            const double each =
                MicrosecondsEach(pace.runs, [&] { board->AnimateMove(slide.from, slide.to, pace.delay); });
            const double cpu = (ProcessCpuSeconds() - cpu0) * 1e6 / pace.runs;
            const int n = steps / pace.runs;
            std::printf(
                "  %-13s %3d steps: %8.1f ms (%6.1f us a step), CPU %5.1f ms (%3.0f %% of the time)\n",
                slide.name, n, each / 1000, each / n, cpu / 1000, 100 * cpu / each);
        }
    }
    TChessBrd::SetMinimumStepTime(minimum);
    return 0;
}
