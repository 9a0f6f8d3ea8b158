// The game window's three figures: the time from program start to the window's first
// paint, the resident memory after 40 moves, and the processor time the window takes
// while it waits for the user. Run it on a display (e.g. Xvfb with a window manager) for
// figures a user sees; offscreen works as well.
//
//   bench_window            all three; the start-up is measured in fresh processes
//   bench_window startup    one start-up, in this process
//   bench_window memory     40 moves, then the resident memory
//   bench_window idle [S]   S seconds (default 10) of waiting
//   bench_window idle-minimised [S]   the same with the window minimised

#include "Animate.h"
#include "ChessEngine.h"
#include "Form1.h"
#include "ProgramStart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The about box waits for a click; the figures are taken without it.
class TSilentDialogs : public TDialogs {
public:
    bool Confirm(QWidget*, const QString&) override { return true; }
    void Inform(QWidget*, const QString&) override {}
    void ShowModal(QDialog&) override {}
};

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Seconds since the process was started by the kernel (the clock-tick resolution of
// /proc, usually 10 ms), so loading the program and its libraries counts.
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // Field 22, counted after the command name in parentheses.
    std::size_t pos = line.rfind(')') + 2;
    for (int field = 3; field < 22; ++field) pos = line.find(' ', pos) + 1;
    const double started = std::stod(line.substr(pos)) / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9 - started;
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

// Notes the first paint of any of the window's widgets.
class TFirstPaint : public QObject {
public:
    explicit TFirstPaint(QWidget* window) : FWindow(window) {}
    bool Painted = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!Painted && event->type() == QEvent::Paint && object->isWidgetType() &&
            static_cast<QWidget*>(object)->window() == FWindow) {
            Painted = true;
            // The paint itself runs after this filter: measure once it is done.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    QWidget* FWindow;
};

int Startup(QApplication& app, const QElapsedTimer& sinceMain) {
    TSilentDialogs dialogs;
    TForm1 form;
    form.SetDialogs(&dialogs);
    TFirstPaint watcher(&form);
    app.installEventFilter(&watcher);
    form.show();
    app.exec();
    std::printf("%.1f %.1f\n", 1000 * SecondsSinceProcessStart(), double(sinceMain.nsecsElapsed()) / 1e6);
    return 0;
}

// White's moves come from a search of the engine of its own, two plies deep, so that the
// game lasts; a random legal move when the search finds none.
std::pair<Square, Square> WhiteMove(TChessEngine& engine, const TChessBrd& board, std::mt19937& random) {
    engine.LoadPosition(board.Position(), board.WhiteToMove(), board.CastlingAllowed(), board.EnPassant());
    engine.Think(2);
    const TEngineMove best = engine.FPV[0][0];
    if (board.IsLegalMove(best.From + 1, best.To + 1)) return {Square(best.From + 1), Square(best.To + 1)};
    std::vector<std::pair<Square, Square>> moves;
    for (int from = A8; from <= H1; ++from)
        for (int to = A8; to <= H1; ++to)
            if (board.IsLegalMove(from, to)) moves.emplace_back(Square(from), Square(to));
    if (moves.empty()) return {None, None};
    return moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)];
}

int Memory(QApplication& app) {
    TSilentDialogs dialogs;
    TForm1 form;
    form.SetDialogs(&dialogs);
    form.show();
    auto white = std::make_unique<TChessEngine>();
    app.processEvents();
    const long before = ResidentKilobytes();
    std::mt19937 random(40);
    int moves = 0;
    TChessBrd& board = *form.ChessBrd1;
    while (moves < 40 && !board.GameOver()) {
        // White's move as a drop, then the computer's answer as it comes.
        const auto [from, to] = WhiteMove(*white, board, random);
        if (from == None || !board.PlayerMove(from, to)) break;
        QElapsedTimer waited;
        waited.start();
        while (!board.WhiteToMove() && !board.GameOver() && waited.elapsed() < 30000)
            app.processEvents(QEventLoop::AllEvents, 20);
        if (!board.WhiteToMove()) break;
        ++moves;
    }
    app.processEvents();
    std::printf("moves %d, log lines %lld, resident %.1f MB (%.1f MB before the first move, of which %.1f MB "
                "the bench's own White player)\n",
                moves, static_cast<long long>(form.LogLines().size()), ResidentKilobytes() / 1024.0,
                before / 1024.0, sizeof(TChessEngine) / 1048576.0);
    return 0;
}

// Runs the event loop for a while. The application's own quit would also close the window.
void Wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waiting for the user: the turn clip of the side to move runs. "minimised" waits with
// the window minimised, where the clip should cost nothing.
int Idle(int seconds, bool minimised) {
    TSilentDialogs dialogs;
    TForm1 form;
    form.SetDialogs(&dialogs);
    form.show();
    if (minimised) form.setWindowState(Qt::WindowMinimized);
    // Settle: the first paints and the engine's start are not waiting.
    Wait(1000);
    int frames = 0;
    QObject::connect(form.w, &TAnimate::FrameChanged, [&frames] { ++frames; });
    const double cpu = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    Wait(seconds * 1000);
    const double used = ProcessCpuSeconds() - cpu;
    const double elapsed = wall.elapsed() / 1000.0;
    std::printf("waiting %.1f s%s: %.3f s of processor time, %.2f %% of one core; window %s, turn clip %s, "
                "%.1f frames a second (its own rate %.1f)\n",
                elapsed, minimised ? " minimised" : "", used, 100 * used / elapsed,
                form.isVisible() ? "open" : "closed", form.w->Active() ? "active" : "still", frames / elapsed,
                form.w->FrameInterval() > 0 ? 1000.0 / form.w->FrameInterval() : 0.0);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode.empty()) {
        std::vector<double> fromStart, fromMain;
        for (int run = 0; run < 7; ++run) {
            QProcess child;
            child.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("startup")});
            child.waitForFinished(30000);
            double start = 0, main = 0;
            if (std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf", &start, &main) == 2) {
                fromStart.push_back(start);
                fromMain.push_back(main);
            }
        }
        std::sort(fromStart.begin(), fromStart.end());
        std::sort(fromMain.begin(), fromMain.end());
        if (fromStart.empty()) return 1;
        std::printf("start to first paint: median %.0f ms from process start (best %.0f, worst %.0f), %.0f "
                    "ms from main()\n",
                    fromStart[fromStart.size() / 2], fromStart.front(), fromStart.back(),
                    fromMain[fromMain.size() / 2]);
        std::fflush(stdout);
        QProcess::execute(QString::fromLocal8Bit(argv[0]), {QStringLiteral("memory")});
        QProcess::execute(QString::fromLocal8Bit(argv[0]), {QStringLiteral("idle")});
        QProcess::execute(QString::fromLocal8Bit(argv[0]), {QStringLiteral("idle-minimised")});
        return 0;
    }

    QApplication app(argc, argv);
    PrepareApplication(app);
    if (mode == "startup") return Startup(app, sinceMain);
    if (mode == "memory") return Memory(app);
    if (mode == "idle" || mode == "idle-minimised")
        return Idle(argc > 2 ? std::max(1, std::atoi(argv[2])) : 10, mode == "idle-minimised");
    std::fprintf(stderr, "bench_window [startup|memory|idle [SECONDS]]\n");
    return 2;
}
