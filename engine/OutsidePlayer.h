#pragma once
// A computer player outside the engine thread, usually a UCI engine in a child process. It
// runs on the main thread: it is handed a position, thinks by itself, and answers later with
// one move or a failure, both delivered on the main thread.

#include "BoardTypes.h"

#include <functional>
#include <string>
#include <vector>

// How the game came to its position: where its record begins and the moves since, in UCI
// notation ("e7e8q"). Empty when the record does not lead there (a position set by hand).
struct TGameLine {
    std::string StartFen;
    std::vector<std::string> Moves;
};

class TOutsidePlayer {
public:
    virtual ~TOutsidePlayer() = default;

    // Starts thinking about the position (a FEN), reached by line; a search still running is
    // abandoned first.
    virtual void Think(const std::string& fen, const TGameLine& line) = 0;
    // Abandons the search: no move comes for it any more.
    virtual void Stop() = 0;
    // True while a move is to come.
    virtual bool Thinking() const = 0;
    // False once the player has failed; it then never moves again.
    virtual bool Usable() const = 0;
    virtual void SetPriority(TThreadPriority) {}

    // The move for the position of fen; promotion 'q', 'r', 'b', 'n', or 0 for none.
    std::function<void(const std::string& fen, Square from, Square to, char promotion)> OnMove;
    // What went wrong, in German; the player has ended and moves no more.
    std::function<void(const std::string& message)> OnFailure;
};
