// The game with an outside player in place of its engine thread, the player scripted by the
// test: who hands it positions and who stops it, which of its moves the game takes, and the
// engine thread taking over when it fails.

#include "CoupledGame.h"

namespace {

constexpr const char* Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* AfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

// Notes what the game asks of it; moves and failures are sent by the test.
class ScriptedPlayer : public TOutsidePlayer {
public:
    std::vector<std::string> Asked; // the positions it was to think about
    int Stops = 0;
    bool Searching = false;
    bool Failed = false;
    TThreadPriority Priority = tpNormal;

    std::vector<TGameLine> Lines;
    void Think(const std::string& fen, const TGameLine& line) override {
        Asked.push_back(fen);
        Lines.push_back(line);
        Searching = true;
    }
    void Stop() override {
        if (Searching) ++Stops;
        Searching = false;
    }
    bool Thinking() const override { return Searching; }
    bool Usable() const override { return !Failed; }
    void SetPriority(TThreadPriority priority) override { Priority = priority; }

    void Answer(const std::string& fen, const std::string& move, char promotion = 0) {
        Searching = false;
        OnMove(fen, SquareFromName(move.substr(0, 2)), SquareFromName(move.substr(2, 2)), promotion);
    }
    void Fail() {
        Searching = false;
        Failed = true;
        OnFailure("Die Engine „Scripted“ ist abgestürzt.");
    }
};

class OutsidePlayerCoupling : public ::testing::Test {
protected:
    OutsidePlayerCoupling() {
        Game.SetComputerPlaysBlack(true);
        Game.OnOutsideFailure = [this](const std::string& message) { Failures.push_back(message); };
        Game.SetOutsidePlayer(&Player);
    }
    ~OutsidePlayerCoupling() override { Game.SetOutsidePlayer(nullptr); }

