/*
 * Reads UCI command lines on the caller's thread and runs each search on a thread of its own.
 * "position" rebuilds the engine's position, and "go" turns its words into SearchLimits, then
 * starts the search thread and, for a timed search, a watchdog thread that raises the engine's
 * stop flag at the hard deadline. Every command that changes or ends a search first calls
 * StopSearch, which wakes and joins both threads, so at most one search touches FEngine at a time.
 * Send runs under FSinkMutex because the command thread and the search thread both write lines.
 */
#include "UciSession.h"

#include "EngineNotation.h"
#include "Fen.h"
#include "MessageText.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// Splits on spaces, tabs, CR and LF, so runs of separators give no empty words: "  go  depth 5\r"
// gives "go", "depth", "5". The views point into line and are valid only while it is.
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

// TooSmall still delivers a usable value (the minimum); only Bad delivers none.
enum class NumberRead { Ok, TooSmall, Bad };

// A whole number with an optional sign, clamped into [min, max]; digits beyond the range
// of long long saturate, so any string of digits is read.
NumberRead ReadNumber(std::string_view text, long long min, long long max, long long& value) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) i = 1;
    // Empty text or a lone sign is Bad.
    if (i == text.size()) return NumberRead::Bad;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return NumberRead::Bad;
        const int digit = text[i] - '0';
        // Pins v at the maximum when one more digit would overflow, so twenty nines read as
        // LLONG_MAX, and negating it stays in range.
        v = v > (std::numeric_limits<long long>::max() - digit) / 10 ? std::numeric_limits<long long>::max()
                                                                     : v * 10 + digit;
    }
    if (negative) v = -v;
    // Below the minimum gives TooSmall with the minimum, so "depth 0" becomes 1 with a warning;
    // above the maximum is clamped silently and reported as Ok.
    if (v < min) {
        value = min;
        return NumberRead::TooSmall;
    }
    value = std::min(v, max);
    return NumberRead::Ok;
}

// A nonzero mate count takes precedence over the centipawn score, and its sign is passed on as
// MateInMoves gives it.
std::string ScoreText(const TChessEngine& chess) {
    const int mate = chess.MateInMoves();
    return mate != 0 ? "mate " + std::to_string(mate) : "cp " + std::to_string(chess.FBestScore);
}

// The words of "go" that take a number, and the range each is clamped to.
struct GoNumber {
    std::string_view Name;
    long long Min, Max;
};
// A word listed here takes the next word as its value; IsGoKeyword uses the same table.
constexpr GoNumber GoNumbers[] = {
    {"depth", 1, TUciSession::MaxDepth},
    {"movetime", 1, TUciSession::MaxMilliseconds},
    {"wtime", 0, TUciSession::MaxMilliseconds},
    {"btime", 0, TUciSession::MaxMilliseconds},
    {"winc", 0, TUciSession::MaxMilliseconds},
    {"binc", 0, TUciSession::MaxMilliseconds},
    {"movestogo", 1, 1000},
    {"nodes", 1, 1LL << 50},
    {"mate", 1, MaxPly / 2},
};

// Lets ReadLimits see a missing value: in "go depth movetime 100", depth is skipped and movetime
// is still read.
bool IsGoKeyword(std::string_view word) {
    for (const GoNumber& n : GoNumbers)
        if (n.Name == word) return true;
    return word == "searchmoves" || word == "ponder" || word == "infinite";
}

} // namespace

// Starting from the initial position, with FPositionValid true, lets a "go" before any "position"
// still search.
TUciSession::TUciSession(LineSink sink) : FSink(std::move(sink)), FEngine(std::make_unique<TChessEngine>()) {
    LoadFen(*FEngine, StartFen);
}

// Joins both threads before the members go; a std::thread that is still joinable when it is
// destroyed ends the program.
TUciSession::~TUciSession() { StopSearch(); }

