#include "UciSession.h"

#include "EngineNotation.h"
#include "Fen.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>
#include <vector>

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n')) ++i;
        std::size_t j = i;
        while (j < line.size() && !(line[j] == ' ' || line[j] == '\t' || line[j] == '\r' || line[j] == '\n')) ++j;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

bool ToNumber(std::string_view text, long long& value) {
    const auto* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    return r.ec == std::errc() && r.ptr == end;
}

std::string ScoreText(int score) {
    // A side mated at ply p scores p - Infinity, so the distance in plies gives moves to mate.
    if (score > Infinity - MaxPly) return "mate " + std::to_string((Infinity - score + 1) / 2);
    if (score < -Infinity + MaxPly) return "mate -" + std::to_string((Infinity + score) / 2);
    return "cp " + std::to_string(score);
}

} // namespace

TUciSession::TUciSession(LineSink sink) : FSink(std::move(sink)), FEngine(std::make_unique<TChessEngine>()) {
    LoadFen(*FEngine, StartFen);
}

TUciSession::~TUciSession() { StopSearch(); }

void TUciSession::Send(const std::string& line) {
    std::lock_guard lock(FSinkMutex);
    FSink(line);
}

bool TUciSession::HandleLine(std::string_view line) {
    const auto words = Words(line);
    if (words.empty()) return true;
    const std::string_view command = words[0];
    const std::string_view rest = line.substr(std::size_t(words[0].data() + words[0].size() - line.data()));
    if (command == "uci") {
        Send("id name Brettwerk");
        Send("id author the Brettwerk developers");
        Send("uciok");
    } else if (command == "isready") {
        Send("readyok");
    } else if (command == "ucinewgame") {
        StopSearch();
        LoadFen(*FEngine, StartFen);
    } else if (command == "position") {
        StopSearch();
        SetPosition(rest);
    } else if (command == "go") {
        StopSearch();
        Go(rest);
    } else if (command == "stop") {
        StopSearch();
    } else if (command == "quit") {
        StopSearch();
        return false;
    }
    return true;
}

void TUciSession::SetPosition(std::string_view args) {
    const auto words = Words(args);
    if (words.empty()) return;
    std::size_t i = 0;
    std::string fen;
    if (words[0] == "startpos") {
        fen = std::string(StartFen);
        i = 1;
    } else if (words[0] == "fen") {
        for (i = 1; i < words.size() && words[i] != "moves"; ++i) {
            if (!fen.empty()) fen += ' ';
            fen += words[i];
        }
    } else {
        return;
    }
    // A bad position keeps the previous one.
    TChessEngine& chess = *FEngine;
    if (!LoadFen(chess, fen)) return;
    if (i < words.size() && words[i] == "moves") {
        for (++i; i < words.size(); ++i) {
            TEngineMove m;
            if (!FindLegalMove(chess, words[i], m) || !chess.PlayRootMove(m)) break;
        }
    }
}

void TUciSession::Go(std::string_view args) {
    const auto words = Words(args);
    long long depth = 0, movetime = 0, movestogo = 0;
    constexpr long long NoClock = std::numeric_limits<long long>::min();
    long long time[2] = {NoClock, NoClock}, inc[2] = {0, 0};
    bool infinite = words.empty();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view w = words[i];
        long long value = 0;
        const bool hasValue = i + 1 < words.size() && ToNumber(words[i + 1], value);
        if (w == "infinite" || w == "ponder") {
            infinite = true;
            continue;
        }
        if (!hasValue) continue;
        if (w == "depth") depth = value;
        else if (w == "movetime") movetime = value;
        else if (w == "wtime") time[White] = value;
        else if (w == "btime") time[Black] = value;
        else if (w == "winc") inc[White] = value;
        else if (w == "binc") inc[Black] = value;
        else if (w == "movestogo") movestogo = value;
        else continue;
        ++i;
    }

    SearchLimits limits;
    limits.Infinite = infinite;
    if (depth > 0) limits.Depth = int(std::min<long long>(depth, MaxDepth));
    const int side = FEngine->FSide;
    if (movetime > 0) {
        limits.Soft = limits.Hard = movetime;
    } else if (time[side] != NoClock && !infinite) {
        // A share of the remaining time, kept well clear of the flag; a clock already run
        // down still gets an answer.
        const long long left = std::max<long long>(time[side], 2);
        const long long share = left / (movestogo > 0 ? movestogo + 1 : 30) + inc[side] * 3 / 4;
        limits.Hard = std::max<long long>(1, std::min(share, left / 2));
        limits.Soft = std::max<long long>(1, limits.Hard / 2);
    }

    {
        std::lock_guard lock(FControlMutex);
        FStopRequested = false;
    }
    FInfinite = limits.Infinite;
    FEngine->FStop = false;
    if (limits.Hard > 0)
        FWatchThread = std::thread(&TUciSession::Watch, this, Clock::now() + std::chrono::milliseconds(limits.Hard));
    FSearchThread = std::thread(&TUciSession::Search, this, limits);
}

void TUciSession::Watch(Clock::time_point deadline) {
    std::unique_lock lock(FControlMutex);
    FControlSignal.wait_until(lock, deadline, [this] { return FStopRequested; });
    FEngine->FStop = true;
}

void TUciSession::Search(SearchLimits limits) {
    TChessEngine& chess = *FEngine;
    const auto start = Clock::now();
    auto elapsed = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    };

    TEngineMove first{};
    const int legal = chess.LegalMoves(&first, 1);
    chess.BeginSearch();
    for (int d = 1; legal > 0 && d <= limits.Depth && !chess.FStop; ++d) {
        if (d > 1 && limits.Soft > 0 && elapsed() >= limits.Soft) break;
        if (!chess.SearchIteration(d)) break;
        const long long ms = elapsed();
        std::ostringstream info;
        info << "info depth " << d << " score " << ScoreText(chess.FBestScore) << " nodes " << chess.FNodes
             << " nps " << chess.FNodes * 1000 / std::uint64_t(std::max<long long>(ms, 1)) << " time " << ms
             << " pv";
        for (int j = 0; j < chess.FBestLineLength; ++j) info << ' ' << MoveText(chess.FBestLine[j]);
        Send(info.str());
    }

    if (limits.Infinite) {
        // Under "infinite" the best move waits for "stop", however early the search ended.
        std::unique_lock lock(FControlMutex);
        FControlSignal.wait(lock, [this] { return FStopRequested; });
    }

    if (legal == 0) {
        Send("bestmove 0000");
    } else {
        // Before the first iteration completes there is no line yet; any legal move beats none.
        const TEngineMove best = chess.FCompletedDepth > 0 && chess.FBestLineLength > 0 ? chess.FBestLine[0] : first;
        Send("bestmove " + MoveText(best));
    }
}

void TUciSession::StopSearch() {
    {
        std::lock_guard lock(FControlMutex);
        FStopRequested = true;
    }
    FEngine->FStop = true;
    FControlSignal.notify_all();
    if (FSearchThread.joinable()) FSearchThread.join();
    if (FWatchThread.joinable()) FWatchThread.join();
}

void TUciSession::WaitForSearch() {
    if (FInfinite) {
        StopSearch();
        return;
    }
    if (FSearchThread.joinable()) FSearchThread.join();
    StopSearch();
}
