#pragma once
// The conversation with an outside UCI engine, without the process around it. The client is
// told what the engine printed, when its process started or ended and when the one timer it
// asked for ran out; it answers through TIo with lines to send, a timer to arm and, when the
// engine fails, the order to end the process. Every move the engine sends is checked against
// the position it was asked about before anyone sees it.
//
// The conversation: "uci" until "uciok" (name and options), the strength options and
// "isready" until "readyok" before the first search and after every change of strength,
// then for each search "position" and "go movetime". A search that is abandoned gets "stop",
// and its "bestmove" is dropped.

#include "OutsidePlayer.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TUciOption {
    std::string Name;
    std::string Type; // "spin", "check", "combo", "button", "string"
    std::string Default;
    int Min = 0;
    int Max = 0;
};

// How long the engine may keep the client waiting, and how much it may print at once.
struct TUciLimits {
    int HandshakeMs = 5000; // "uciok" after "uci"
    int ReadyMs = 5000;     // "readyok" after "isready"
    int GraceMs = 2000;     // "bestmove" past the thinking time, and after "stop"
    std::size_t MaxLineBytes = 64 * 1024;
};

class TUciClient : public TOutsidePlayer {
public:
    // What the client asks of the process around it.
    class TIo {
    public:
        virtual ~TIo() = default;
        // One line to the engine; the line end is added by the receiver.
        virtual void Send(const std::string& line) = 0;
        // Calls TimerExpired after ms milliseconds; a new timer replaces the one pending.
        virtual void SetTimer(int ms) = 0;
        virtual void CancelTimer() = 0;
        // Ends the process at once and waits for it.
        virtual void Kill() = 0;
    };

    enum class TState { Starting, Handshake, Syncing, Idle, Thinking, Stopping, Failed, Ended };

    // shownName names the engine in messages until it has told its own name.
    TUciClient(TIo& io, std::string shownName, TUciLimits limits = {});

    // ---- What happened to the process ---------------------------------------------------
    void Started();
    void StartFailed(const std::string& reason);
    // Bytes the engine printed, in pieces as they came.
    void Output(std::string_view bytes);
    void Exited(bool crashed, int exitCode);
    void TimerExpired();

    // ---- The game's side -----------------------------------------------------------------
    void Think(const std::string& fen, const TGameLine& line) override;
    void Think(const std::string& fen) { Think(fen, TGameLine()); }
    void Stop() override;
    bool Thinking() const override;
    bool Usable() const override;

    int MoveTime() const { return FMoveTime; }
    void SetMoveTime(int ms);
    // 0 plays at full strength; otherwise the engine is limited to this rating, clamped into
    // the range it offers. Takes effect at the next search.
    void SetElo(int elo);
    int Elo() const { return FElo; }
    // Ends the conversation with "quit"; the process ending after it is no failure.
    void Quit();

    // ---- What the engine told ------------------------------------------------------------
    TState State() const { return FState; }
    // The engine's own name ("id name"), or the shown name until it came.
    const std::string& Name() const { return FName; }
    const std::vector<TUciOption>& Options() const { return FOptions; }
    // Whether the engine can be limited to a rating (it offers UCI_Elo), and its range.
    bool OffersElo() const;
    int EloMin() const;
    int EloMax() const;

    // "uciok" arrived: name and options are known.
    std::function<void()> OnIdentified;

    // The UCI text of a move ("e2e4", "e7e8q") read into squares; false for anything else.
    static bool ParseMove(std::string_view text, Square& from, Square& to, char& promotion);
    // "position startpos" for the initial position, else "position fen ...", followed by the
    // moves of the line when it leads to fen.
    static std::string PositionCommand(const std::string& fen, const TGameLine& line = {});

private:
    void Line(std::string_view line);
    void ReadOption(std::string_view line);
    void BestMove(std::string_view line);
    // Goes on with the search that is waiting, if any.
    void Next();
    void Fail(const std::string& what);
    const TUciOption* Option(std::string_view name) const;
    std::string Quoted() const;

    TIo& FIo;
    TUciLimits FLimits;
    TState FState = TState::Starting;
    std::string FName;
    bool FNamed = false;
    std::vector<TUciOption> FOptions;
    std::string FBuffer;
    int FMoveTime = 1000;
    int FElo = 0;
    // The strength options and "isready" are due before the next search.
    bool FSyncDue = true;
    // The position whose search waits for the engine to be ready; empty when none waits.
    std::string FWaiting;
    TGameLine FWaitingLine;
    // The position being searched.
    std::string FSearched;
};