void TUciSession::Send(const std::string& line) {
    std::lock_guard lock(FSinkMutex);
    FSink(line);
}

bool TUciSession::HandleLine(std::string_view line) {
    const auto words = Words(line);
    if (words.empty()) return true;
    const std::string_view command = words[0];
    // The words are views into line, so the rest after the command word is found by pointer
    // offset.
    const std::string_view rest = line.substr(std::size_t(words[0].data() + words[0].size() - line.data()));
    if (command == "uci") {
        Send("id name Brettwerk");
        Send("id author the Brettwerk developers");
        Send("uciok");
    } else if (command == "isready") {
        Send("readyok");
    } else if (command == "ucinewgame") {
        // Also clears the invalid flag a bad "position" line left behind.
        StopSearch();
        LoadFen(*FEngine, StartFen);
        FPositionValid = true;
    } else if (command == "position") {
        // Each of these stops first because the search thread reads FEngine; since StopSearch
        // joins, a running search sends its bestmove before the new command takes effect.
        StopSearch();
        SetPosition(rest);
    } else if (command == "go") {
        StopSearch();
        Go(rest);
    } else if (command == "stop") {
        StopSearch();
    } else if (command == "ponderhit") {
        // The move pondered on was played: the search ends with its best move.
        if (FPondering) StopSearch();
    } else if (command == "quit") {
        // The join lets the stopped search send its bestmove before false is returned.
        StopSearch();
        return false;
    }
    return true;
}

void TUciSession::SetPosition(std::string_view args) {
    // Cleared first, so every early return below leaves the position marked invalid and "go"
    // refuses it.
    FPositionValid = false;
    const auto fail = [this](const std::string& why) { Send("info string position: " + why); };
    const auto words = Words(args);
    std::size_t i = 0;
    std::string fen;
    if (!words.empty() && words[0] == "startpos") {
        fen = std::string(StartFen);
        i = 1;
    } else if (!words.empty() && words[0] == "fen") {
        // The FEN fields are joined with single spaces up to "moves", whatever whitespace stood
        // between them.
        for (i = 1; i < words.size() && words[i] != "moves"; ++i) {
            if (!fen.empty()) fen += ' ';
            fen += words[i];
        }
    } else {
        fail(words.empty() ? "startpos oder fen fehlt"
                           : "startpos oder fen erwartet, nicht " + QuotedToken(words[0]));
        return;
    }
    // Only reachable after "startpos", since the fen loop stops at "moves" or the end: "position
    // startpos e2e4" is refused here.
    if (i < words.size() && words[i] != "moves") {
        fail("unerwartetes Wort " + QuotedToken(words[i]));
        return;
    }
    TChessEngine& chess = *FEngine;
    std::string error;
    if (!LoadFen(chess, fen, &error)) {
        fail(error);
        return;
    }
    // The first ++i skips "moves". A move that fails leaves the earlier moves played, but the
    // position stays marked invalid.
    for (++i; i < words.size(); ++i) {
        TEngineMove m;
        if (!FindLegalMove(chess, words[i], m) || !chess.PlayRootMove(m)) {
            fail("der Zug " + QuotedToken(words[i]) + " ist in dieser Stellung nicht legal");
            return;
        }
    }
    FPositionValid = true;
}

