// Making and taking back moves: the refusals, the bookkeeping of rights, en passant and the
// half-move count, and a full restore after every move.

#include "EngineFixture.h"

using namespace engine;

// Each case starts from the listed castling move, so the generator lists castling even past
// occupied or attacked squares and MakeMove alone decides. Accepted or refused, the position
// afterwards must equal the snapshot taken before.
TEST(MakeMove, CastlingIsRefusedThroughCheckAndOccupiedSquaresOnly) {
    struct Case {
        const char* Fen;
        const char* Move;
        bool Accepted;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", true},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", true},
        {"4k3/8/8/8/8/8/8/R3KB1R w KQ - 0 1", "e1g1", false},   // bishop on f1
        {"4k3/8/8/8/8/8/8/R3K1NR w KQ - 0 1", "e1g1", false},   // knight on g1
        {"4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", "e1c1", false},   // knight on b1
        {"4k3/4r3/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", false},  // king in check
        {"4k3/4r3/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", false},  // king in check
        {"4k3/5r2/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", false},  // f1 attacked
        {"4k3/6r1/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", false},  // g1 attacked
        {"4k3/7r/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", true},    // only the rook's h1 attacked
        {"4k3/1r6/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", true},   // b1 attacked, the king never crosses it
        {"4k3/2r5/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", false},  // c1 attacked
        {"4k3/3r4/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", false},  // d1 attacked
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8g8", true},
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8c8", true},
        {"r3k2r/8/8/8/8/8/5R2/4K3 b kq - 0 1", "e8g8", false},  // f8 attacked
        {"r3k2r/8/8/8/8/8/1R6/4K3 b kq - 0 1", "e8c8", true},   // b8 attacked
        {"r3k2r/8/8/8/8/8/3R4/4K3 b kq - 0 1", "e8c8", false},  // d8 attacked
        {"r3k1nr/8/8/8/8/8/8/4K3 b kq - 0 1", "e8g8", false},   // knight on g8
        {"r3k2r/8/8/8/8/8/8/4K2B b kq - 0 1", "e8c8", true},    // bishop eyes a8 only
    };
    for (const auto& c : cases) {
        auto chess = EngineAt(c.Fen);
        const PositionSnapshot before = Snapshot(*chess);
        const TEngineMove m = ListedMoveNamed(*chess, c.Move);
        // A case only means something if the move found by name is the castling kind and not an
        // ordinary king step, so the flag is checked first.
        EXPECT_EQ(m.Flags, mfCastle) << c.Fen;
        EXPECT_EQ(chess->MakeMove(m), c.Accepted) << c.Fen << " " << c.Move;
        if (c.Accepted) {
            // The from-square's rank digit gives the colour: e1 castles for White, e8 for Black.
            // The third character picks the wing, so "e8c8" expects the rook on d8 and the corner
            // a8 emptied.
            const bool white = c.Move[1] == '1';
            const int rookTo = SquareIndex(c.Move[2] == 'g' ? (white ? "f1" : "f8") : (white ? "d1" : "d8"));
            const int corner = SquareIndex(c.Move[2] == 'g' ? (white ? "h1" : "h8") : (white ? "a1" : "a8"));
            EXPECT_EQ(chess->FPiece[rookTo], Rook) << c.Fen;
            // c.Move + 2 points at the destination text, such as "g1" in "e1g1", which SquareIndex
            // reads as a square name.
            EXPECT_EQ(chess->FPiece[SquareIndex(c.Move + 2)], King) << c.Fen;
            EXPECT_EQ(chess->FColor[corner], Empty) << c.Fen;
            chess->UnmakeMove();
        }
        // For an accepted move this checks UnmakeMove; for a refused one it checks that MakeMove
        // left nothing behind.
        EXPECT_EQ(Snapshot(*chess), before) << c.Fen << " " << c.Move;
    }
}

// FCastle keeps one bit per right, and the cases fix them. From 15 (KQkq), e1e2 leaves 12, so
// White's rights are 1 and 2. a1b1 leaves 13, so the a1 rook's right is 2 and h1's is 1. e8d8
// leaves 3, so Black's are 4 and 8. h1h8 clears 1 and 4 (15 - 5 = 10), so a capture on a corner
// also removes the captured rook's right. The bishop move g2h3 keeps all 15.
TEST(MakeMove, RightsFallWithKingAndRookMovesAndWithCapturesOnTheCorners) {
    struct Case {
        const char* Fen;
        const char* Move;
        int CastleAfter;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1e2", 12},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", 12},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h8", 10},  // rook move and capture on h8
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8", 5},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1b1", 13},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8d8", 3},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "h8h1", 10},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "a8a1", 5},
        {"r3k2r/8/8/8/8/8/6B1/R3K2R w KQkq - 0 1", "g2h3", 15},
    };
    for (const auto& c : cases) {
        auto chess = EngineAt(c.Fen);
        ASSERT_TRUE(chess->MakeMove(ListedMoveNamed(*chess, c.Move))) << c.Fen << " " << c.Move;
        EXPECT_EQ(chess->FCastle, c.CastleAfter) << c.Fen << " " << c.Move;
    }
}

