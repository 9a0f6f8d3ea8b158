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
#include "OutsidePlayer.h"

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

    // An outside player (a UCI engine) plays the computer's side in place of the engine thread
    // while it is set, under the same rules: handed the position on the main thread, stopped by
    // StopThinking, its move played through PerformMove, a move for an older position dropped.
    // Null gives the side back to the engine thread. When the player fails it is let go, the
    // engine thread takes over, and OnOutsideFailure tells why.
    void SetOutsidePlayer(TOutsidePlayer* player);
    TOutsidePlayer* OutsidePlayer() const { return FOutside; }
    std::function<void(const std::string& message)> OnOutsideFailure;
    TMainThreadCall& MainThread() const { return *FMainThread; }

protected:
    // Stop, wake, join; the board widget calls it first in its destructor, while its own
    // parts still exist. Idempotent.
    void EndThread();
    // The board's position, rights and search depth as a search takes them.
    TEngineJob SearchJob() const;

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

    void OutsideMove(const std::string& fen, Square from, Square to, char promotion);
    // The recorded moves from the game's first position to the present one.
    TGameLine GameLine() const;
    void OutsideFailed(const std::string& message);
    TOutsidePlayer* FOutside = nullptr;
};