TUciSession::SearchLimits TUciSession::ReadLimits(std::string_view args) {
    const auto words = Words(args);
    const auto tell = [this](const std::string& what) { Send("info string go: " + what); };
    SearchLimits limits;
    // A repeated word keeps its last value.
    std::map<std::string_view, long long> given;
    bool inSearchMoves = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view w = words[i];
        const auto number = std::find_if(std::begin(GoNumbers), std::end(GoNumbers),
                                         [w](const GoNumber& n) { return n.Name == w; });
        if (number != std::end(GoNumbers)) {
            inSearchMoves = false;
            if (i + 1 == words.size() || IsGoKeyword(words[i + 1])) {
                tell(std::string(w) + " ohne Wert übergangen");
                continue;
            }
            const std::string_view text = words[++i];
            long long value = 0;
            // A Bad value has already been consumed by ++i, so "depth x" skips both words.
            switch (ReadNumber(text, number->Min, number->Max, value)) {
            case NumberRead::Bad:
                tell(QuotedToken(text) + " ist keine Zahl; " + std::string(w) + " übergangen");
                continue;
            case NumberRead::TooSmall:
                tell(std::string(w) + " " + ShownToken(text) + " ist zu klein; gerechnet wird mit " +
                     std::to_string(value));
                break;
            case NumberRead::Ok:
                break;
            }
            given[w] = value;
        } else if (w == "infinite" || w == "ponder") {
            inSearchMoves = false;
            limits.Infinite = true;
            FPondering = FPondering || w == "ponder";
        } else if (w == "searchmoves") {
            inSearchMoves = true;
        } else if (inSearchMoves) {
            TEngineMove m;
            if (!FindLegalMove(*FEngine, w, m))
                tell(QuotedToken(w) + " ist hier kein legaler Zug; übergangen");
            else if (std::find(limits.RootMoves.begin(), limits.RootMoves.end(), m) == limits.RootMoves.end())
                limits.RootMoves.push_back(m);
        } else {
            tell("unbekanntes Wort " + QuotedToken(w) + " übergangen");
        }
    }
    if (inSearchMoves && limits.RootMoves.empty())
        tell("searchmoves ohne legalen Zug; gesucht wird unter allen");

    // Every minimum in GoNumbers is at least 0, so -1 can only mean absent.
    const auto value = [&given](std::string_view name) {
        const auto it = given.find(name);
        return it == given.end() ? -1 : it->second;
    };
    if (value("depth") > 0) limits.Depth = int(value("depth"));
    if (value("nodes") > 0) limits.Nodes = std::uint64_t(value("nodes"));
    if (value("mate") > 0) {
        // A mate in n moves lies at most 2n - 1 plies deep.
        limits.Mate = int(value("mate"));
        // Example: "mate 3" caps the depth at 5.
        limits.Depth = std::min(limits.Depth, 2 * limits.Mate - 1);
    }
    // Only the clock of the side to move counts; with white to move and only btime given, the
    // default time applies.
    const bool white = FEngine->FSide == White;
    const long long time = value(white ? "wtime" : "btime");
    const long long inc = std::max(0LL, value(white ? "winc" : "binc"));
    const long long movestogo = value("movestogo");
    // movetime wins over any clock.
    if (value("movetime") > 0) {
        limits.Soft = limits.Hard = value("movetime");
    } else if (time >= 0) {
        // A share of the remaining time, kept well clear of the flag; a clock already run
        // down still gets an answer.
        const long long left = std::max<long long>(time, 2);
        // Example: wtime 60000, winc 1000, no movestogo gives 60000/30 + 750 = 2750, under the cap
        // of 30000, so Hard 2750 and Soft 1375. With wtime 0: left 2, share 0, Hard and Soft 1.
        const long long share = left / (movestogo > 0 ? movestogo + 1 : 30) + inc * 3 / 4;
        limits.Hard = std::max<long long>(1, std::min(share, left / 2));
        limits.Soft = std::max<long long>(1, limits.Hard / 2);
    }
    // A depth, node or mate limit alone leaves the search untimed; movestogo alone limits nothing.
    if (!limits.Infinite && limits.Hard == 0 && value("depth") < 0 && value("nodes") < 0 &&
        value("mate") < 0) {
        tell("keine Grenze angegeben; gesucht wird " + std::to_string(DefaultMoveTime) + " ms");
        limits.Soft = limits.Hard = DefaultMoveTime;
    }
    return limits;
}

