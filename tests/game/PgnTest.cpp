// SAN in and out, PGN read and written: a collection of odd but legal games imported move
// by move, bad PGN refused whole, and what Brettwerk writes read back unchanged by itself
// and by Debian's pgn-extract.

#include "Pgn.h"
#include "ChessGame.h"
#include "Fen.h"
#include "San.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
// "e7e8n" for a move.
std::string Uci(const ChessMove& m) {
    // Promotion holds an uppercase letter, or 0 for none. OR-ing in the ASCII case bit 0x20 turns
    // it lowercase, so 'N' becomes "n" and the result is "e7e8n".
    std::string s = SquareName(m.From) + SquareName(m.To);
    if (m.Promotion) s += char(m.Promotion | 0x20);
    return s;
}

// A four-character string leaves Promotion at 0. A fifth character is made uppercase by clearing
// bit 0x20, so "a7a8q" gives 'Q'.
ChessMove FromUci(const std::string& uci) {
    ChessMove m{SquareFromName(uci.substr(0, 2)), SquareFromName(uci.substr(2, 2)), 0};
    if (uci.size() == 5) m.Promotion = char(uci[4] & ~0x20);
    return m;
}

// The moves are joined with single spaces and nothing trails. An empty list gives "".
std::string Ucis(const std::vector<ChessMove>& moves) {
    std::string s;
    for (const ChessMove& m : moves) {
        if (!s.empty()) s += ' ';
        s += Uci(m);
    }
    return s;
}

// The file is read in binary so that CR LF bytes reach the reader unchanged. A file that fails to
// open records a nonfatal failure and yields "".
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each case goes both ways. MoveToSan must write the expected token, and SanToMove must turn that
// token back into the same from, to and promotion.
TEST(San, WritesTheMoveAsPlayersWriteIt) {
    struct Case {
        const char* fen;
        const char* move;
        const char* san;
    } cases[] = {
        {StartFen.data(), "e2e4", "e4"},
        {StartFen.data(), "g1f3", "Nf3"},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "e4d5", "exd5"},
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", "e5f6", "exf6"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", "a8=Q+"},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", "a8=N"},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8r", "axb8=R+"},
        {"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2a1b", "a1=B"},
        // Another knight reaches the square: the file tells them apart.
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"},
        // Same file: the rank.
        {"4k3/8/8/6N1/8/8/8/4K1N1 w - - 0 1", "g1f3", "N1f3"},
        // Rivals on both the file and the rank: the whole square.
        {"1k6/8/8/8/Q2Q4/8/8/Q3K3 w - - 0 1", "a4d1", "Qa4d1"},
        {"1k6/8/8/8/Q7/8/8/Q3K3 w - - 0 1", "a4d1", "Q4d1"},
        // A pinned rival cannot go there and needs no naming.
        {"4k3/4r3/8/8/8/8/4N3/2N1K3 w - - 0 1", "c1d3", "Nd3"},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "h5f7", "Qxf7#"},
        {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "a1a8", "Ra8+"},
    };
    // A fresh board for each case, because both calls read the position.
    for (const auto& c : cases) {
        TChessGame g;
        ASSERT_TRUE(g.SetFen(c.fen)) << c.fen;
        EXPECT_EQ(MoveToSan(g, FromUci(c.move)), c.san) << c.fen << " " << c.move;
        ChessMove back;
        std::string error;
        ASSERT_TRUE(SanToMove(g, c.san, back, &error)) << c.san << ": " << error;
        EXPECT_EQ(Uci(back), c.move) << c.san;
    }
}

// These tokens are accepted on input but are not what MoveToSan writes. They are castling with
// zeros, annotation marks, a full origin square, and a promotion without '='.
TEST(San, ReadsTheForgivingForms) {
    struct Case {
        const char* fen;
        const char* san;
        const char* move;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "0-0", "e1g1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "0-0-0", "e8c8"},
        {StartFen.data(), "e4!?", "e2e4"},
        {StartFen.data(), "Ng1f3", "g1f3"},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8Q+", "a7a8q"},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "Qh5", "d1h5"},
    };
    for (const auto& c : cases) {
        TChessGame g;
        ASSERT_TRUE(g.SetFen(c.fen)) << c.fen;
        ChessMove m;
        std::string error;
        ASSERT_TRUE(SanToMove(g, c.san, m, &error)) << c.san << ": " << error;
        EXPECT_EQ(Uci(m), c.move) << c.san;
    }
}