TEST(MakeMove, DoublePushesSetThePassedSquareAndTheHalfMoveCountRestartsOnPawnsAndCaptures) {
    auto chess = EngineAt("4k3/3p4/8/8/8/8/4P3/R3K1N1 w - - 0 1");
    struct Step {
        const char* Move;
        int EpSquare;
        int Fifty;
    };
    // The knight and king moves count 1 and 2. The pawn pushes and the capture e4d5 reset the
    // count to 0, and the last two moves count up again. A double push records the square it
    // passed over (e3, d6); every other move sets -1.
    const Step steps[] = {
        {"g1f3", -1, 1}, {"e8f7", -1, 2}, {"e2e4", SquareIndex("e3"), 0}, {"d7d5", SquareIndex("d6"), 0},
        {"e4d5", -1, 0}, {"f7e7", -1, 1}, {"a1a7", -1, 2},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(chess->MakeMove(ListedMoveNamed(*chess, s.Move))) << s.Move;
        EXPECT_EQ(chess->FEpSquare, s.EpSquare) << s.Move;
        EXPECT_EQ(chess->FFifty, s.Fifty) << s.Move;
    }
    // Seven moves give FPly 7. Taking all seven back must match a freshly set-up engine, so
    // rights, passed square and counters all come back.
    EXPECT_EQ(chess->FPly, 7);
    for (int i = 0; i < 7; ++i) chess->UnmakeMove();
    EXPECT_EQ(Snapshot(*chess), Snapshot(*EngineAt("4k3/3p4/8/8/8/8/4P3/R3K1N1 w - - 0 1")));
}

// Every generated move of every position two plies deep, made and taken back, leaves the
// position exactly as it was, whether the move was accepted or refused.
TEST(MakeMove, TakingBackRestoresEverythingForEveryKindOfMove) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1",
        "r3k2r/8/8/8/3pP3/8/8/R3K2R b KQkq e3 0 1",
    };
    for (const char* fen : fens) {
        auto chess = EngineAt(fen);
        const PositionSnapshot root = Snapshot(*chess);
        chess->GenerateMoves();
        int accepted = 0;
        // These are ply 0's list bounds. After MakeMove FPly is 1, so the child's GenerateMoves
        // fills the ply 1 range and leaves the root list being walked intact.
        for (int i = chess->FListStart[0]; i < chess->FListEnd[0]; ++i) {
            const TEngineMove m = chess->FMoves[i].Move;
            if (!chess->MakeMove(m)) {
                EXPECT_EQ(Snapshot(*chess), root) << fen << " refused " << MoveText(m);
                continue;
            }
            ++accepted;
            const PositionSnapshot child = Snapshot(*chess);
            chess->GenerateMoves();
            for (int j = chess->FListStart[1]; j < chess->FListEnd[1]; ++j) {
                if (chess->MakeMove(chess->FMoves[j].Move)) chess->UnmakeMove();
                // This is asserted after every child move, refused or not, so the first mismatch
                // stops the test with both moves named.
                ASSERT_EQ(Snapshot(*chess), child) << fen << " " << MoveText(m) << " " << MoveText(chess->FMoves[j].Move);
            }
            chess->UnmakeMove();
            ASSERT_EQ(Snapshot(*chess), root) << fen << " " << MoveText(m);
        }
        EXPECT_GT(accepted, 0) << fen;
    }
}

// The first board has a black king and a black rook but no white king, and InCheck(White) must
// return false. The second board puts a white king on the rook's row, so the rook checks it.
TEST(MakeMove, ASideWithoutAKingIsNeverInCheck) {
    auto chess = EngineWithRows({"    k   ", "        ", "        ", "        ", "        ", "        ", "        ",
                                 "    r   "},
                                true);
    EXPECT_FALSE(chess->InCheck(White));
    EXPECT_FALSE(chess->InCheck(Black));
    auto checked = EngineWithRows({"    k   ", "        ", "        ", "        ", "        ", "        ",
                                   "        ", "    r  K"},
                                  true);
    EXPECT_TRUE(checked->InCheck(White));
}

