/*
 * Defines the two fixed tables the header declares: twenty-four named positions in FEN for the
 * speed measurements, and six perft positions, each with the leaf count expected at depth 5. Each
 * entry is only string literals, plus the count for perft, so nothing is built at run time. Six
 * bench positions reuse perft FENs, the start position among them, so a bench run also walks those
 * move trees.
 */
#include "BenchPositions.h"

// The bound is BenchPositionCount: more than 24 initialisers fail to compile, and fewer would
// leave the trailing entries zeroed, with null Name and Fen pointers. Each FEN gives placement
// from rank 8, side to move, castling rights, en-passant square and the two move counters.
const BenchPosition BenchPositions[BenchPositionCount] = {
    {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"open sicilian", "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R b KQkq - 2 5"},
    {"queen's gambit declined", "rnbqkb1r/ppp2ppp/4pn2/3p4/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 2 4"},
    {"spanish opening", "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3"},
    {"italian opening", "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"},
    {"isolated queen pawn", "r1bq1rk1/pp2bppp/2n2n2/3p4/3P4/2NB1N2/PP3PPP/R1BQ1RK1 w - - 0 10"},
    {"queen's gambit middle game", "r2q1rk1/pp1nbppp/2p1pn2/3p4/2PP1B2/2N1PN2/PPQ2PPP/R3KB1R w KQ - 0 9"},
    {"opposite castling", "2rq1rk1/pp1bppbp/3p1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 0 13"},
    {"closed centre", "r1b2rk1/2q1bppp/p2p1n2/npp1p3/3PP3/2P2N1P/PPB2PP1/RNBQR1K1 w - - 0 12"},
    {"many captures", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
    {"promotions and pins", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"},
    {"pawn on the seventh", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8"},
    {"symmetric pieces", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"},
    {"mate in one on f7", "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4"},
    {"back rank mate", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"},
    {"knight takes queen", "r3k2r/ppp2ppp/2n5/3q4/8/2N5/PPP2PPP/R2QK2R w KQkq - 0 1"},
    {"checks and escapes", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"},
    {"king and pawn", "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1"},
    {"rook mates a king", "8/8/8/8/4k3/8/8/R3K3 w - - 0 1"},
    {"bridge building", "1K1k4/1P6/8/8/8/8/r7/2R5 w - - 0 1"},
    {"blocked pawns", "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1"},
    {"queen against rook", "8/8/8/3k4/8/8/3r4/3QK3 w - - 0 1"},
    {"pawn races home", "8/P7/8/8/8/8/6k1/4K3 w - - 0 1"},
    {"rook ending", "8/8/4k3/8/3KP3/8/8/r6R w - - 0 1"},
};


// Each count is an unsigned long long literal to match NodesAtDepth5; a depth-5 Perft from the
// loaded FEN that returns a different number disagrees with the move generator or with MakeMove
// and UnmakeMove.
const PerftPosition PerftPositions[PerftPositionCount] = {
    {"initial position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4865609ULL},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 193690690ULL},
    {"position 3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 674624ULL},
    {"position 4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 15833292ULL},
    {"position 5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 89941194ULL},
    {"position 6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 164075551ULL},
};