// Each token must be refused, and the error text must contain the given fragment.
TEST(San, RefusesWhatNamesNoSingleLegalMove) {
    struct Case {
        const char* fen;
        const char* san;
        const char* reason;
    } cases[] = {
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nd2", "mehrdeutig"},
        {StartFen.data(), "Ze4", "unbekannte Figur 'Z'"},
        {StartFen.data(), "e5", "nicht erlaubt"},
        {StartFen.data(), "Ke2", "nicht erlaubt"},
        {StartFen.data(), "O-O", "Rochade"},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8", "fehlt die Figur"},
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a8=K", "unbekannte Umwandlungsfigur"},
        {StartFen.data(), "e4=Q", "wandelt keinen Bauern um"},
        {StartFen.data(), "Nxf3", "schlägt nichts"},
        {StartFen.data(), "ed4", "unverständlich"},
        {StartFen.data(), "e9", "unverständlich"},
        {StartFen.data(), "+", "leer"},
        {"4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", "Nd4", "nicht erlaubt"},
    };
    for (const auto& c : cases) {
        TChessGame g;
        ASSERT_TRUE(g.SetFen(c.fen)) << c.fen;
        // The move is filled with values no token here could yield, so any write to it by a
        // refusing call shows up.
        ChessMove m{A8, H1, 'Q'};
        std::string error;
        EXPECT_FALSE(SanToMove(g, c.san, m, &error)) << c.san;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.san << ": " << error;
        EXPECT_EQ(m, (ChessMove{A8, H1, 'Q'})) << "a refused token leaves the move alone";
    }
}

// The committed collection, with each game's moves and final position as pgn-extract reads
// them.
struct CollectionGame {
    // startFen is empty when the game starts from the default position. finalFen is the position
    // after the last move. result is the game's result token.
    const char* file;
    const char* moves;
    const char* finalFen;
    const char* startFen;
    const char* result;
};
const CollectionGame Collection[] = {
    {"castles-and-comments.pgn",
     "e2e4 g8f6 e4e5 d7d5 e5d6 d8d6 g1f3 c8g4 f1e2 b8c6 e1g1 e8c8 d2d3 e7e5 b1c3 c8b8 c1e3 d6d7 "
     "f1e1 g4f3 e2f3 d7d3 d1d3 d8d3",
     "1k3b1r/ppp2ppp/2n2n2/4p3/8/2NrBB2/PPP2PPP/R3R1K1 w - - 0 13", "", "*"},
    {"black-first-promotions.pgn",
     "a2a1n a7a8b b2b1r b7b8q b1b3 h3g4 a1c2 b8h8 h6g6 a8e4 g6f7 h8h7 f7e6 h7e7",
     "8/4Q3/4k3/8/4B1K1/1r6/2n5/8 b - - 10 47", "8/PP6/7k/8/8/7K/pp6/8 b - - 0 40", "1-0"},
    {"disambiguation.pgn", "g1f3 e8d7 b1d2 d7c7 a1a3 c7b7 a3b3 b7c6 a4a6 c6c5 f3d4",
     "8/8/R7/2k3N1/3N4/1R6/3N4/4K3 b - - 11 6", "4k3/8/8/6N1/R7/8/8/RN2K1N1 w - - 0 1", "*"},
    {"long-castles.pgn",
     "d2d4 g8f6 b1c3 g7g6 c1f4 f8g7 d1d2 e8g8 e1c1 d7d6 f4h6 b8c6 h6g7 g8g7 h2h4 e7e5 h4h5 e5d4 "
     "h5g6 d4c3 d2h6 g7g8 g6f7 f8f7 h6h7 g8f8",
     "r1bq1k2/ppp2r1Q/2np1n2/8/8/2p5/PPP1PPP1/2KR1BNR w - - 1 14", "", "*"},
    {"mates.pgn", "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7",
     "r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4", "", "1-0"},
};

// The directory comes from the PGN_COLLECTION macro, and the file name is appended after a '/'.
std::string CollectionPath(const char* file) {
    return std::string(PGN_COLLECTION) + "/" + file;
}

