// A node in check tries its answers in the order the whole list's picking gives them, but
// finds them from their destinations and only counts the rest of the list. Both shortcuts
// must agree with the whole list: the count with its length, the answers with the moves the
// search would try from it, in the same order wherever the scores decide it.

#include "EngineFixture.h"
#include "MovePicking.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Positions for the count: a table of the awkward ones and the positions of random games.
const char* const CountedFens[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
    "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2",
    "1k6/8/8/8/8/8/QQQQQ3/QQQQQK2 b - - 0 1",
    "K7/8/8/8/8/8/qqqqq3/qqqqqk2 w - - 0 1",
};

std::vector<std::unique_ptr<TChessEngine>> CountedPositions() {
    std::vector<std::unique_ptr<TChessEngine>> positions;
    for (const char* fen : CountedFens) positions.push_back(EngineAt(fen));
    // Pawns on their own last rank and no kings at all, which only the rows can set up.
    positions.push_back(EngineWithRows({"P  p   P", "   p    ", "", "", "", "", "    P   ", "p  P   p"}, true));
    positions.push_back(EngineWithRows({"P  p   P", "   p    ", "", "", "", "", "    P   ", "p  P   p"}, false));
    return positions;
}

// Plays random legal moves from a position, handing every position on the way to visit.
template <class Visit> void RandomGame(const std::string& fen, unsigned seed, int plies, Visit visit) {
    auto chess = EngineAt(fen);
    std::mt19937 random(seed);
    std::vector<TEngineMove> moves(engine::MaxMovesPerPosition);
    for (int ply = 0; ply < plies; ++ply) {
        visit(*chess);
        const int n = chess->LegalMoves(moves.data(), int(moves.size()));
        if (n == 0) return;
        ASSERT_TRUE(chess->PlayRootMove(moves[std::size_t(random() % unsigned(n))]));
    }
}

void ExpectCountMatchesList(TChessEngine& chess, const std::string& where) {
    const int counted = chess.CountMoves();
    chess.GenerateMoves();
    EXPECT_EQ(counted, chess.FListEnd[chess.FPly] - chess.FListStart[chess.FPly]) << where;
}

TEST(CheckAnswers, CountIsTheLengthOfTheWholeList) {
    int k = 0;
    for (auto& chess : CountedPositions()) ExpectCountMatchesList(*chess, "position " + std::to_string(k++));
    for (unsigned seed = 1; seed <= 40; ++seed)
        RandomGame(CountedFens[seed % 3], seed, 120, [&, ply = 0](TChessEngine& chess) mutable {
            ExpectCountMatchesList(chess, "game " + std::to_string(seed) + " ply " + std::to_string(ply++));
        });
}

// What the search tries in check from the whole list: the picked entries that may answer the
// check (a king's move, a move to the checker or between it and the king, en passant), less
// castling, which is never an answer.
std::vector<ListedMove> TriedFromWholeList(TChessEngine& chess, std::uint64_t evasions) {
    chess.GenerateMoves();
    const int p = chess.FPly;
    std::vector<std::int64_t> keys(engine::MoveStackSize);
    std::vector<std::int16_t> slots(engine::MoveStackSize);
    TSplitPicker picker(chess.FMoves, chess.FListStart[p], chess.FListEnd[p], keys.data(), slots.data(), 0);
    std::vector<ListedMove> tried;
    for (int i = chess.FListStart[p]; i < chess.FListEnd[p]; ++i) {
        picker.Next(i);
        const TEngineMove m = chess.FMoves[i].Move;
        const bool answers = ((evasions >> m.To) & 1) || chess.FPiece[m.From] == engine::King || (m.Flags & engine::mfEnPassant);
        if (answers && !(m.Flags & engine::mfCastle)) tried.push_back({MoveText(m), m.Flags, chess.FMoves[i].Score});
    }
    return tried;
}

// Histories the picking meets: none yet, a few small counts with many ties, most moves counted.
void FillHistory(TChessEngine& chess, std::mt19937& random, int kind) {
    for (auto& row : chess.FHistory)
        for (auto& h : row) {
            const unsigned r = random();
            h = kind == 0 ? 0 : kind == 1 ? (r % 4 == 0 ? int(r / 4 % 3) : 0) : int(r % 40);
        }
}

TEST(CheckAnswers, AnswersComeInTheOrderOfTheWholeList) {
    int checked = 0, tied = 0;
    for (unsigned seed = 1; seed <= 300 && checked < 1500; ++seed) {
        std::mt19937 random(seed * 7919);
        RandomGame(CountedFens[seed % 3], seed, 150, [&](TChessEngine& chess) {
            if (!chess.InCheck(chess.FSide)) return;
            for (int kind = 0; kind < 3; ++kind) {
                FillHistory(chess, random, kind);
                const std::uint64_t evasions = chess.EvasionSquares();
                const std::vector<ListedMove> expected = TriedFromWholeList(chess, evasions);

                int count = -1;
                const int distinct = chess.GenerateCheckAnswers(evasions, count);
                const int start = chess.FListStart[chess.FPly];
                std::vector<ListedMove> answers;
                for (int i = start; i < start + count; ++i)
                    answers.push_back({MoveText(chess.FMoves[i].Move), chess.FMoves[i].Move.Flags, chess.FMoves[i].Score});
                const std::string where = "seed " + std::to_string(seed) + " history " + std::to_string(kind);

                // The same moves with the same scores, highest first.
                ASSERT_EQ(answers.size(), expected.size()) << where;
                EXPECT_TRUE(std::is_permutation(answers.begin(), answers.end(), expected.begin())) << where;
                for (int i = 1; i < count; ++i) EXPECT_GE(answers[i - 1].Score, answers[i].Score) << where;

                // The leading answers in the whole list's order; the rest, all scoring at or below the
                // tie, follow in the whole list's order too, as the search takes them from it.
                ASSERT_LE(distinct, count) << where;
                std::vector<ListedMove> resumed(answers.begin(), answers.begin() + distinct);
                if (distinct < count)
                    for (const auto& m : expected)
                        if (m.Score <= answers[std::size_t(distinct)].Score) resumed.push_back(m);
                EXPECT_EQ(resumed, expected) << where;
                if (distinct < count) {
                    ++tied;
                    EXPECT_EQ(answers[std::size_t(distinct)].Score, answers[std::size_t(distinct) + 1].Score) << where;
                }
                ++checked;
            }
        });
    }
    // Enough positions in check, and both kinds of answer lists among them.
    EXPECT_GE(checked, 1000);
    EXPECT_GT(tied, 100);
    EXPECT_GT(checked - tied, 100);
}

} // namespace