    CoupledGame Game;
    ScriptedPlayer Player;
    std::vector<std::string> Failures;
};

TEST_F(OutsidePlayerCoupling, TheUsersMoveHandsThePositionOverAndTheAnswerIsPlayed) {
    EXPECT_TRUE(Player.Asked.empty()) << "White, the user, is to move";
    ASSERT_TRUE(Game.Move("e2e4"));
    ASSERT_EQ(Player.Asked, std::vector<std::string>{AfterE4});
    EXPECT_TRUE(Game.Thinking());
    EXPECT_TRUE(Game.Thread()->Suspended()) << "the engine thread stays asleep";
    Player.Answer(AfterE4, "c7c5");
    EXPECT_EQ(Game.Moves, (std::vector<std::string>{"e2e4", "c7c5"}));
    EXPECT_EQ(Game.ThinkingDuringMove, 0);
    EXPECT_EQ(Player.Asked.size(), 1u) << "the user is to move again";
}

// The player learns how the game got to its position, so that it sees repetitions coming.
TEST_F(OutsidePlayerCoupling, ThePlayerIsToldTheMovesSinceTheRecordBegan) {
    ASSERT_TRUE(Game.Move("g1f3"));
    Player.Answer(Player.Asked.back(), "g8f6");
    ASSERT_TRUE(Game.Move("f3g1"));
    EXPECT_EQ(Player.Lines.back().StartFen, Start);
    EXPECT_EQ(Player.Lines.back().Moves, (std::vector<std::string>{"g1f3", "g8f6", "f3g1"}));
    // Taken back, the line is the one the board shows.
    Game.TakeBack();
    ASSERT_TRUE(Game.Move("e2e4"));
    EXPECT_EQ(Player.Lines.back().Moves, (std::vector<std::string>{"g1f3", "g8f6", "e2e4"}));

    // A loaded position is the start of its own record; promotions carry their piece.
    Game.SetUp("8/1P6/7k/8/8/8/6p1/4K3 w - - 0 30");
    ASSERT_TRUE(Game.Move("b7b8"));
    Player.Answer(Player.Asked.back(), "g2g1", 'n');
    ASSERT_TRUE(Game.Move("b8b7"));
    EXPECT_EQ(Player.Lines.back().StartFen, "8/1P6/7k/8/8/8/6p1/4K3 w - - 0 30");
    EXPECT_EQ(Player.Lines.back().Moves, (std::vector<std::string>{"b7b8q", "g2g1n", "b8b7"}));

    // A piece put on the board by hand leaves a position no recorded move leads to.
    Player.Answer(Player.Asked.back(), "h6h5");
    Game.StopThinking();
    std::string placement = Game.Position();
    placement[8] = 'p';
    Game.SetPosition(placement);
    ASSERT_TRUE(Game.Move("b7a8"));
    EXPECT_TRUE(Player.Lines.back().StartFen.empty());
    EXPECT_EQ(Player.Asked.back(), Game.Fen());
}

TEST_F(OutsidePlayerCoupling, APromotionTakesThePiecesChosenByThePlayer) {
    Game.SetOutsidePlayer(nullptr);
    Game.SetUp("4k3/8/8/8/8/8/1p6/4K2R w - - 0 1");
    Game.SetOutsidePlayer(&Player);
    ASSERT_TRUE(Game.Move("h1h2"));
    Player.Answer(Player.Asked.back(), "b2b1", 'n');
    EXPECT_EQ(Game.SquareLetter(B1), 'n');
    EXPECT_EQ(Game.PromotionPiece(), 'q') << "the board's own rule is kept for other moves";
}

// Every operation that stops the engine stops the player; a move it sends afterwards for the
// old position is dropped.
TEST_F(OutsidePlayerCoupling, StoppedPlayersLateMovesAreDropped) {
    struct Case {
        const char* Name;
        void (*Act)(CoupledGame&);
    };
    const Case cases[] = {
        {"take-back", [](CoupledGame& g) { g.TakeBack(); }},
        {"new game", [](CoupledGame& g) { g.NewGame(); }},
        {"changing sides", [](CoupledGame& g) {
             g.SetComputerPlaysBlack(false);
             g.SetComputerPlaysWhite(true);
         }},
        {"loading", [](CoupledGame& g) { g.SetUp("4k3/8/8/8/8/8/4P3/4K3 b - - 0 1"); }},
        {"a position for the same side", [](CoupledGame& g) { g.SetUp("rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq - 0 1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Game.SetComputerPlaysWhite(false);
        Game.SetComputerPlaysBlack(true);
        Game.SetUp(Start);
        Game.Moves.clear();
        const int stops = Player.Stops;
        ASSERT_TRUE(Game.Move("e2e4"));
        ASSERT_TRUE(Player.Searching);
        c.Act(Game);
        EXPECT_EQ(Player.Stops, stops + 1);
        EXPECT_FALSE(Game.Thinking());
        const std::string after = Game.Fen();
        Player.Answer(AfterE4, "e7e5");
        EXPECT_EQ(Game.Fen(), after);
        EXPECT_EQ(Game.Moves.size(), 1u);
    }
}

TEST_F(OutsidePlayerCoupling, AFailedPlayerIsLetGoAndTheEngineThreadAnswers) {
    ASSERT_TRUE(Game.Move("e2e4"));
    Player.Fail();
    ASSERT_EQ(Failures.size(), 1u);
    EXPECT_EQ(Failures[0], "Die Engine „Scripted“ ist abgestürzt.");
    EXPECT_EQ(Game.OutsidePlayer(), nullptr);
    EXPECT_FALSE(bool(Player.OnMove)) << "the game no longer listens to it";
    Game.Serve([&] { return Game.Moves.size() == 2; });
    Game.ServeUntilParked();
    EXPECT_EQ(Game.Moves[0], "e2e4");
    EXPECT_TRUE(Game.WhiteToMove());
    ASSERT_TRUE(Game.Move("d2d4"));
    Game.Serve([&] { return Game.Moves.size() == 4; });
    EXPECT_EQ(Player.Asked.size(), 1u);
}

TEST_F(OutsidePlayerCoupling, PriorityGoesToThePlayerAtOnceAndWhenItIsSet) {
    Game.SetThinkingPriority(tpLowest);
    EXPECT_EQ(Player.Priority, tpLowest);
    ScriptedPlayer second;
    Game.SetOutsidePlayer(&second);
    EXPECT_EQ(second.Priority, tpLowest);
    Game.SetOutsidePlayer(nullptr);
}

TEST_F(OutsidePlayerCoupling, AnotherPlayerSetWhileTheComputerIsToMoveTakesOverTheSearch) {
    Game.SetComputerPlaysBlack(false);
    ASSERT_TRUE(Game.Move("e2e4"));
    EXPECT_TRUE(Player.Asked.empty());
    Game.SetComputerPlaysBlack(true);
    ASSERT_EQ(Player.Asked, std::vector<std::string>{AfterE4});
    ScriptedPlayer second;
    Game.SetOutsidePlayer(&second);
    EXPECT_EQ(Player.Stops, 1);
    EXPECT_FALSE(bool(Player.OnMove));
    ASSERT_EQ(second.Asked, std::vector<std::string>{AfterE4});
    second.Answer(AfterE4, "g8f6");
    EXPECT_EQ(Game.Moves, (std::vector<std::string>{"e2e4", "g8f6"}));
    EXPECT_TRUE(Game.Thread()->Suspended());
    Game.SetOutsidePlayer(nullptr);
}

} // namespace