// Each file is checked twice: once as parsed (moves, start position, result) and once by replaying
// the parsed moves on a real board.
TEST(Pgn, TheCollectionImportsExactlyMoveByMove) {
    for (const auto& c : Collection) {
        PgnGame game;
        std::string error;
        ASSERT_TRUE(ReadPgn(ReadText(CollectionPath(c.file)), game, &error)) << c.file << ": " << error;
        EXPECT_EQ(Ucis(game.Moves), c.moves) << c.file;
        EXPECT_EQ(game.StartFen, c.startFen) << c.file;
        EXPECT_EQ(game.Result, c.result) << c.file;

        // Move by move on a board: each move legal where it stands, the last leaving the
        // position pgn-extract reaches.
        TChessGame board;
        // An empty start FEN leaves the board in the position a new TChessGame starts in.
        if (*c.startFen) {
            ASSERT_TRUE(board.SetFen(c.startFen));
        }
        for (const ChessMove& m : game.Moves) {
            ASSERT_TRUE(PlayChessMove(board, m)) << c.file << " " << Uci(m);
        }
        EXPECT_EQ(PositionFen(board), c.finalFen) << c.file;
        // The collection contains promotions to several pieces. PlayChessMove must apply each one
        // without leaving the board's own promotion choice changed from 'q'.
        EXPECT_EQ(board.PromotionPiece(), 'q') << "the board's own promotion piece stays";
    }
}

// Escaped quotes and backslashes in tag values come back unescaped, and umlaut bytes pass through
// as they are. The file holds seven tags.
TEST(Pgn, TagsKeepTheirEscapesAndUmlauts) {
    PgnGame game;
    ASSERT_TRUE(ReadPgn(ReadText(CollectionPath("castles-and-comments.pgn")), game));
    EXPECT_EQ(game.Tag("Event"), "Eröffnung mit \"Zitat\" und \\ Schrägstrich");
    EXPECT_EQ(game.Tag("Site"), "Köln");
    EXPECT_EQ(game.Tag("Black"), "Brettwerk (Tiefe 3)");
    EXPECT_EQ(game.Tags.size(), 7u);
}

