// FEN in and out; a bad FEN is refused whole.

#include "ChessGame.h"
#include "Fen.h"

#include <gtest/gtest.h>

namespace {
// Exercises FEN reading and writing through TChessGame::SetFen and Fen, and through ParseFen into
// a FenPosition. A valid FEN round-trips and sets the side, en passant square, move number and
// castling rights, and it becomes the start of the history. A refused FEN leaves the game
// untouched and yields a German message naming the fault. The cases cover field count, rank
// length, letters, side, castling letters, en passant plausibility, a king of the side not to move
// standing in check, and move numbers from 0 to 10000, with 0 read as 1.
TEST(Fen, RoundTrips) {
    for (const char* fen : {
             "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
             "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
             "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
             "8/8/8/8/3Pp3/8/8/k6K b - d3 0 57",
             "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
         }) {
        TChessGame g;
        std::string error;
        ASSERT_TRUE(g.SetFen(fen, &error)) << fen << ": " << error;
        EXPECT_EQ(g.Fen(), fen);
    }
}

TEST(Fen, SetsEveryField) {
    TChessGame g;
    // The en passant d6 is accepted with White to move because a black pawn stands on d5 with d7
    // and d6 empty; the empty castling field gives an empty CastleSet.
    ASSERT_TRUE(g.SetFen("8/8/8/3pP3/8/8/8/k6K w - d6 0 42"));
    EXPECT_EQ(g.SquareLetter(D5), 'p');
    EXPECT_EQ(g.SquareLetter(E5), 'P');
    EXPECT_TRUE(g.WhiteToMove());
    EXPECT_EQ(g.EnPassant(), D6);
    EXPECT_EQ(g.CurrentMove(), 42);
    EXPECT_EQ(g.CastlingAllowed(), CastleSet{});
    EXPECT_FALSE(g.TakeBack()) << "the game begins at the FEN's position";
}

TEST(Fen, CastlingRightsWithoutTheirRookAreNotWritten) {
    TChessGame g;
    ASSERT_TRUE(g.SetFen("r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1"));
    EXPECT_EQ(g.CastlingAllowed().Bits, 15) << "the board keeps what it was given";
    // The writer drops Q because a1 holds no rook and k because h8 holds none, keeping K for the
    // h1 rook and q for the a8 rook.
    EXPECT_EQ(g.Fen(), "r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1");
}

TEST(Fen, BadFenIsRefusedAndChangesNothing) {
    // Each entry breaks one rule. For en passant the pawn that just moved two squares must stand
    // in front of the square, its start square and the passed square must be empty, and the square
    // must lie on rank 6 with White to move or rank 3 with Black to move.
    const char* bad[] = {
        "",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",                    // too few fields
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 extra", // too many
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPP/RNBQKBNR w KQkq - 0 1",        // short rank
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",       // long rank
        "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",      // long rank
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",                // seven ranks
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1",     // nine ranks
        "rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",       // unknown letter
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",       // side
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkX - 0 1",       // castling
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KK - 0 1",         // castling twice
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e4 0 1",      // en passant rank
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e3 0 1",      // wrong side's rank
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq z9 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - -1 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 x",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 99999999999",
        "4k3/8/8/3pP3/8/8/8/4K3 w - f6 0 1",   // no pawn passed f6
        "4k3/8/8/3PP3/8/8/8/4K3 w - d6 0 1",   // the pawn beside is White's
        "4k3/3p4/8/3pP3/8/8/8/4K3 w - d6 0 1", // d7 holds a pawn still
        "4k3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1", // d6 is occupied
        "4k3/8/8/8/4pP2/8/8/4K3 b - e3 0 1",   // no pawn passed e3
        "8/8/8/8/8/8/8/3kK3 w - - 0 1",        // Black, not to move, in check
        "4k3/8/8/8/8/8/8/R3K2r b - - 0 1",     // White, not to move, in check
    };
    for (const char* fen : bad) {
        TChessGame g;
        // The baseline has halfmove clock 3 and move 7, but it is written back with clock 0, so
        // the expected string ends in "0 7".
        ASSERT_TRUE(g.SetFen("8/8/8/8/8/8/8/k6K b - - 3 7"));
        std::string error;
        EXPECT_FALSE(g.SetFen(fen, &error)) << fen;
        EXPECT_FALSE(error.empty()) << fen;
        // Every refused FEN must leave exactly this string, which shows that no field of the bad
        // FEN was applied.
        EXPECT_EQ(g.Fen(), "8/8/8/8/8/8/8/k6K b - - 0 7") << fen;
    }
}

TEST(Fen, TheMessageNamesWhatIsWrong) {
    // Messages are compared exactly. A lone byte outside printable ASCII appears as a \xNN escape,
    // a complete two-byte UTF-8 character appears as itself, and an overlong move number is cut to
    // its first 40 characters plus an ellipsis. A rank that comes out too short inside the string
    // names its rank, while a short last rank ends the input and gets the general message.
    const struct {
        const char* fen;
        const char* message;
    } cases[] = {
        {"4k3/8/8/3pP3/8/8/8/4K3 w - f6 0 1",
         "Ungültige FEN: über das En-passant-Feld f6 ist kein Bauer gezogen"},
        {"8/8/8/8/8/8/8/3kK3 w - - 0 1",
         "Ungültige FEN: der schwarze König steht im Schach, aber Weiß ist am Zug"},
        {"4k3/8/8/8/8/8/8/R3K2r b - - 0 1",
         "Ungültige FEN: der weiße König steht im Schach, aber Schwarz ist am Zug"},
        // Outside bytes never reach the message as they are.
        {"4k3/8/8/8/8/8/8/4K3 \x01 - - 0 1", "Ungültige FEN: am Zug muss 'w' oder 'b' sein, nicht '\\x01'"},
        {"4k3/8/8/8/8/8/8/4\xC3K3 w - - 0 1", "Ungültige FEN: unbekanntes Zeichen '\\xC3' in der Stellung"},
        {"4k3/8/8/8/8/8/8/4\xC3\xA4K3 w - - 0 1", "Ungültige FEN: unbekanntes Zeichen 'ä' in der Stellung"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1234567890123456789012345678901234567890123456789",
         "Ungültige FEN: ungültige Zugnummer '1234567890123456789012345678901234567890…'"},
        // Every rank counts to 8 squares, whether by letters or by digits.
        {"4k3/8/8/8/8/8/PPPPPPP/4K3 w - - 0 1", "Ungültige FEN: Reihe 2 hat nicht 8 Felder"},
        {"4k2/8/8/8/8/8/8/4K3 w - - 0 1", "Ungültige FEN: Reihe 8 hat nicht 8 Felder"},
        {"4k3/8/p8/8/8/8/8/4K3 w - - 0 1", "Ungültige FEN: Reihe 6 hat mehr als 8 Felder"},
        {"4k3/ppppppppp/8/8/8/8/8/4K3 w - - 0 1", "Ungültige FEN: Reihe 7 hat mehr als 8 Felder"},
        {"4k3/8/8/8/8/8/8/4K3p w - - 0 1", "Ungültige FEN: Reihe 1 hat mehr als 8 Felder"},
        {"4k3/8/8/8/8/8/8/4K2 w - - 0 1", "Ungültige FEN: die Stellung braucht 8 Reihen zu je 8 Feldern"},
        // The move number runs from 1 to 10000 (0, as some programs write it, is 1).
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 10001", "Ungültige FEN: ungültige Zugnummer '10001'"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 -1", "Ungültige FEN: ungültige Zugnummer '-1'"},
    };
    for (const auto& c : cases) {
        std::string error;
        FenPosition p;
        EXPECT_FALSE(ParseFen(c.fen, p, &error)) << c.fen;
        EXPECT_EQ(error, c.message) << c.fen;
    }
    std::string error;
    FenPosition p;
    constexpr char withNul[] = "4k3/8/8/8/8/8/8/4K3 w - - 0 \0\n";
    // sizeof counts the literal's own terminator, so subtracting 1 keeps the embedded NUL and
    // newline in the view; the NUL is reported as \x00 instead of ending the input.
    EXPECT_FALSE(ParseFen(std::string_view(withNul, sizeof withNul - 1), p, &error));
    EXPECT_EQ(error, "Ungültige FEN: ungültige Zugnummer '\\x00'");
}

TEST(Fen, MoveNumbersAtTheirBounds) {
    const struct {
        const char* number;
        int expected;
    } cases[] = {{"0", 1}, {"1", 1}, {"9999", 9999}, {"10000", 10000}};
    for (const auto& c : cases) {
        FenPosition p;
        std::string error;
        ASSERT_TRUE(ParseFen(std::string("4k3/8/8/8/8/8/8/4K3 b - - 0 ") + c.number, p, &error)) << error;
        EXPECT_EQ(p.MoveNumber, c.expected) << c.number;
    }
}

TEST(Fen, ShortFormWithoutCounters) {
    FenPosition p;
    // Four fields without halfmove clock and move number are accepted, and the move number then
    // defaults to 1.
    ASSERT_TRUE(ParseFen("4k3/8/8/8/8/8/8/4K3 b - -", p));
    EXPECT_FALSE(p.WhiteToMove);
    EXPECT_EQ(p.MoveNumber, 1);
}
} // namespace