void TUciSession::Go(std::string_view args) {
    // Reset before ReadLimits, which sets it again for "ponder".
    FPondering = false;
    // Answers at once and starts no thread.
    if (!FPositionValid) {
        Send("info string go: keine gültige Stellung, die letzte position-Zeile war fehlerhaft");
        Send("bestmove 0000");
        return;
    }
    SearchLimits limits = ReadLimits(args);
    {
        std::lock_guard lock(FControlMutex);
        // No thread is running here, since HandleLine called StopSearch first; the flag is reset
        // for the new search's waiters.
        FStopRequested = false;
    }
    TChessEngine& chess = *FEngine;
    // StopSearch left this set.
    chess.FStop = false;
    chess.FNodeLimit = limits.Nodes > 0 ? limits.Nodes : UINT64_MAX;
    chess.FRootMoveCount = int(limits.RootMoves.size());
    std::copy(limits.RootMoves.begin(), limits.RootMoves.end(), chess.FRootMoves);
    // The watchdog enforces only Hard; Search itself checks Soft between iterations.
    if (limits.Hard > 0 && !limits.Infinite)
        FWatchThread = std::thread(&TUciSession::Watch, this, Clock::now() + std::chrono::milliseconds(limits.Hard));
    FSearchThread = std::thread(&TUciSession::Search, this, std::move(limits));
}

void TUciSession::Watch(Clock::time_point deadline) {
    std::unique_lock lock(FControlMutex);
    // The predicate covers spurious wakeups. Whether woken by the deadline or by a stop request,
    // the engine is told to stop.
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
    // Only one move is stored: the count tells whether any legal move exists, and the move is the
    // fallback answer.
    const int legal = chess.LegalMoves(&first, 1);
    if (!limits.RootMoves.empty()) first = limits.RootMoves.front();
    const bool timed = !limits.Infinite && limits.Soft > 0;
    chess.BeginSearch();
    for (int d = 1; legal > 0 && d <= limits.Depth && !chess.FStop; ++d) {
        // Never checked before depth 1, so at least one iteration is tried however small the
        // budget.
        if (d > 1 && timed && elapsed() >= limits.Soft) break;
        if (!chess.SearchIteration(d)) break;
        const long long ms = elapsed();
        std::ostringstream info;
        info << "info depth " << d << " score " << ScoreText(chess) << " nodes " << chess.FNodes << " nps "
             << chess.FNodes * 1000 / std::uint64_t(std::max<long long>(ms, 1)) << " time " << ms << " pv";
        for (int j = 0; j < chess.FBestLineLength; ++j) info << ' ' << MoveText(chess.FBestLine[j]);
        Send(info.str());
        // A deeper iteration cannot find a shorter mate than one proven within this depth.
        if (chess.MateProven()) break;
        if (limits.Mate > 0 && chess.MateInMoves() > 0 && chess.MateInMoves() <= limits.Mate) break;
    }
    // Restores the unlimited defaults so the node limit and root moves of this search do not
    // linger.
    chess.FNodeLimit = UINT64_MAX;
    chess.FRootMoveCount = 0;

    if (limits.Infinite) {
        // Under "infinite" the best move waits for "stop", however early the search ended.
        std::unique_lock lock(FControlMutex);
        // Covers "ponder" too, which set Infinite.
        FControlSignal.wait(lock, [this] { return FStopRequested; });
    }

    // With no legal move the null move is sent.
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
        // Set under the lock before notify_all, so a waiter cannot check the predicate and then
        // miss the wakeup.
        std::lock_guard lock(FControlMutex);
        FStopRequested = true;
    }
    // Interrupts a running iteration, which the condition variable cannot reach.
    FEngine->FStop = true;
    FControlSignal.notify_all();
    // Safe with no running search, since neither thread is then joinable; the raised engine flag
    // is cleared by the next Go.
    if (FSearchThread.joinable()) FSearchThread.join();
    if (FWatchThread.joinable()) FWatchThread.join();
}