TEST(Pgn, BadPgnIsRefusedWithTheLineAndTheFault) {
    struct Case {
        const char* why;
        const char* text;
        const char* message;
    } cases[] = {
        {"illegal move", "[Event \"x\"]\n\n1. e4 e5 2. Ke3 *\n",
         "Zeile 3: Zug 2. der Zug 'Ke3' ist hier nicht erlaubt"},
        {"ambiguous move", "[FEN \"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1\"]\n\n1. Nd2 *\n",
         "Zeile 3: Zug 1. der Zug 'Nd2' ist mehrdeutig"},
        {"unknown piece", "1. e4 e5\n2. Xf3 *\n", "Zeile 2: Zug 2. unbekannte Figur 'X' in 'Xf3'"},
        {"black's illegal move", "1. e4 e5 2. Nf3 Ke6 *",
         "Zeile 1: Zug 2... der Zug 'Ke6' ist hier nicht erlaubt"},
        {"tag without its value", "[Event]\n1. e4 *", "Zeile 1: ungültiger Tag 'Event': der Wert fehlt"},
        {"tag without its quote", "[Event \"x]\n1. e4 *",
         "Zeile 1: ungültiger Tag 'Event': der Wert endet nicht mit '\"'"},
        {"tag without its bracket", "[Event \"x\"\n1. e4 *", "Zeile 1: ungültiger Tag 'Event': ']' fehlt"},
        {"tag without a name", "[ \"x\"]\n1. e4 *", "Zeile 1: ungültiger Tag: der Name fehlt"},
        {"tag twice", "[Event \"x\"]\r\n[Event \"y\"]\r\n\r\n1. e4 *",
         "Zeile 2: der Tag 'Event' steht doppelt"},
        {"cut off: no result", "[Event \"x\"]\n\n1. e4 e5 2. Nf3", "Zeile 3: die Partie endet ohne Ergebnis"},
        {"cut off inside a comment", "1. e4 {ein Kommentar\nder nicht endet",
         "Zeile 1: der Kommentar wird nicht mit '}' geschlossen"},
        {"cut off inside a variation", "1. e4 (1. d4 d5\n",
         "Zeile 1: die Variante wird nicht mit ')' geschlossen"},
        {"closing a variation never opened", "1. e4 ) e5 *", "Zeile 1: ')' ohne vorangehendes '('"},
        {"a bracket never opened", "1. e4 ] e5 *", "Zeile 1: ']' ohne vorangehendes '['"},
        {"a bracket never opened, in a variation", "1. e4 (1. d4\n]) e5 *",
         "Zeile 2: ']' ohne vorangehendes '['"},
        {"glyph without its number", "1. e4 $ e5 *", "Zeile 1: nach '$' fehlt die Nummer"},
        {"empty file", "", "Zeile 1: die Datei enthält keine Partie"},
        {"only blanks and a byte-order mark", "\xEF\xBB\xBF  \r\n\r\n",
         "Zeile 3: die Datei enthält keine Partie"},
        {"bad FEN tag", "[Event \"x\"]\n[FEN \"8/8/8 w - - 0 1\"]\n\n*", "Zeile 2: Ungültige FEN"},
        {"FEN without a king", "[FEN \"8/8/8/8/8/8/8/4K3 w - - 0 1\"]\n*",
         "Zeile 1: Ungültige FEN: jede Seite braucht genau einen König"},
        {"a tag among the moves", "1. e4 e5\n[Event \"x\"]\n2. Nf3 *",
         "Zeile 2: ein Tag steht mitten in den Zügen"},
        {"null move", "1. e4 -- *", "Zeile 1: Nullzüge"},
        {"a move after mate", "1. f3 e5 2. g4 Qh4# 3. a3 *",
         "Zeile 1: Zug 3. der Zug 'a3' ist hier nicht erlaubt"},
        {"binary", "1. e4 \x01 *", "Zeile 1: unerwartetes Zeichen '\\x01'"},
        {"a number glued to a move", "1. e4 e5 2Nf3 *", "Zeile 1: unverständlicher Zug '2Nf3'"},
        {"a move after threefold repetition", "1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 5. e4 *",
         "Zeile 1: Zug 5. 'e4': nach dreifacher Wiederholung"},
    };
    for (const auto& c : cases) {
        PgnGame game;
        // The game is filled beforehand so the checks below can show that a refused text leaves it
        // exactly as it was.
        game.SetTag("Event", "unberührt");
        game.Moves = {{E2, E4, 0}};
        std::string error;
        EXPECT_FALSE(ReadPgn(c.text, game, &error)) << c.why;
        // rfind(message, 0) returns 0 only when error begins with the message, so this checks a
        // prefix.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.why << ": " << error;
        EXPECT_EQ(game.Tag("Event"), "unberührt") << c.why;
        EXPECT_EQ(game.Moves.size(), 1u) << c.why;
    }
}

TEST(Pgn, OnlyTheFirstGameIsRead) {
    PgnGame game;
    // Text after the first game's result is never parsed, so the broken second game does not make
    // the read fail.
    ASSERT_TRUE(ReadPgn("1. e4 e5 1-0\n\n[Event \"x\"]\n1. d4 ) broken", game));
    EXPECT_EQ(Ucis(game.Moves), "e2e4 e7e5");
    EXPECT_EQ(game.Result, "1-0");
}

TEST(Pgn, NothingIsPlayedAfterAThreefoldRepetition) {
    std::string text;
    // Each round of eight half-moves brings the knights home. The start position is therefore
    // repeated a third time after sixteen half-moves, far inside the text. The text holds
    // MaxPgnHalfMoves / 8 + 1 rounds, more half-moves than MaxPgnHalfMoves, and the error must
    // still name the repetition.
    for (std::size_t i = 0; i < MaxPgnHalfMoves / 8 + 1; ++i) text += "Nf3 Nf6 Nc3 Nc6 Nb1 Nb8 Ng1 Ng8 ";
    text += "*";
    PgnGame game;
    std::string error;
    EXPECT_FALSE(ReadPgn(text, game, &error));
    EXPECT_NE(error.find("nach dreifacher Wiederholung"), std::string::npos) << error;
}

