#pragma once
// A game with its engine thread, whose "main thread" is the test's own thread: calls from the
// engine wait until the test serves them (Serve, RunPending). It notes every move the game
// executes and checks, as each one runs, that the engine was not thinking.

#include "ComputerGame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class CoupledGame : public TComputerGame {
public:
    std::vector<std::string> Moves;   // "e2e4", in the order executed
    std::vector<std::string> Events;  // "Mate", "Draw", ...
    int ThinkingDuringMove = 0;
    int OffMainThread = 0;

    CoupledGame() : TComputerGame(std::make_unique<TMainThreadQueue>()), FMainId(std::this_thread::get_id()) {
        OnLegalMove = [this](TChessGame*, Square a, Square b) {
            Moves.push_back(SquareName(a) + SquareName(b));
            if (Thinking()) ++ThinkingDuringMove;
            if (std::this_thread::get_id() != FMainId) ++OffMainThread;
        };
        OnMate = [this](TChessGame*, Square, Square) { Events.push_back("Mate"); };
        OnStaleMate = [this](TChessGame*, Square, Square) { Events.push_back("StaleMate"); };
        OnThreefoldPosition = [this](TChessGame*) { Events.push_back("Threefold"); };
        OnNoMatingMaterial = [this](TChessGame*) { Events.push_back("NoMatingMaterial"); };
        OnDraw = [this](TChessGame*) { Events.push_back("Draw"); };
    }

    TMainThreadQueue& Queue() { return static_cast<TMainThreadQueue&>(MainThread()); }
    // Serves the engine's calls until done() holds. An engine thread that never gets there
    // fails the test at the deadline rather than holding up the whole run.
    template <typename F> void Serve(F done, std::chrono::milliseconds deadline = std::chrono::seconds(60)) {
        const auto until = std::chrono::steady_clock::now() + deadline;
        while (!done()) {
            if (Queue().RunOne()) continue;
            if (std::chrono::steady_clock::now() >= until) {
                ADD_FAILURE() << "the engine thread did not get there within " << deadline.count() << " ms";
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // Serves until the engine has made its next move or gone to sleep without one.
    void ServeUntilParked() { Serve([this] { return Thread()->Suspended(); }); }
    bool Parked() const { return Thread()->Suspended() && !Thinking(); }
    // Handed a position and not yet through its cycle (a short search may be over already).
    bool Running() const { return !Thread()->Suspended(); }

    void SetUp(const std::string& fen) {
        std::string error;
        ASSERT_TRUE(SetFen(fen, &error)) << error;
    }
    bool Move(const std::string& m) {
        return PlayerMove(SquareFromName(m.substr(0, 2)), SquareFromName(m.substr(2, 2)));
    }
    using TComputerGame::FGameOver;

private:
    std::thread::id FMainId;
};

// A middle game that takes the engine minutes at depth 8: a search there runs until stopped.
inline constexpr const char* LongSearchFen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
