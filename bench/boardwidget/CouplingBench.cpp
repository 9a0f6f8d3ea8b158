// The board with its engine thread, through Qt's event loop:
// - CPU time of the process over 5 s while the board waits for the user's move;
// - how long StopThinking takes during depth-6 searches of middle games and of a board full
//   of queens (median and maximum);
// - time from the user's move to the start of the computer's slide at search depth 1.
// Run with QT_QPA_PLATFORM=offscreen (or on an X display):
//   bench_coupling [--stops N] [--queen-stops N] [--replies N]

#include "BenchPositions.h"
#include "ChessBrd.h"
#include "GameWindowBoard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Notes when the board begins to slide the computer's move.
class TimedBoard : public TChessBrd {
public:
    Clock::time_point SlideStart;
    bool Slid = false;
    void AnimateMove(Square FromSq, Square ToSq, int Delay) override {
        if (!Slid) SlideStart = Clock::now();
        Slid = true;
        TChessBrd::AnimateMove(FromSq, ToSq, Delay);
    }
};

void Report(const char* what, std::vector<double> ms, int missed) {
    if (ms.empty()) {
        std::printf("%s: no stop hit a running search\n", what);
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%s: %zu stops, median %.2f ms, maximum %.2f ms", what, ms.size(), ms[ms.size() / 2], ms.back());
    if (missed) std::printf(" (%d searches ended before their stop)", missed);
    std::printf("\n");
}

// Starts a depth-6 search of fen for the side to move, lets it run a while, stops it.
void MeasureStops(TimedBoard& board, const std::vector<const char*>& fens, int stops, const char* what) {
    std::mt19937 random(7);
    std::vector<double> latencies;
    int missed = 0;
    board.SetSearchDepth(6);
    for (int i = 0; i < stops; ++i) {
        board.SetComputerPlaysWhite(false);
        board.SetComputerPlaysBlack(false);
        board.SetFen(fens[std::size_t(i) % fens.size()]);
        if (board.WhiteToMove()) board.SetComputerPlaysWhite(true);
        else board.SetComputerPlaysBlack(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 60));
        const bool searching = board.Thinking();
        const auto start = Clock::now();
        board.StopThinking();
        const auto end = Clock::now();
        if (searching) latencies.push_back(Ms(end - start));
        else ++missed;
    }
    Report(what, latencies, missed);
    board.SetComputerPlaysWhite(false);
    board.SetComputerPlaysBlack(false);
}

int Arg(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
    return fallback;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int stops = Arg(argc, argv, "--stops", 100);
    const int queenStops = Arg(argc, argv, "--queen-stops", 100);
    const int replies = Arg(argc, argv, "--replies", 30);

    QWidget window;
    window.resize(625, 479);
    auto* board = new TimedBoard;
    board->setParent(&window);
    SetUpGameWindowBoard(*board);
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed()) QApplication::processEvents();
    QApplication::processEvents();

    // 1. Waiting for the user: the computer plays Black, White is to move.
    board->SetComputerPlaysBlack(true);
    QApplication::processEvents();
    const double cpuBefore = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(5000, &app, &QApplication::quit);
    app.exec();
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    std::printf("waiting for the user: %.1f ms CPU in %.1f s (%.3f %% of one core)\n", cpu * 1000,
                wall.elapsed() / 1000.0, 100 * cpu / (wall.elapsed() / 1000.0));

    // 2. StopThinking during depth-6 searches.
    std::vector<const char*> middleGames;
    for (int i = 5; i <= 12; ++i) middleGames.push_back(BenchPositions[i].Fen);
    MeasureStops(*board, middleGames, stops, "StopThinking, middle games, depth 6");
    if (queenStops > 0)
        MeasureStops(*board, {"qqqqqqqq/qqqqqqqq/8/8/8/8/QQQQQQQQ/QQQQQQQK w - - 0 1"}, queenStops,
                 "StopThinking, sixteen queens a side, depth 6");

    // 3. The user's move answered at depth 1: from the drop to the start of the slide.
    board->SetSearchDepth(1);
    board->SetAnimateMoves(true);
    board->SetComputerPlaysBlack(true);
    std::vector<double> answers;
    for (int i = 0; i < replies; ++i) {
        board->NewGame();
        // A dropped piece is not slid again: only the computer's move slides.
        const auto drop = Clock::now();
        board->SetAnimateMoves(false);
        board->PlayerMove(i % 2 ? D2 : E2, i % 2 ? D4 : E4);
        board->SetAnimateMoves(true);
        board->Slid = false;
        while (!board->Slid) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        answers.push_back(Ms(board->SlideStart - drop));
        while (!board->WhiteToMove()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    std::sort(answers.begin(), answers.end());
    std::printf("user's move to the computer's slide, depth 1: %zu replies, median %.2f ms, maximum %.2f ms\n",
                answers.size(), answers[answers.size() / 2], answers.back());
    return 0;
}