// The text Brettwerk writes for each collection game; read back, it is written again
// byte for byte.
std::vector<std::string> WrittenCollection() {
    // Entries keep the order of Collection, so index i of the result belongs to Collection[i].
    std::vector<std::string> written;
    for (const auto& c : Collection) {
        PgnGame game;
        EXPECT_TRUE(ReadPgn(ReadText(CollectionPath(c.file)), game)) << c.file;
        written.push_back(WritePgn(game));
    }
    return written;
}

// Writing, reading and writing again must give identical text, and no written line may be longer
// than 80 characters.
TEST(Pgn, ExportImportExportGivesTheSameText) {
    for (const std::string& text : WrittenCollection()) {
        PgnGame again;
        std::string error;
        ASSERT_TRUE(ReadPgn(text, again, &error)) << error << "\n" << text;
        EXPECT_EQ(WritePgn(again), text);
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
    }
}

// The seven standard tags come first in fixed order. They are followed by SetUp and FEN because
// the game starts from a given position. With Black to move first, the movetext opens with
// "40...".
TEST(Pgn, WritesTheSevenTagsSetUpAndSan) {
    PgnGame game;
    ASSERT_TRUE(ReadPgn(ReadText(CollectionPath("black-first-promotions.pgn")), game));
    game.SetTag("White", "Spieler");
    game.SetTag("Black", "Brettwerk (Tiefe 2)");
    EXPECT_EQ(WritePgn(game),
              "[Event \"Umwandlungen\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n"
              "[White \"Spieler\"]\n[Black \"Brettwerk (Tiefe 2)\"]\n[Result \"1-0\"]\n[SetUp \"1\"]\n"
              "[FEN \"8/PP6/7k/8/8/7K/pp6/8 b - - 0 40\"]\n\n"
              "40... a1=N 41. a8=B b1=R 42. b8=Q Rb3+ 43. Kg4 Nc2 44. Qh8+ Kg6 45. Be4+ Kf7\n"
              "46. Qh7+ Ke6 47. Qe7+ 1-0\n");
}

// pgn-extract reads what Brettwerk writes without a complaint and finds the same moves.
TEST(Pgn, PgnExtractAcceptsWhatIsWritten) {
    // The directory name includes the process id, so parallel runs do not share files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brettwerk-pgn-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<std::string> written = WrittenCollection();
    for (std::size_t i = 0; i < written.size(); ++i) {
        const std::string file = (dir / ("game" + std::to_string(i) + ".pgn")).string();
        std::ofstream(file, std::ios::binary) << written[i];
        const std::string log = file + ".log";
        // -Wuci asks for the moves as from/to squares, and complaints go to the log file given
        // after -l. 2>&1 merges stderr into the captured output.
        const std::string command = std::string(PGN_EXTRACT) + " -s -Wuci -l" + log + " " + file + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        // A nonzero exit status fails the test and shows the command and all its output.
        ASSERT_EQ(::pclose(pipe), 0) << command << "\n" << out;
        EXPECT_EQ(ReadText(log), "") << "pgn-extract complains about\n" << written[i];
        // The output is made lowercase so it can be compared with the lowercase promotion letters
        // in Collection.
        for (char& ch : out) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        // The moves followed by the result must appear as one stretch somewhere in the output, for
        // example "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7 1-0".
        const std::string expected = std::string(Collection[i].moves) + " " + Collection[i].result;
        EXPECT_NE(out.find(expected), std::string::npos) << out;
    }
    std::filesystem::remove_all(dir);
}

