// Positions that play never reaches but the board can be given: no kings, pawns on their own
// last rank, crowds of queens, endless checks. The engine must search them without reading
// or writing outside its tables (the sanitizer build watches), and come back to the root.

#include "EngineFixture.h"

using namespace engine;

namespace {
struct OddCase {
    const char* Name;
    std::array<std::string, 8> Rows;
    bool WhiteToMove;
    CastleSet Castling;
    Square EnPassant;
    int Depth = 4;
    // The root score as material says it, for the side to move; the whole range where
    // material alone does not tell.
    int Low = -Infinity + 1, High = Infinity - 1;
};

const OddCase Cases[] = {
    // Qxd5: a queen and a pawn against a pawn, +900.
    {"no kings at all", {"        ", "  p     ", "        ", "   q    ", "    Q   ", "        ", "     P  ", "        "}, true, {}, None, 4, 800, 1300},
    {"only Black has a king", {"    k   ", "pppppppp", "        ", "        ", "        ", "        ", "        ", "   Q R  "}, false, {}, None},
    // Each side the other's mirror image: level.
    {"pawns on their own last rank", {"PPPPPPPP", "    k   ", "        ", "        ", "        ", "        ", "    K   ", "pppppppp"}, true, {}, None, 4, 0, 0},
    {"pawns on the wrong first rank", {"pppp  k ", "        ", "        ", "        ", "        ", "        ", "        ", "PPPP  K "}, false, {}, None, 4, 0, 0},
    // Four queens against five: a queen down, -900.
    {"queens everywhere", {"qqq k qq", "        ", "        ", "        ", "        ", "        ", "        ", "QQ  K QQ"}, true, CastleSet::All(), None, 3, -1150, -650},
    // Qxf3: a queen against a bare king, +900.
    {"long checks against bare kings", {"k       ", "        ", "  Q     ", "        ", "        ", "     q  ", "        ", "       K"}, true, {}, None, 4, 800, 1100},
    {"several kings a side", {"k k k   ", "        ", "        ", "   RR   ", "        ", "        ", "        ", "K   K  K"}, true, CastleSet::All(), None},
    // A bare king against a rook: -500.
    {"rights without their pieces", {"   k    ", "        ", "        ", "        ", "        ", "        ", "        ", " r  K  "}, true, CastleSet::All(), A6, 4, -700, -350},
    {"en passant on a first rank", {"    k   ", "        ", "        ", "        ", "        ", "        ", "        ", "  pP  K "}, false, {}, C1},
    {"kings in check on both sides", {"R   k  r", "        ", "        ", "        ", "        ", "        ", "        ", "r   K  R"}, true, {}, None},
};
} // namespace

class OddPosition : public testing::TestWithParam<OddCase> {};

TEST_P(OddPosition, SearchesSafelyAndReturnsToTheRoot) {
    const OddCase& c = GetParam();
    auto chess = EngineWithRows(c.Rows, c.WhiteToMove, c.Castling, c.EnPassant);
    const PositionSnapshot root = Snapshot(*chess);

    // Perft walks every line and takes every move back.
    const std::uint64_t nodes = chess->Perft(2);
    EXPECT_EQ(Snapshot(*chess), root);

    chess->Think(c.Depth);
    EXPECT_EQ(Snapshot(*chess), root);
    EXPECT_EQ(chess->FCompletedDepth, c.Depth);
    const auto legal = LegalMoveTexts(*chess);
    if (legal.empty()) {
        EXPECT_EQ(nodes, 0u);
        return;
    }
    EXPECT_NE(std::find(legal.begin(), legal.end(), MoveText(chess->FPV[0][0])), legal.end())
        << "the move to play is one of the legal moves";
    // A side with a legal move is not mated where it stands, and no move wins the king
    // outright: the score lies strictly inside the bounds, which only a search that gave
    // up on every move would return.
    EXPECT_GT(chess->FBestScore, -Infinity);
    EXPECT_LT(chess->FBestScore, Infinity);
    EXPECT_GE(chess->FBestScore, c.Low);
    EXPECT_LE(chess->FBestScore, c.High);
    // The root's score is the chosen move's own: searched alone, to the same depth, it
    // scores the same.
    auto alone = EngineWithRows(c.Rows, c.WhiteToMove, c.Castling, c.EnPassant);
    alone->FRootMoves[0] = chess->FPV[0][0];
    alone->FRootMoveCount = 1;
    alone->Think(c.Depth);
    EXPECT_EQ(MoveText(alone->FPV[0][0]), MoveText(chess->FPV[0][0]));
    EXPECT_EQ(alone->FBestScore, chess->FBestScore) << MoveText(chess->FPV[0][0]);
}

INSTANTIATE_TEST_SUITE_P(Positions, OddPosition, testing::ValuesIn(Cases), [](const auto& info) {
    std::string name = info.param.Name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(OddPositionRules, PawnsOnTheirLastRankNeitherMoveNorAttack) {
    auto chess = EngineWithRows({"P      k", "        ", "        ", "        ", "        ", "        ", "        ", "K      p"},
                                true);
    for (const auto& m : GeneratedMoves(*chess)) EXPECT_NE(m.Text.substr(0, 2), "a8") << m;
    EXPECT_FALSE(chess->IsAttacked(SquareIndex("b7"), White));
    chess->FSide = Black;
    chess->FXSide = White;
    for (const auto& m : GeneratedMoves(*chess)) EXPECT_NE(m.Text.substr(0, 2), "h1") << m;
    EXPECT_FALSE(chess->IsAttacked(SquareIndex("g2"), Black));
}

TEST(OddPositionRules, TwoQueensChasingABareKingFindTheMate) {
    // Checks extend the search and every evasion is searched below the horizon, so these
    // lines run long.
    // The queen on e1 gives check with White to move: the FEN reader would refuse this.
    auto chess = EngineWithRows({"", "", "", "    k   ", "", "", "", "K  QQ   "}, true);
    const PositionSnapshot root = Snapshot(*chess);
    chess->Think(4);
    EXPECT_EQ(Snapshot(*chess), root);
    EXPECT_EQ(chess->FBestScore, 10000 - 5) << "two queens mate a bare king in three";
}

TEST(OddPositionRules, PawnsOnTheirFirstRankStepOnceAndNeverTwice) {
    const struct {
        const char* fen;
        const char* pawn;
        std::vector<std::string> moves;
    } cases[] = {
        {"8/8/8/8/7k/8/5K2/6P1 w - - 0 1", "g1", {"g1g2"}},
        {"1p6/8/8/8/7k/8/5K2/8 b - - 0 1", "b8", {"b8b7"}},
        {"8/8/8/8/7k/8/5KP1/6P1 w - - 0 1", "g1", {}},
    };
    for (const auto& c : cases) {
        auto chess = EngineAt(c.fen);
        std::vector<std::string> pawnMoves;
        for (const auto& m : LegalMoveTexts(*chess))
            if (m.substr(0, 2) == c.pawn) pawnMoves.push_back(m);
        EXPECT_EQ(pawnMoves, c.moves) << c.fen;
    }
    // The search of the position that once chose the double step g1g3.
    auto chess = EngineAt("8/8/8/8/7k/8/5K2/6P1 w - - 0 1");
    chess->Think(2);
    EXPECT_NE(MoveText(chess->FPV[0][0]), "g1g3");
}
