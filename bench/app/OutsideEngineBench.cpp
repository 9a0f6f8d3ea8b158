// An outside UCI engine chosen in the game window ("Gegner"), two figures:
// - the time from the user's move to the start of the engine's slide on the board, with
//   "Bedenkzeit" 0,5 sec. (goal: under 0.6 s);
// - the processor time of the whole program, the window and the engine's process together,
//   while the user thinks (goal: under 1 % of one core).
// Run offscreen or on a display:
//   bench_outside_engine [--engine PATH] [--replies N] [--idle SECONDS]

#include "Form1.h"
#include "OpponentMenu.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class TSilentDialogs : public TDialogs {
public:
    bool Confirm(QWidget*, const QString&) override { return true; }
    void Inform(QWidget*, const QString&) override {}
    void Error(QWidget*, const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void ShowModal(QDialog&) override {}
};

double OwnCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// User and system time of another process, from /proc.
double ProcessCpuSeconds(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Serves events until done() holds, looking at it every millisecond.
void WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    QTimer tick;
    tick.start(1);
    while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Serves events for ms milliseconds, sleeping while there are none.
void Idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    QString engine = QStringLiteral("/usr/games/stockfish");
    int replies = 10;
    int idleSeconds = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--engine")) engine = QString::fromLocal8Bit(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--replies")) replies = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--idle")) idleSeconds = std::atoi(argv[i + 1]);
    }
    QApplication app(argc, argv);
    if (!QFileInfo(engine).isExecutable()) {
        std::fprintf(stderr, "no engine at %s\n", qPrintable(engine));
        return 1;
    }
    TSilentDialogs dialogs;
    TForm1 form;
    form.SetDialogs(&dialogs);
    form.show();
    TOpponentMenu& menu = *form.Opponents();
    menu.ChooseEngine(engine);
    menu.Bedenkzeit1->actions().at(0)->trigger(); // 0,5 sec.
    TChessBrd& board = *form.ChessBrd1;

    // The user's move is made when the board raises its event for it (a dropped piece does
    // not slide); the engine's move arrives when it is handed to the board, where its slide
    // begins at once.
    Clock::time_point moved, answered;
    bool answeredSet = false;
    board.OnLegalMove = [&, previous = board.OnLegalMove](TChessGame* sender, Square a, Square b) {
        if (!board.WhiteToMove()) moved = Clock::now();
        previous(sender, a, b);
    };
    WaitFor([&] { return menu.Engine() && menu.Engine()->Client().State() == TUciClient::TState::Idle; }, 5000);
    menu.Engine()->OnMove = [&, previous = menu.Engine()->OnMove](const std::string& fen, Square a, Square b,
                                                                  char promotion) {
        answered = Clock::now();
        answeredSet = true;
        previous(fen, a, b, promotion);
    };

    std::vector<double> ms;
    const std::pair<Square, Square> userMoves[] = {{E2, E4}, {D2, D4}, {G1, F3}, {B1, C3}, {F1, E2}, {C1, E3}};
    for (int i = 0; i < replies; ++i) {
        if (i % 3 == 0) board.NewGame();
        const auto [from, to] = userMoves[i % 3];
        if (!board.IsLegalMove(from, to)) {
            board.NewGame();
            continue;
        }
        answeredSet = false;
        board.PlayerMove(from, to);
        WaitFor([&] { return answeredSet; }, 10000);
        if (!answeredSet || !menu.Engine()) {
            std::fprintf(stderr, "the engine did not answer\n");
            return 1;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(answered - moved).count());
        WaitFor([&] { return board.WhiteToMove() && !board.Thinking(); }, 1000);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("user's move to the engine's move at 0.5 s (%s): %zu replies, median %.1f ms, maximum %.1f ms\n",
                qPrintable(engine), ms.size(), ms[ms.size() / 2], ms.back());

    // The user thinks: nothing moves for idleSeconds.
    const qint64 pid = menu.Engine()->ProcessId();
    const double ownBefore = OwnCpuSeconds();
    const double engineBefore = ProcessCpuSeconds(pid);
    const auto idleStart = Clock::now();
    Idle(idleSeconds * 1000);
    const double wall = std::chrono::duration<double>(Clock::now() - idleStart).count();
    const double own = OwnCpuSeconds() - ownBefore;
    const double engineCpu = ProcessCpuSeconds(pid) - engineBefore;
    std::printf("while the user thinks (%.1f s): window %.3f %% of a core, engine %.3f %%, together %.3f %%\n", wall,
                100 * own / wall, 100 * engineCpu / wall, 100 * (own + engineCpu) / wall);
    return 0;
}