TEST(Pgn, TheRecordedGameIsWhatWasPlayedUpToThePositionShown) {
    TChessGame board;
    for (const char* m : {"e2e4", "d7d5", "e4d5", "g8f6", "d5d6", "e7e6", "d6c7", "f8c5", "c7b8n"}) {
        ASSERT_TRUE(PlayChessMove(board, FromUci(m))) << m;
    }
    // A game played from the default position has an empty StartFen.
    PgnGame game = RecordedGame(board);
    EXPECT_EQ(game.StartFen, "");
    EXPECT_EQ(Ucis(game.Moves), "e2e4 d7d5 e4d5 g8f6 d5d6 e7e6 d6c7 f8c5 c7b8n");
    // Taken back: the game ends at the position shown.
    ASSERT_TRUE(board.TakeBack());
    // After two take-backs only seven of the nine moves remain in the recorded game.
    ASSERT_TRUE(board.TakeBack());
    EXPECT_EQ(Ucis(RecordedGame(board).Moves), "e2e4 d7d5 e4d5 g8f6 d5d6 e7e6 d6c7");

    TChessGame fromFen;
    ASSERT_TRUE(fromFen.SetFen("4k3/8/8/8/8/8/p7/4K3 b - - 3 60"));
    // The start FEN is recorded with the half-move clock set to 0, while the move number 60 is
    // kept.
    EXPECT_EQ(RecordedGame(fromFen).StartFen, "4k3/8/8/8/8/8/p7/4K3 b - - 0 60");
    EXPECT_TRUE(RecordedGame(fromFen).Moves.empty());
    ASSERT_TRUE(PlayChessMove(fromFen, FromUci("a2a1r")));
    ASSERT_TRUE(PlayChessMove(fromFen, FromUci("e1d2")));
    game = RecordedGame(fromFen);
    EXPECT_EQ(game.StartFen, "4k3/8/8/8/8/8/p7/4K3 b - - 0 60");
    EXPECT_EQ(Ucis(game.Moves), "a2a1r e1d2");
    game.Result = ResultOf(fromFen);
    // Everything up to the first blank line is the tag section. The movetext starts at move 60
    // with Black, shows the check caused by the new rook, and ends in "*" because the game goes
    // on.
    EXPECT_EQ(WritePgn(game).substr(WritePgn(game).find("\n\n")), "\n\n60... a1=R+ 61. Kd2 *\n");

    // Set up by hand, not moved from: the position alone.
    TChessGame byHand;
    // One character per square, with square s at index s - 1 and a space for an empty square.
    std::string kings(64, ' ');
    kings[E8 - 1] = 'k';
    kings[E1 - 1] = 'K';
    byHand.SetPosition(kings);
    byHand.SetWhiteToMove(false);
    // A position set by hand has no FEN to go back to. It is recorded as move 1 with clock 0 and
    // Black to move, as set.
    EXPECT_EQ(RecordedGame(byHand).StartFen, "4k3/8/8/8/8/8/8/4K3 b - - 0 1");
}

// "*" means the game goes on. A mate gives the winner's result. Stalemate, threefold repetition
// and a board left with only the two kings give "1/2-1/2". King and queen against king stays "*".
TEST(Pgn, ResultFollowsTheEndOfTheGame) {
    struct Case {
        const char* fen;
        const char* moves;
        const char* result;
    } cases[] = {
        {StartFen.data(), "e2e4", "*"},
        {StartFen.data(), "f2f3 e7e5 g2g4 d8h4", "0-1"},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "h5f7", "1-0"},
        {"7k/5Q2/8/8/8/8/8/K7 w - - 0 1", "f7g6", "1/2-1/2"},
        {"4k3/8/8/8/8/8/4r3/3QK3 w - - 0 1", "d1e2 e8d8", "*"},
        {"4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", "e1e2", "1/2-1/2"},
        {StartFen.data(), "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", "1/2-1/2"},
    };
    for (const auto& c : cases) {
        TChessGame board;
        ASSERT_TRUE(board.SetFen(c.fen));
        std::istringstream moves(c.moves);
        for (std::string m; moves >> m;) {
            ASSERT_TRUE(PlayChessMove(board, FromUci(m))) << m;
        }
        EXPECT_EQ(ResultOf(board), c.result) << c.fen << " " << c.moves;
    }
}

TEST(Pgn, PositionFenCountsTheHalfMoveClock) {
    TChessGame board;
    for (const char* m : {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"}) {
        ASSERT_TRUE(PlayChessMove(board, FromUci(m))) << m;
    }
    // Nf3, Nc6 and Bb5 are three half-moves without a pawn move or capture, so the clock reads 3.
    EXPECT_EQ(PositionFen(board), "r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3");
    ASSERT_TRUE(PlayChessMove(board, FromUci("a7a6")));
    // The pawn move a7a6 resets the clock to 0. Black's move advances the full-move number from 3
    // to 4.
    EXPECT_EQ(PositionFen(board), "r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 4");
}
} // namespace
