// Thousands of random main-thread actions while the engine searches: every engine move must
// come from a search of the position it is played in, once, on the main thread, while the
// engine is not thinking.

#include "CoupledGame.h"

#include <random>

namespace {
// The legal moves of the side to move, as the game judges them.
std::vector<std::pair<Square, Square>> LegalMoves(const TChessGame& game) {
    std::vector<std::pair<Square, Square>> moves;
    for (int from = 1; from <= 64; ++from) {
        if (game.PieceColor(from) != (game.WhiteToMove() ? 1 : 0)) continue;
        for (int to = 1; to <= 64; ++to)
            if (game.IsLegalMove(from, to)) moves.emplace_back(Square(from), Square(to));
    }
    return moves;
}
} // namespace

TEST(ComputerGameStress, RandomActionsDuringSearches) {
    CoupledGame game;
    int engineMoves = 0, refused = 0, movesInCycle = 0, doubled = 0, notComputersSide = 0;
    TChessThread& thread = *game.Thread();
    thread.FOnEngineMove = [&, play = thread.FOnEngineMove](Square a, Square b) {
        if (++movesInCycle > 1) ++doubled;
        if (!(game.WhiteToMove() ? game.ComputerPlaysWhite() : game.ComputerPlaysBlack())) ++notComputersSide;
        ++engineMoves;
        const bool ok = play(a, b);
        if (!ok) ++refused;
        return ok;
    };
    thread.FOnEngineDone = [&, done = thread.FOnEngineDone](TChessThread* sender) {
        movesInCycle = 0;
        done(sender);
    };

    std::mt19937 random(20261215);
    auto chance = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    int userMoves = 0;
    // How many moves each side gets in depends on the threads' timing (slow under the
    // sanitizers): the actions go on past the 3000 until both have had their share.
    for (int i = 0; i < 3000 || ((engineMoves <= 20 || userMoves <= 50) && i < 30000); ++i) {
        switch (chance(16)) {
        case 0: game.NewGame(); break;
        case 1: game.TakeBack(); break;
        case 2: game.StepForward(); break;
        case 3: game.SetComputerPlaysWhite(!game.ComputerPlaysWhite()); break;
        case 4: game.SetComputerPlaysBlack(!game.ComputerPlaysBlack()); break;
        case 5: game.SetThinkingPriority(TThreadPriority(tpIdle + chance(4))); break;
        case 6: game.SetSearchDepth(1 + chance(3)); break;
        case 7:
        case 8:
            // The user moves only while the engine does not think, as the board's input does.
            if (!game.Thinking()) {
                const auto moves = LegalMoves(game);
                if (!moves.empty()) {
                    const auto [from, to] = moves[std::size_t(chance(int(moves.size())))];
                    ASSERT_TRUE(game.PlayerMove(from, to));
                    ++userMoves;
                }
            }
            break;
        case 9: std::this_thread::sleep_for(std::chrono::microseconds(chance(2000))); [[fallthrough]];
        default: game.Queue().RunPending(); break;
        }
    }
    game.StopThinking();
    EXPECT_TRUE(game.Parked());
    EXPECT_EQ(doubled, 0);
    EXPECT_EQ(refused, 0) << "an engine move searched in another position";
    EXPECT_EQ(notComputersSide, 0);
    EXPECT_EQ(game.ThinkingDuringMove, 0);
    EXPECT_EQ(game.OffMainThread, 0);
    EXPECT_GT(engineMoves, 20);
    EXPECT_GT(userMoves, 50);

    // Still in step: a new game with the computer as White gets exactly its one move.
    game.SetComputerPlaysBlack(false);
    game.NewGame();
    const std::size_t before = game.Moves.size();
    game.SetComputerPlaysWhite(true);
    game.Serve([&] { return game.Moves.size() == before + 1; });
    game.ServeUntilParked();
    EXPECT_EQ(game.Moves.size(), before + 1);
    EXPECT_FALSE(game.WhiteToMove());
}