// The attack test looks outward from the square; it must agree with asking each piece of
// the attacking colour whether it reaches the square.
TEST(MakeMove, AttacksAgreeWithWalkingFromEveryPiece) {
    // reached[] is built for each colour by walking out from every piece of that colour. Pawns are
    // handled apart because they attack diagonally, not where they move.
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "1k6/8/8/8/8/8/8/6K1 w - - 0 1",
    };
    for (const char* fen : fens) {
        auto chess = EngineAt(fen);
        for (int c = White; c <= Black; ++c) {
            bool reached[64] = {};
            for (int i = 0; i < 64; ++i) {
                if (chess->FColor[i] != c) continue;
                const int kind = chess->FPiece[i];
                if (kind == Pawn) {
                    const int file = i % 8;
                    // White's captures go to i - 9 and i - 7, so White moves toward lower indices.
                    // The file tests keep a pawn on the a or h file from wrapping onto the far
                    // edge.
                    const int left = c == White ? i - 9 : i + 7, right = c == White ? i - 7 : i + 9;
                    if (file != 0 && left >= 0 && left < 64) reached[left] = true;
                    if (file != 7 && right >= 0 && right < 64) reached[right] = true;
                    continue;
                }
                for (int d = 0; d < chess->FDirCount[kind]; ++d) {
                    int n = i;
                    for (;;) {
                        // FMailbox gives a negative value for a step off the board, which ends the
                        // ray. A ray marks the first occupied square whatever its colour, so
                        // defended own pieces count as attacked. Kinds without FSlides take one
                        // step per direction.
                        n = chess->FMailbox[chess->FMailboxIndex[n] + chess->FDirections[kind][d]];
                        if (n < 0) break;
                        reached[n] = true;
                        if (chess->FColor[n] != Empty || !chess->FSlides[kind]) break;
                    }
                }
            }
            for (int sq = 0; sq < 64; ++sq) EXPECT_EQ(chess->IsAttacked(sq, c), reached[sq]) << fen << " " << sq << " by " << c;
        }
    }
}

// EvasionSquares is a bitmask indexed like SquareIndex. It holds the checker's square plus, for a
// slider, the squares between the checker and the king. In double check no move but the king's can
// help, so the mask is 0.
TEST(MakeMove, ChecksAreMetOnlyOnTheCheckersSquareOrItsLine) {
    struct Case {
        const char* Fen;
        std::vector<const char*> Squares;  // where a piece other than the king may go
    };
    const std::vector<Case> cases = {
        {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", {"a1", "b1", "c1", "d1"}},      // rook along the rank
        {"4k3/8/8/1B6/8/8/8/4K3 b - - 0 1", {"b5", "c6", "d7"}},            // bishop along the diagonal
        {"4k3/8/8/8/8/3n4/8/4K3 w - - 0 1", {"d3"}},                        // knight
        {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", {"d2"}},                        // pawn
        {"4k3/4p3/3N4/8/8/8/8/4R2K b - - 0 1", {"d6"}},                     // the rook behind a pawn checks not
        {"4k3/8/8/8/1b6/8/8/r3K3 w - - 0 1", {}},                           // double check
        {"4k3/8/8/8/8/8/4q3/4K3 w - - 0 1", {"e2"}},                        // queen next to the king
        {"rnbqkbnr/ppp2ppp/8/1B1pp3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 0 1", {"b5", "c6", "d7"}},
        {"8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1", {"d4"}},                      // en passant takes the checker
    };
    for (const auto& c : cases) {
        auto chess = EngineAt(c.Fen);
        // In a case without check the mask would mean nothing, so the test stops there.
        ASSERT_TRUE(chess->InCheck(chess->FSide)) << c.Fen;
        std::uint64_t expected = 0;
        // Each named square sets its own bit: {"d3"} alone gives 1 << SquareIndex("d3").
        for (const char* s : c.Squares) expected |= std::uint64_t(1) << SquareIndex(s);
        const std::uint64_t evasions = chess->EvasionSquares();
        EXPECT_EQ(evasions, expected) << c.Fen;

        // Every move the full test accepts that is neither the king's nor en passant lands there.
        chess->GenerateMoves();
        for (int i = chess->FListStart[0]; i < chess->FListEnd[0]; ++i) {
            const TEngineMove m = chess->FMoves[i].Move;
            // King moves are not covered by the mask. En passant is skipped because it removes the
            // checker without landing on its square: in the last case exd3 takes the d4 pawn but
            // lands on d3. Refused moves are skipped, since only moves that really answer the
            // check must fall inside the mask.
            if (chess->FPiece[m.From] == King || (m.Flags & mfEnPassant) || !chess->MakeMove(m)) continue;
            chess->UnmakeMove();
            EXPECT_TRUE((evasions >> m.To) & 1) << c.Fen << " " << MoveText(m);
        }
    }
}
