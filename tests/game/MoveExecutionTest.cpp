// Executing moves: the state afterwards, the events in their order, and the redraws.

#include "GameRecorder.h"

#include <gtest/gtest.h>

namespace {
using Strings = std::vector<std::string>;

// Plays moves with PerformMove and PlayerMove and checks the board, the history records, castling
// rights, the game-over flag, engine stop and start calls, and the exact order of events and
// redraws that RecordingGame writes down. Each event case builds a fresh game, optionally from a
// FEN, plays the lead-in moves, clears the recorder and then performs only the move under test. In
// the cases the events follow one order: LegalMove, Capture, Promotion, Castle, Check, Mate or
// StaleMate, NoMatingMaterial or ThreefoldPosition, Draw, then Paint.
struct EventCase {
    const char* why;
    const char* fen;     // nullptr: the start position
    const char* before;  // moves played first
    const char* move;
    Strings events;
};

// The Castle handler reads f1 and d8, so 'R' on f1 or 'r' on d8 shows the rook has already moved
// when OnCastle runs. Minor pieces that cannot mate raise NoMatingMaterial on any move, even
// without a capture, while bishop and knight together raise nothing. The knight shuffle brings the
// start position back a third time at move 5 with White to move.
const EventCase Cases[] = {
    {"a plain pawn move", nullptr, "", "e2e4", {"LegalMove e2e4", "Paint"}},
    {"scholar's mate",
     nullptr,
     "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6",
     "h5f7",
     {"LegalMove h5f7", "Capture h5f7 p", "Check h5f7", "Mate h5f7", "Paint"}},
    {"fool's mate: White is mated",
     nullptr,
     "f2f3 e7e5 g2g4",
     "d8h4",
     {"LegalMove d8h4", "Check d8h4", "Mate d8h4", "Paint"}},
    {"Black stalemates White",
     "K7/8/8/8/8/8/8/1q5k b - - 0 1",
     "",
     "b1b6",
     {"LegalMove b1b6", "StaleMate b1b6", "Draw", "Paint"}},
    {"en passant",
     "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2",
     "",
     "e5d6",
     {"LegalMove e5d6", "Capture e5d6 p", "Paint"}},
    {"black en passant",
     "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 2",
     "",
     "e4d3",
     {"LegalMove e4d3", "Capture e4d3 P", "Paint"}},
    {"promotion with capture",
     "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1",
     "",
     "b7a8",
     {"LegalMove b7a8", "Capture b7a8 r", "Promotion b7a8 q", "Check b7a8", "Paint"}},
    {"castling",
     "r3k3/8/8/8/8/8/8/4K2R w K - 0 1",
     "",
     "e1g1",
     {"LegalMove e1g1", "Castle e1g1 rook on f1:R d8: ", "Paint"}},
    {"black castles long",
     "r3k3/8/8/8/8/8/8/4K2R b q - 0 1",
     "",
     "e8c8",
     {"LegalMove e8c8", "Castle e8c8 rook on f1:  d8:r", "Paint"}},
    {"stalemate",
     "7k/8/6K1/8/8/8/8/5Q2 w - - 0 1",
     "",
     "f1f7",
     {"LegalMove f1f7", "StaleMate f1f7", "Draw", "Paint"}},
    {"bare kings",
     "4k3/8/8/8/8/8/3n4/4K3 w - - 0 1",
     "",
     "e1d2",
     {"LegalMove e1d2", "Capture e1d2 n", "NoMatingMaterial", "Draw", "Paint"}},
    {"bishop against knight: every move",
     "4k3/8/8/8/8/8/3n4/4KB2 w - - 0 1",
     "",
     "f1e2",
     {"LegalMove f1e2", "NoMatingMaterial", "Draw", "Paint"}},
    {"bishop and knight can mate",
     "4k3/8/8/8/8/8/8/3NKB2 w - - 0 1",
     "",
     "f1e2",
     {"LegalMove f1e2", "Paint"}},
    {"knight shuffle",
     nullptr,
     "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1",
     "f6g8",
     {"LegalMove f6g8", "ThreefoldPosition", "Draw", "Paint"}},

    // Check and mate are judged on the finished move.
    {"check by the castling rook",
     "5k2/8/8/8/8/8/8/4K2R w K - 0 1",
     "",
     "e1g1",
     {"LegalMove e1g1", "Castle e1g1 rook on f1:R d8: ", "Check e1g1", "Paint"}},
    {"mate by the promoted queen",
     "k7/7P/1K6/8/8/8/8/8 w - - 0 1",
     "",
     "h7h8",
     {"LegalMove h7h8", "Promotion h7h8 q", "Check h7h8", "Mate h7h8", "Paint"}},
    {"check uncovered by the pawn taken en passant",
     "8/8/8/k2pP2R/8/8/8/4K3 w - d6 0 2",
     "",
     "e5d6",
     {"LegalMove e5d6", "Capture e5d6 p", "Check e5d6", "Paint"}},
};

TEST(MoveExecution, EventsInTheirOrder) {
    for (const auto& c : Cases) {
        RecordingGame g;
        if (c.fen) {
            ASSERT_TRUE(g.SetFen(c.fen)) << c.why;
        }
        ASSERT_TRUE(g.Play(c.before)) << c.why;
        g.Clear();
        const std::string m = c.move;
        // Only this move's events are compared, because Clear dropped those of the FEN and the
        // lead-in.
        ASSERT_TRUE(g.PerformMove(SquareFromName(m.substr(0, 2)), SquareFromName(m.substr(2, 2)))) << c.why;
        EXPECT_EQ(Joined(g.Events), Joined(c.events)) << c.why;
    }
}

TEST(MoveExecution, FirstMovesUpdateTheState) {
    RecordingGame g;
    ASSERT_TRUE(g.PerformMove(E2, E4));
    EXPECT_EQ(g.SquareLetter(E4), 'P');
    EXPECT_EQ(g.SquareLetter(E2), ' ');
    EXPECT_FALSE(g.WhiteToMove());
    EXPECT_EQ(g.CurrentMove(), 1);
    EXPECT_EQ(g.EnPassant(), E3);
    // The record at (1, White) holds the position before the first move together with the move
    // played from it; the record at (1, Black) holds the position after it, with the new en
    // passant square E3.
    const MoveInfo& before = g.HistoryRecord(1, true);
    EXPECT_EQ(before.Placement, "rnbqkbnrpppppppp" + std::string(32, ' ') + "PPPPPPPPRNBQKBNR");
    EXPECT_EQ(before.FromSq, E2);
    EXPECT_EQ(before.ToSq, E4);
    EXPECT_EQ(before.EnPassantSq, None);
    const MoveInfo& after = g.HistoryRecord(1, false);
    EXPECT_EQ(after.Placement, g.Position());
    EXPECT_EQ(after.EnPassantSq, E3);

    ASSERT_TRUE(g.PerformMove(E7, E5));
    EXPECT_EQ(g.CurrentMove(), 2);
    EXPECT_TRUE(g.WhiteToMove());
    EXPECT_EQ(g.EnPassant(), E6);
    ASSERT_TRUE(g.PerformMove(G1, F3));
    // A knight move clears the en passant square. LastMove stays 2 because the newest record is
    // move 2 with Black to move.
    EXPECT_EQ(g.EnPassant(), None);
    EXPECT_EQ(g.LastMove(), 2);
}

TEST(MoveExecution, IllegalMoveChangesNothing) {
    RecordingGame g;
    ASSERT_TRUE(g.Play("e2e4"));
    g.Clear();
    const std::string fen = g.Fen();
    EXPECT_FALSE(g.PerformMove(E4, E5)) << "White is not to move";
    EXPECT_FALSE(g.PerformMove(E7, E4));
    // A refused move raises no event, repaints nothing and adds no record.
    EXPECT_TRUE(g.Events.empty());
    EXPECT_TRUE(g.Redraws.empty());
    EXPECT_EQ(g.Fen(), fen);
    EXPECT_EQ(g.LastMove(), 1);
}

TEST(MoveExecution, CastlingMovesTheRookAfterTheKingIsAnnounced) {
    RecordingGame g;
    ASSERT_TRUE(g.SetFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    char rookDuringLegalMove = '?';
    // The handler reads h1 while OnLegalMove runs and still finds the rook, so the rook moves only
    // after this event.
    g.OnLegalMove = [&](TChessGame* sender, Square, Square) { rookDuringLegalMove = sender->SquareLetter(H1); };
    ASSERT_TRUE(g.PerformMove(E1, G1));
    EXPECT_EQ(rookDuringLegalMove, 'R');
    EXPECT_EQ(g.SquareLetter(F1), 'R');
    EXPECT_EQ(g.SquareLetter(H1), ' ');
    EXPECT_FALSE(g.CastlingAllowed().Has(WhiteKingSide));
    EXPECT_FALSE(g.CastlingAllowed().Has(WhiteQueenSide));
    EXPECT_TRUE(g.CastlingAllowed().Has(BlackKingSide));
    EXPECT_TRUE(g.CastlingAllowed().Has(BlackQueenSide));
}

TEST(MoveExecution, CastlingRightsGoWhenAMoveLeavesOrLandsOnAHomeSquare) {
    struct Case {
        const char* why;
        const char* fen;
        Square from, to;
        std::uint8_t rights;
    } cases[] = {
        {"king move", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", E1, E2, 12},
        {"h1 rook", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", H1, H2, 14},
        {"a1 rook", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", A1, A2, 13},
        {"a8 rook", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", A8, A7, 7},
        {"h8 rook", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", H8, H7, 11},
        {"black king", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", E8, D8, 3},
        {"a rook captured on h1 takes its right along", "4k3/8/8/8/8/8/6b1/4K2R b K - 0 1", G2, H1, 0},
        {"a rook captured on a8 by a rook", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", A1, A8, 5},
        {"a promotion taking on h8", "r3k2r/6P1/8/8/8/8/8/4K3 w kq - 0 1", G7, H8, 8},
        {"a rook takes a rook corner to corner", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", H1, H8, 10},
    };
    // The bits give 1 for White king side, 2 for White queen side, 4 for Black king side and 8 for
    // Black queen side. The king move takes 15 down to 12. a1 to a8 removes 2 for leaving a1 and 8
    // for landing on a8, which leaves 5.
    for (const auto& c : cases) {
        TChessGame g;
        ASSERT_TRUE(g.SetFen(c.fen)) << c.why;
        ASSERT_TRUE(g.PerformMove(c.from, c.to)) << c.why;
        EXPECT_EQ(g.CastlingAllowed().Bits, c.rights) << c.why;
    }
}

TEST(MoveExecution, ANewRookOnACornerCannotCastle) {
    // The rook on a8 is taken, another one comes to a8 and the king goes back and forth:
    // board, FEN and engine all know the right is gone.
    RecordingGame g;
    ASSERT_TRUE(g.SetFen("r3k3/1B6/8/8/8/8/1r6/4K3 w q - 0 1"));
    ASSERT_TRUE(g.Play("b7a8 b2b8 e1d1 b8a8 d1e1"));
    EXPECT_EQ(g.Fen(), "r3k3/8/8/8/8/8/8/4K3 b - - 0 3");
    EXPECT_FALSE(g.CastlingAllowed().Has(BlackQueenSide));
    EXPECT_FALSE(g.IsLegalMove(E8, C8));
    EXPECT_FALSE(g.PerformMove(E8, C8));
}
TEST(MoveExecution, PromotionPieceStaysForLaterPromotions) {
    RecordingGame g;
    ASSERT_TRUE(g.SetFen("r3k3/1P6/8/8/8/8/6p1/4K3 w - - 0 1"));
    g.PromoteTo = 'n';
    ASSERT_TRUE(g.PerformMove(B7, A8));
    EXPECT_EQ(g.SquareLetter(A8), 'N');
    // The handler's choice is kept as PromotionPiece and offered to the next handler in lowercase,
    // while the piece placed takes the colour of the promoting pawn.
    EXPECT_EQ(g.PromotionPiece(), 'n');
    g.PromoteTo = 0;
    g.Clear();
    ASSERT_TRUE(g.PerformMove(G2, G1));
    EXPECT_EQ(g.SquareLetter(G1), 'n') << "a black pawn becomes the black piece";
    EXPECT_EQ(g.Events.at(1), "Promotion g2g1 n") << "the next promotion offers the knight";
}

TEST(MoveExecution, PromotionHandlerMayLeaveAnyPieceButNoGarbage) {
    // The letter the handler leaves is put in the pawn's case, and '?' or NUL are no pieces, so
    // the queen is placed instead.
    for (auto [left, expected] : {std::pair{'k', 'K'}, {'P', 'P'}, {'r', 'R'}, {'?', 'Q'}, {'\0', 'Q'}}) {
        RecordingGame g;
        ASSERT_TRUE(g.SetFen("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1"));
        g.OnPromotion = [left](TChessGame*, Square, Square, char& piece) { piece = left; };
        ASSERT_TRUE(g.PerformMove(B7, B8));
        EXPECT_EQ(g.SquareLetter(B8), expected) << int(left);
    }
}

TEST(MoveExecution, NothingMovesAfterARepetition) {
    RecordingGame g;
    ASSERT_TRUE(g.Play("g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8"));
    EXPECT_TRUE(g.GameOver());
    g.Clear();
    // After the threefold repetition GameOver is set, and each later PerformMove is refused
    // without any event.
    EXPECT_FALSE(g.PerformMove(E2, E4));
    EXPECT_FALSE(g.PerformMove(G1, F3));
    EXPECT_TRUE(g.Events.empty());
    EXPECT_FALSE(g.GameOver()) << "every attempt clears the game-over flag first";
}

TEST(MoveExecution, GameOverOnlyWhenAHandlerHearsIt) {
    TChessGame g;
    ASSERT_TRUE(g.SetFen("k7/7P/1K6/8/8/8/8/8 w - - 0 1"));
    ASSERT_TRUE(g.PerformMove(H7, H8));
    EXPECT_FALSE(g.GameOver()) << "no OnMate handler";
    TChessGame h;
    h.OnMate = [](TChessGame*, Square, Square) {};
    ASSERT_TRUE(h.SetFen("k7/7P/1K6/8/8/8/8/8 w - - 0 1"));
    ASSERT_TRUE(h.PerformMove(H7, H8));
    EXPECT_TRUE(h.GameOver());
}

TEST(MoveExecution, AStaleRecordDoesNotFakeTheEndOfTheGame) {
    RecordingGame g;
    // The start position is reached at (1, White) and (3, White); the line that would
    // reach it a third time at (5, White) is taken back, leaving its record behind.
    ASSERT_TRUE(g.Play("g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8"));
    ASSERT_TRUE(g.TakeBack());
    ASSERT_TRUE(g.TakeBack());
    ASSERT_TRUE(g.Play("b1c3"));
    g.Clear();
    // The record left behind by the taken-back line must not count, so b8c6 raises no repetition
    // and the game keeps its legal moves.
    ASSERT_TRUE(g.PerformMove(B8, C6));
    EXPECT_EQ(Joined(g.Events), "LegalMove b8c6, Paint");
    EXPECT_TRUE(g.HasLegalMove());
}

TEST(MoveExecution, RedrawsOnlyTheChangedSquares) {
    struct Case {
        const char* why;
        bool animate;
        Square drag, drop;
        Strings redraws;
    } cases[] = {
        {"animated", true, None, None,
         {"Square e2", "Lines", "Animate e2e4", "Square e4", "Piece e4 P", "Lines"}},
        {"just dragged", true, E2, E4, {"Square e2", "Square e4", "Piece e4 P", "Lines"}},
        {"animation off", false, None, None, {"Square e2", "Square e4", "Piece e4 P", "Lines"}},
    };
    for (const auto& c : cases) {
        RecordingGame g;
        g.SetAnimateMoves(c.animate);
        // Setting FDragSquare and FDropSquare to the move's squares marks it as just dragged,
        // which skips the animation. With animation on and no drag, the source is cleared, the
        // lines are redrawn, the move is animated, and then the target is drawn.
        g.FDragSquare = c.drag;
        g.FDropSquare = c.drop;
        ASSERT_TRUE(g.PerformMove(E2, E4));
        EXPECT_EQ(Joined(g.Redraws), Joined(c.redraws)) << c.why;
    }

    RecordingGame castle;
    castle.SetAnimateMoves(false);
    ASSERT_TRUE(castle.SetFen("4k3/8/8/8/8/8/8/4K2R w K - 0 1"));
    castle.Clear();
    ASSERT_TRUE(castle.PerformMove(E1, G1));
    // Castling draws the king's move first with its own Lines, then the rook's move from h1 to f1
    // with another.
    EXPECT_EQ(Joined(castle.Redraws),
              "Square e1, Square g1, Piece g1 K, Lines, Square h1, Piece f1 R, Lines");

    RecordingGame ep;
    ep.SetAnimateMoves(false);
    ASSERT_TRUE(ep.SetFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2"));
    ep.Clear();
    ASSERT_TRUE(ep.PerformMove(E5, D6));
    // En passant clears d5, the captured pawn's square, as a second step after the pawn lands on
    // d6.
    EXPECT_EQ(Joined(ep.Redraws), "Square e5, Square d6, Piece d6 P, Lines, Square d5, Lines");
}

TEST(MoveExecution, PlayerMoveStopsAndRestartsTheEngine) {
    RecordingGame g;
    // The second call repeats e2e4 with Black to move and is refused. StopCalls may rise by more
    // than one per call, but StartCalls rises by exactly one.
    for (auto [from, to, result] : {std::tuple{E2, E4, true}, {E2, E4, false}}) {
        const int stops = g.StopCalls, starts = g.StartCalls;
        EXPECT_EQ(g.PlayerMove(from, to), result);
        EXPECT_GE(g.StopCalls, stops + 1);
        EXPECT_EQ(g.StartCalls, starts + 1) << "restarted even after a refused move";
    }
}
} // namespace
