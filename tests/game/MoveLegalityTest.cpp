// Legality of single moves: tables of position, move and verdict.

#include "GameRecorder.h"

#include <gtest/gtest.h>

namespace {
// One table row: why labels a failure, fen is the position, move gives the from square and the to
// square as two square names each, and legal is the verdict IsLegalMove must return.
struct LegalityCase {
    const char* why;
    const char* fen;
    const char* move;
    bool legal;
};

// Each row is checked on its own freshly loaded game, so the order of rows does not matter. The
// groups go from plain moves in the start position through pawn rules, castling (f1 and g1 must be
// empty and not attacked, and the king must not be in check, while an attacked b1 does not stop
// queenside castling), moves that leave the own king in check, and positions missing a king.
const LegalityCase Cases[] = {
    {"pawn double step", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", true},
    {"pawn single step", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e3", true},
    {"knight", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3", true},
    {"pawn three steps", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e5", false},
    {"black piece on white's turn", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e7e5",
     false},
    {"blocked bishop", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "f1c4", false},
    {"castling through pieces", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e1g1", false},
    {"from an empty square", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e4e5", false},
    {"capture own piece", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "d1d2", false},

    {"en passant onto the empty square", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5d6", true},
    {"no en passant without the square", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 2", "e5d6", false},
    {"black en passant", "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 2", "e4d3", true},
    {"double step over a piece", "4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", "e2e4", false},
    {"double step not from the start rank", "4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", "e3e5", false},
    {"pawn takes diagonally", "4k3/8/8/8/8/3n4/4P3/4K3 w - - 0 1", "e2d3", true},
    {"pawn does not take straight", "4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", "e2e3", false},
    {"pawn may not step back", "4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", "e3e2", false},
    {"promotion step", "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8", true},
    {"promotion with capture", "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7a8", true},

    {"kingside castling", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", true},
    {"castling without the right", "4k3/8/8/8/8/8/8/4K2R w Q - 0 1", "e1g1", false},
    {"castling without the rook", "4k3/8/8/8/8/8/8/4K2N w K - 0 1", "e1g1", false},
    {"castling with f1 occupied", "4k3/8/8/8/8/8/8/4KB1R w K - 0 1", "e1g1", false},
    {"castling with g1 occupied", "4k3/8/8/8/8/8/8/4K1NR w K - 0 1", "e1g1", false},
    {"castling out of check", "4k3/8/8/8/8/8/4r3/4K2R w K - 0 1", "e1g1", false},
    {"castling through an attacked f1", "4k3/8/8/8/8/8/5r2/4K2R w K - 0 1", "e1g1", false},
    {"castling into an attacked g1", "4k3/8/8/8/8/8/6r1/4K2R w K - 0 1", "e1g1", false},
    {"queenside castling with b1 attacked", "4k3/8/8/8/8/8/1r6/R3K3 w Q - 0 1", "e1c1", true},
    {"queenside castling with b1 occupied", "4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", "e1c1", false},
    {"black queenside castling", "r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", true},
    {"black castling through a pawn attack", "4k2r/6P1/8/8/8/8/8/4K3 b k - 0 1", "e8g8", false},

    {"move that leaves the king in check", "4k3/8/8/8/8/8/4r3/3RK3 w - - 0 1", "d1d2", false},
    {"pinned piece", "4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", "e2d3", false},
    {"pinned piece along the pin", "4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1", "e2e7", true},
    {"king next to the enemy king", "8/8/8/3k4/8/3K4/8/8 w - - 0 1", "d3d4", false},
    {"king takes an unprotected attacker", "4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", "e1e2", true},
    {"king takes a protected attacker", "4k3/4r3/8/8/8/8/4r3/4K3 w - - 0 1", "e1e2", false},
    {"knight jumps over pieces", "4k3/8/8/8/8/8/PPP5/1N2K3 w - - 0 1", "b1c3", true},
    {"rook blocked", "4k3/8/8/8/8/8/P7/R3K3 w - - 0 1", "a1a3", false},
    {"queen diagonal", "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", "a1h8", true},
    {"queen is no knight", "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", "a1b3", false},

    // An en-passant capture that uncovers the own king along the rank is refused.
    {"en passant exposing the king", "8/8/8/r2pP2K/8/8/8/k7 w - d6 0 2", "e5d6", false},
    {"en passant that takes the checking pawn", "8/8/8/3pP3/4K3/8/8/k7 w - d6 0 2", "e5d6", true},

    {"no black king: black cannot move", "8/8/8/8/8/8/3p4/K7 b - - 0 1", "d2d1", false},
    {"no white king: patterns alone", "k7/8/8/8/8/8/8/1R6 w - - 0 1", "b1b7", true},
};

// ASSERT on SetFen ends the whole test at the first position that does not parse and prints the
// parser's error. EXPECT on the verdict lets the loop go on, so every wrong row is reported in one
// run.
TEST(MoveLegality, Table) {
    for (const auto& c : Cases) {
        // A new game for each row keeps castling rights, the en-passant square and the side to
        // move from leaking between rows.
        TChessGame g;
        std::string error;
        ASSERT_TRUE(g.SetFen(c.fen, &error)) << c.why << ": " << error;
        const std::string m = c.move;
        // The move string is split into halves: "e5d6" gives the from square "e5" (substr(0, 2))
        // and the to square "d6" (substr(2, 2)).
        EXPECT_EQ(g.IsLegalMove(SquareFromName(m.substr(0, 2)), SquareFromName(m.substr(2, 2))), c.legal)
            << c.why << " (" << c.fen << ", " << c.move << ")";
    }
}

// The FEN of every row carries "-" for en passant, and the square is set afterwards through
// SetEnPassant. The capture is accepted only when an enemy pawn stands right behind the square, as
// seen from the mover. A set square for the other side does not disturb an ordinary pawn step.
TEST(MoveLegality, AHandSetEnPassantSquareCountsOnlyWithThePawnThatPassedIt) {
    // enPassant is added to the row because it cannot come from the FEN here.
    const struct {
        const char* why;
        const char* fen;
        Square enPassant;
        const char* move;
        bool legal;
    } cases[] = {
        {"no pawn passed f6", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", F6, "e5f6", false},
        {"the pawn that passed d6", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", D6, "e5d6", true},
        {"a white pawn beside the square", "4k3/8/8/3PP3/8/8/8/4K3 w - - 0 1", D6, "e5d6", false},
        {"a black knight instead of the pawn", "4k3/8/8/3nP3/8/8/8/4K3 w - - 0 1", D6, "e5d6", false},
        {"black: no pawn passed c3", "4k3/8/8/8/3Pp3/8/8/4K3 b - - 0 1", C3, "d4c3", false},
        {"black: the pawn that passed d3", "4k3/8/8/8/3Pp3/8/8/4K3 b - - 0 1", D3, "e4d3", true},
        {"the square of the wrong side", "4k3/8/8/8/3Pp3/8/8/4K3 w - - 0 1", D6, "d4d5", true},
    };
    for (const auto& c : cases) {
        TChessGame g;
        ASSERT_TRUE(g.SetFen(c.fen)) << c.why;
        // The getter must give back exactly the square that was set, even for F6 with no pawn
        // behind it. The refusal therefore has to come from IsLegalMove checking for the pawn, not
        // from the setter dropping the square.
        g.SetEnPassant(c.enPassant);
        ASSERT_EQ(g.EnPassant(), c.enPassant) << c.why;
        const std::string m = c.move;
        EXPECT_EQ(g.IsLegalMove(SquareFromName(m.substr(0, 2)), SquareFromName(m.substr(2, 2))), c.legal)
            << c.why;
    }
    // A pawn taking a piece that stands on the en-passant square takes that piece alone.
    RecordingGame g;
    // A black knight stands on d6, the set en-passant square, with the black pawn on d5 behind it.
    ASSERT_TRUE(g.SetFen("4k3/8/3n4/3pP3/8/8/8/4K3 w - - 0 1"));
    g.SetEnPassant(D6);
    // e5 takes d6 as an ordinary capture of the knight.
    ASSERT_TRUE(g.PerformMove(E5, D6));
    // The expected FEN still has the black pawn on d5. It has black to move and "-" as the
    // en-passant field, so the square is cleared once the move is made.
    EXPECT_EQ(g.Fen(), "4k3/8/3P4/3p4/8/8/8/4K3 b - - 0 1");
}

// Each query below must undo any trial move it makes. After 66 × 66 = 4356 pairs, which include 0
// and 65 just outside the board, the position must read back unchanged and still have a legal
// move.
TEST(MoveLegality, TestsHaveNoSideEffects) {
    TChessGame g;
    ASSERT_TRUE(g.SetFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
    const std::string fen = g.Fen();
    for (int a = 0; a <= 65; ++a)
        for (int b = 0; b <= 65; ++b) {
            g.IsLegalMove(a, b);
            g.WhiteKingAttackedAfter(a, b);
            g.BlackKingAttackedAfter(a, b);
        }
    EXPECT_TRUE(g.HasLegalMove());
    EXPECT_EQ(g.Fen(), fen);
}

TEST(MoveLegality, DegenerateArgumentsAreRefused) {
    TChessGame g;
    // A move from a square onto itself is refused for every square from A8 to H1.
    for (int s = A8; s <= H1; ++s) EXPECT_FALSE(g.IsLegalMove(s, s));
    // 0 and 65 lie just outside the board's square range, and -1 and 1000 lie far outside it. Each
    // is refused as either end of a move.
    for (int s : {0, 65, -1, 1000}) {
        EXPECT_FALSE(g.IsLegalMove(s, E4));
        EXPECT_FALSE(g.IsLegalMove(E2, s));
    }
}

// When from equals to, nothing moves, so the answer describes the current position.
TEST(MoveLegality, AttackedAfterWithTheSameSquareTestsTheCurrentPosition) {
    TChessGame g;
    ASSERT_TRUE(g.SetFen("4k3/8/8/8/8/8/4r3/4K3 w - - 0 1"));
    EXPECT_TRUE(g.WhiteKingAttackedAfter(E1, E1));
    EXPECT_FALSE(g.BlackKingAttackedAfter(E1, E1));
    // The king goes to d1, which lies diagonal to the rook on e2 and is not on its file.
    EXPECT_FALSE(g.WhiteKingAttackedAfter(E1, D1)) << "d1 is not on the rook's file";
    // SetFen accepts this position with no black king, which allows a missing king to be queried.
    ASSERT_TRUE(g.SetFen("8/8/8/8/8/8/8/4K3 w - - 0 1"));
    EXPECT_FALSE(g.WhiteKingAttackedAfter(E1, E1));
    EXPECT_TRUE(g.BlackKingAttackedAfter(E1, E1)) << "a missing black king counts as attacked";
}

// One row: a position and whether the side to move has any legal move.
struct GameEndCase {
    const char* why;
    const char* fen;
    bool hasLegalMove;
};

// HasLegalMove is false for checkmate and for stalemate alike. It is also false when the side to
// move has no king, which matches the refused d2d1 in the legality table.
TEST(MoveLegality, HasLegalMove) {
    const GameEndCase cases[] = {
        {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true},
        {"checkmate", "r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4", false},
        {"stalemate", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", false},
        {"no black king", "8/8/8/8/8/8/3p4/K7 b - - 0 1", false},
    };
    for (const auto& c : cases) {
        TChessGame g;
        ASSERT_TRUE(g.SetFen(c.fen)) << c.why;
        EXPECT_EQ(g.HasLegalMove(), c.hasLegalMove) << c.why;
    }
}

// moves is a space-separated list of four-character moves passed to Play.
struct RepetitionCase {
    const char* why;
    const char* fen;
    const char* moves;
    bool repeated;
};

// Positions count as equal only when placement, side to move, castling rights and a usable
// en-passant square all match. In the knight shuffle the start position occurs after 0, 4 and 8
// half-moves, so eight half-moves make a third occurrence and four make only a second. In the rook
// line, the position with rooks on g1 and g8 and only queenside rights first appears after four
// half-moves. It comes back after eight and after twelve, so ten half-moves are not enough. After
// d7d5 beside the white pawn on e5 the en-passant square is usable, so that first position differs
// from its two later copies. Without the e5 pawn the square is ignored, and there are three
// matches.
TEST(Repetition, CountsTheSamePositionWithTheSameRights) {
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const RepetitionCase cases[] = {
        {"knight shuffle, third time", start, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", true},
        {"knight shuffle, second time", start, "g1f3 g8f6 f3g1 f6g8", false},
        {"same placement with the other side to move does not count", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1",
         "a1a3 e8e7 a3a2 e7e8 a2a1 e8e7 a1a3 e7e8 a3a2 e8e7 a2a1 e7e8", false},
        {"lost castling rights make another position", start,
         "g1f3 g8f6 h1g1 h8g8 g1h1 g8h8 h1g1 h8g8 g1h1 g8h8", false},
        {"...until it recurs itself", start,
         "g1f3 g8f6 h1g1 h8g8 g1h1 g8h8 h1g1 h8g8 g1h1 g8h8 h1g1 h8g8", true},
        {"a usable en-passant capture makes another position", "4k1n1/3p4/8/4P3/8/8/8/4K1N1 b - - 0 1",
         "d7d5 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", false},
        {"an en-passant square nobody can use does not", "4k1n1/3p4/8/8/8/8/8/4K1N1 b - - 0 1",
         "d7d5 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", true},
    };
    for (const auto& c : cases) {
        RecordingGame g;
        ASSERT_TRUE(g.SetFen(c.fen)) << c.why;
        ASSERT_TRUE(g.Play(c.moves)) << c.why;
        EXPECT_EQ(g.IsThreefoldRepetition(), c.repeated) << c.why;
        // While a repetition stands, nothing moves.
        EXPECT_EQ(g.HasLegalMove(), !c.repeated) << c.why;
    }
}
} // namespace
