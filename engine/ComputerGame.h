#pragma once
// The game with its computer player: a TChessGame that owns the engine thread and keeps the
// two threads apart. The board widget derives from it; tests and tools use it without Qt.
//
// The rules that keep the threads apart:
// - every operation that changes the position, the side to move or the plays flags first
//   parks the engine (StopThinking), unless it is called from inside the engine's own
//   main-thread call, during which the engine thread waits and reads nothing;
// - the engine searches a copy of the position taken on the main thread, and everything it
//   does to the game runs on the main thread while it waits.
// The engine thread sleeps whenever the computer is not to move; it is woken by
// StartThinking (the user's move, the plays flags, the first paint).

#include "ChessGame.h"
#include "ChessThread.h"
#include "MainThreadCall.h"

#include <memory>
#include <string>

class TComputerGame : public TChessGame {
public:
    explicit TComputerGame(std::unique_ptr<TMainThreadCall> mainThread);
    // Ends the engine thread.
    ~TComputerGame() override;

    // Interrupts the engine and returns when it is parked, serving its main-thread calls
    // meanwhile. Returns at once when the engine is parked already or when called from
    // inside the engine's own main-thread call (the handlers of its move's events).
    void StopThinking() override;
    // Lets a parked engine go on: it searches when the computer is to move and has a move
    // to make; otherwise it goes on sleeping. Asked for while a stop waits (by a timer or
    // any other work its waiting loop serves) it does nothing: the operation that stopped
    // the engine decides whether it goes on.
    void StartThinking() override;
    // True while the engine searches; already false while its move is executed.
    bool Thinking() const override;
    void SetThinkingPriority(TThreadPriority value) override;

    // The end of every engine cycle, on the main thread while the engine thread waits: park
    // the engine, and let it go on unless it was asked to stop.
    void ThreadDone(TChessThread* Sender);

    TChessThread* Thread() const { return FThread.get(); }
    TMainThreadCall& MainThread() const { return *FMainThread; }

protected:
    // Stop, wake, join; the board widget calls it first in its destructor, while its own
    // parts still exist. Idempotent.
    void EndThread();

private:
    bool ComputerToMove() const;
    // What the engine's move depends on: position, side to move, rights, en passant, plays flags.
    std::string Situation() const;

    std::unique_ptr<TMainThreadCall> FMainThread;
    std::unique_ptr<TChessThread> FThread;
    // True while one of the engine's main-thread calls runs.
    bool FInEngineCall = false;
    // How many StopThinking calls wait for the engine to park (they nest when work served by
    // one wait stops the engine again).
    int FStopsWaiting = 0;
    // The situation in which the engine's search ended without a move the game accepted; the
    // engine does not search it again.
    std::string FNoMoveSituation;
};
