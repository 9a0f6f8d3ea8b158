// A scripted UCI engine for the tests: it speaks the protocol well or fails in one chosen
// way. The way is taken from the name it is started under ("fake-uci-hang" behaves as
// "hang"), else from FAKE_UCI_MODE, else it plays well:
//   good          answers everything; plays the first legal move (in square order)
//   elo           as good, and offers UCI_LimitStrength and UCI_Elo 1350..2850
//   silent-uci    never answers "uci"
//   silent-ready  never answers "isready"
//   crash         dies of SIGABRT when asked to search
//   exit          ends with status 3 when asked to search
//   hang          never answers a search, not even "stop"
//   nonsense      answers a search with "bestmove xyzzy"
//   garbage       answers a search with control bytes
//   illegal       answers a search with a move the position does not allow
//   slow-stop     plays after the whole thinking time; answers "stop" only after 300 ms,
//                 with a move for the abandoned search
//   crash-later   plays FAKE_UCI_MOVES moves (default 2), then dies
// When FAKE_UCI_LOG names a file, every line received is appended to it.

#include "ChessGame.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <poll.h>
#include <unistd.h>

namespace {

std::string Mode(const char* argv0) {
    std::string name = argv0;
    const auto slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const std::string prefix = "fake-uci-";
    if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size()) return name.substr(prefix.size());
    const char* env = std::getenv("FAKE_UCI_MODE");
    return env && *env ? env : "good";
}

std::string SquareName(int s) {
    return std::string(1, char('a' + FileOf(s) - 1)) + char('0' + RankOf(s));
}

// The first legal move, or with legal false the first move of an own piece that is not legal.
std::string FindMove(const TChessGame& game, bool legal) {
    for (int from = 1; from <= 64; ++from) {
        const int colour = game.PieceColor(from);
        if (colour != (game.WhiteToMove() ? 1 : 0)) continue;
        for (int to = 1; to <= 64; ++to) {
            if (to == from || game.IsLegalMove(from, to) != legal) continue;
            std::string move = SquareName(from) + SquareName(to);
            const char piece = game.SquareLetter(from);
            if (legal && ((piece == 'P' && RankOf(to) == 8) || (piece == 'p' && RankOf(to) == 1))) move += 'q';
            return move;
        }
    }
    return "0000";
}

// "position startpos|fen F [moves M...]" played on the game.
void SetPosition(TChessGame& game, const std::string& line) {
    const auto at = line.find(" moves");
    const std::string where = line.substr(9, at == std::string::npos ? std::string::npos : at - 9);
    game.SetFen(where == "startpos" ? "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
                                    : where.substr(where.rfind("fen ", 0) == 0 ? 4 : 0));
    if (at == std::string::npos) return;
    std::istringstream moves(line.substr(at + 6));
    std::string move;
    char promotion = 'q';
    game.OnPromotion = [&promotion](TChessGame*, Square, Square, char& piece) { piece = promotion; };
    while (moves >> move) {
        if (move.size() < 4) return;
        promotion = move.size() > 4 ? move[4] : 'q';
        const Square from = SquareAt(move[0] - 'a' + 1, move[1] - '0');
        const Square to = SquareAt(move[2] - 'a' + 1, move[3] - '0');
        if (!game.PerformMove(from, to)) return;
    }
}

void Say(const std::string& line) {
    std::cout << line << '\n' << std::flush;
}

} // namespace

int main(int, char** argv) {
    const std::string mode = Mode(argv[0]);
    const char* logName = std::getenv("FAKE_UCI_LOG");
    std::ofstream log;
    if (logName && *logName) log.open(logName, std::ios::app);
    int movesLeft = 2;
    if (const char* moves = std::getenv("FAKE_UCI_MOVES")) movesLeft = std::atoi(moves);

    TChessGame game;
    using Clock = std::chrono::steady_clock;
    // The slow-stop search answers when its time is up, unless "stop" came first.
    bool searching = false;
    Clock::time_point due;
    std::string input;
    for (;;) {
        const std::size_t nl = input.find('\n');
        if (nl == std::string::npos) {
            int wait = -1;
            if (searching)
                wait = int(std::max<long long>(
                    0, std::chrono::duration_cast<std::chrono::milliseconds>(due - Clock::now()).count()));
            pollfd p{0, POLLIN, 0};
            if (poll(&p, 1, wait) == 0) {
                searching = false;
                Say("bestmove " + FindMove(game, true));
                continue;
            }
            char chunk[4096];
            const ssize_t n = read(0, chunk, sizeof chunk);
            if (n <= 0) return 0;
            input.append(chunk, std::size_t(n));
            continue;
        }
        std::string line = input.substr(0, nl);
        input.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (log.is_open()) log << line << std::endl;
        if (line == "uci") {
            if (mode == "silent-uci") continue;
            Say("id name Fake " + mode);
            Say("id author Brettwerk tests");
            Say("option name Hash type spin default 16 min 1 max 1024");
            if (mode == "elo") {
                Say("option name UCI_LimitStrength type check default false");
                Say("option name UCI_Elo type spin default 1350 min 1350 max 2850");
            }
            Say("uciok");
        } else if (line == "isready") {
            if (mode != "silent-ready") Say("readyok");
        } else if (line.rfind("position ", 0) == 0) {
            SetPosition(game, line);
        } else if (line.rfind("go", 0) == 0) {
            if (mode == "crash" || (mode == "crash-later" && movesLeft-- <= 0)) std::abort();
            if (mode == "exit") return 3;
            if (mode == "hang") continue;
            if (mode == "slow-stop") {
                const auto at = line.find("movetime ");
                const int ms = at == std::string::npos ? 1000 : std::atoi(line.c_str() + at + 9);
                searching = true;
                due = Clock::now() + std::chrono::milliseconds(ms);
                continue;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (mode == "nonsense") Say("bestmove xyzzy");
            else if (mode == "garbage") Say(std::string("bestmove \x01\x02\x7f"));
            else if (mode == "illegal") Say("bestmove " + FindMove(game, false));
            else {
                Say("info depth 1 score cp 0");
                Say("bestmove " + FindMove(game, true));
            }
        } else if (line == "stop") {
            if (mode == "slow-stop" && searching) {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                Say("bestmove " + FindMove(game, true));
                searching = false;
            }
        } else if (line == "quit") {
            return 0;
        }
    }
    return 0;
}
