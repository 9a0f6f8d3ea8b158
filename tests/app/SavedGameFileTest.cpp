// The saved-game record byte for byte, and what a damaged or impossible record is refused for.

#include "SavedGameFile.h"
#include "Fen.h"
#include "MaterialCheck.h"

#include <gtest/gtest.h>

namespace {
// The 64 letters A8..H1 of a FEN's placement.
std::string Letters(const std::string& placement) {
    // Parses the FEN placement into 64 letters, one per square from A8 to H1, and records a test
    // failure if it does not parse. This lets every case below state its board as FEN.
    std::string letters;
    EXPECT_TRUE(ParsePlacement(placement, letters)) << placement;
    return letters;
}

// Encodes the text for White, then overwrites the last byte, the side byte, with any value. The
// encoder itself writes only 0 or 1, so this is how records with side bytes such as 2 or 255 are
// built.
std::string Record(std::string_view text, int side) {
    std::string r = EncodeSavedGame(text, true);
    r.back() = char(side);
    return r;
}

TEST(SavedGameRecord, InitialPositionByteForByte) {
    // The start position rank 8 first, with its four empty ranks written as 32 spaces.
    const std::string start = "rnbqkbnrpppppppp" + std::string(32, ' ') + "PPPPPPPPRNBQKBNR";
    const std::string r = EncodeSavedGame(start, true);
    // The layout is: byte 0 the text length, bytes 1 to 64 the text, bytes 65 to 255 zero filler
    // (191 = 255 − 64), and byte 256 the side, 1 for White and 0 for Black.
    ASSERT_EQ(r.size(), 257u);
    EXPECT_EQ(r[0], 64);
    EXPECT_EQ(r.substr(1, 64), start);
    EXPECT_EQ(r.substr(65, 191), std::string(191, '\0'));
    EXPECT_EQ(r[256], 1);
    EXPECT_EQ(EncodeSavedGame(start, false)[256], 0);
}

TEST(SavedGameRecord, AcceptedRecordsReadAsTheBoardReadsThem) {
    const std::string kings = Letters("4k3/8/8/8/8/8/8/4K3");
    const std::string corners = Letters("k7/8/8/8/8/8/8/7K");
    // Only the two kings are piece letters here. Decoding keeps the other characters verbatim and
    // leaves it to the board to treat them as empty.
    std::string odd(64, 'x');
    odd[0] = 'k', odd[1] = '?', odd[63] = 'K';
    struct Case {
        const char* why;
        std::string bytes;
        std::string text;
        bool white;
    } cases[] = {
        {"start position, White", Record(Letters("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"), 1),
         Letters("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"), true},
        {"Black to move", Record(kings, 0), kings, false},
        {"short text: the rest stays empty", Record(kings.substr(0, 61), 1), kings.substr(0, 61), true},
        {"other characters are kept for the board to drop", Record(odd, 0), odd, false},
        {"corners", Record(corners, 1), corners, true},
        {"the side to move may stand in check", Record(Letters("4k3/8/8/8/8/8/8/4RK2"), 0),
         Letters("4k3/8/8/8/8/8/8/4RK2"), false},
        {"\"init\" is the start position", Record("init", 1), "init", true},
        {"a second record is ignored", Record(kings, 1) + Record("", 7), kings, true},
    };
    // Every case must decode. The last one is 514 bytes long, so bytes past the first 257 are not
    // read, while a 256-byte record is refused further down.
    for (const auto& c : cases) {
        std::string reason;
        const auto game = DecodeSavedGame(c.bytes, &reason);
        ASSERT_TRUE(game) << c.why << ": " << reason;
        EXPECT_EQ(game->PositionText, c.text) << c.why;
        EXPECT_EQ(game->WhiteToMove, c.white) << c.why;
    }

    // The filler after the text carries no meaning.
    std::string filled = Record(kings, 1);
    // Overwrites every filler byte between the 64-letter text and the side byte. The decoder takes
    // only as many text bytes as byte 0 gives, so the text still reads as the 64 letters.
    std::fill(filled.begin() + 65, filled.end() - 1, 'Q');
    const auto game = DecodeSavedGame(filled);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->PositionText, kings);
}

TEST(SavedGameRecord, RefusedRecordsSayWhy) {
    // Kings cut to 60 letters loses index 60, E1, where the white king stands. That king then lies
    // in the part the length byte excludes, and the record counts as having no white king.
    const std::string kings = Letters("4k3/8/8/8/8/8/8/4K3");
    struct Case {
        const char* why;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty file", "", "Die Datei ist 0 Bytes lang; ein Spielstand hat 257 Bytes."},
        {"one byte short", Record(kings, 1).substr(0, 256), "Die Datei ist 256 Bytes lang"},
        {"side byte 2", Record(kings, 2), "Das Byte für die Seite am Zug ist 2 statt 0 oder 1."},
        {"side byte 255", Record(kings, 255), "ist 255 statt 0 oder 1"},
        {"empty board", Record("", 1), "kein weißer König"},
        {"no black king", Record(Letters("8/8/8/8/8/8/8/4K3"), 1), "kein schwarzer König"},
        {"two white kings", Record(Letters("4k3/8/8/8/8/8/8/3KK3"), 1), "mehrere weiße Könige"},
        {"two black kings", Record(Letters("3kk3/8/8/8/8/8/8/4K3"), 0), "mehrere schwarze Könige"},
        {"a king only in the part the length leaves out", Record(kings.substr(0, 60), 1),
         "kein weißer König"},
        {"Black in check with White to move", Record(Letters("4k3/8/8/8/8/8/8/4RK2"), 1),
         "Weiß ist am Zug, obwohl Schwarz im Schach steht."},
        {"White in check with Black to move", Record(Letters("4k3/8/8/8/8/8/3b4/4K3"), 0),
         "Schwarz ist am Zug, obwohl Weiß im Schach steht."},
    };
    // The side to move may stand in check, but the side that just moved may not. A rook on e1
    // facing the king on e8 is accepted with Black to move and refused with White to move.
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(DecodeSavedGame(c.bytes, &reason)) << c.why;
        // The reason only has to contain the expected words, so several cases give just the part
        // that tells them apart.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.why << ": " << reason;
    }
}

TEST(SavedGameRecord, LongTextIsCutToTheRecord) {
    const std::string text = std::string(300, 'Q');
    const std::string r = EncodeSavedGame(text, false);
    ASSERT_EQ(r.size(), 257u);
    // The 300 letters are cut to 255, the most byte 0 can count, and the length byte reads as 255
    // only when taken unsigned.
    EXPECT_EQ(static_cast<unsigned char>(r[0]), 255);
    EXPECT_EQ(r.substr(1, 255), std::string(255, 'Q'));
    EXPECT_EQ(r[256], 0);
}
// Material a game can reach and material it cannot, as FEN placements; the check is the
// rules' own, for every reader of positions from outside.
TEST(MaterialCheck, RefusesWhatNoGameCanHave) {
    const struct {
        const char* placement;
        const char* reason; // "" = a game can reach it
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", ""},
        {"4k3/8/8/8/8/8/8/4K3", ""},
        // Every pawn promoted: nine queens, ten rooks, nine knights.
        {"4k3/8/8/8/8/8/QQQQQQQQ/Q3K3", ""},
        {"4k3/8/8/8/8/8/RRRRRRRR/RR2K3", ""},
        {"nnnnknnn/nn6/8/8/8/8/8/4K3", ""},
        // Two bishops on light squares need one promotion: one pawn must be gone.
        {"4k3/8/8/8/8/8/PPPPPPP1/2B1KB1B", ""},
        {"4k3/8/8/8/8/8/PPPPPPPP/2B1KB1B", "Weiß hat 1 Figur mehr als zu Beginn, die nur durch Umwandlung entstehen "
                                            "können; es fehlt aber kein Bauer."},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBBR", "Weiß hat 1 Figur mehr als zu Beginn"},
        {"rnbqkbnr/ppppppp1/8/8/8/8/PPPPPPPP/RNBQKBNR", ""},
        {"rnbqkbnr/ppppppp1/8/8/8/8/PPPPPPPP/RNBQKQNR", "Weiß hat 1 Figur mehr"},
        {"qqbqkbqq/pppppp2/8/8/8/8/8/4K3", "Schwarz hat 4 Figuren mehr als zu Beginn, die nur durch Umwandlung "
                                           "entstehen können; es fehlen aber nur 2 Bauern."},
        {"qqbqkbqq/ppppppp1/8/8/8/8/8/4K3", "es fehlt aber nur 1 Bauer."},
        {"4k3/8/8/8/8/8/QQQQQQQQ/QQQQKQQQ", "Weiß hat 14 Figuren mehr"},
        {"rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKBNR", "Weiß hat 17 Steine; eine Seite hat höchstens 16."},
        {"rnbqkbnr/pppppppp/p7/8/8/8/PPPPPPPP/RNBQKBNR", "Schwarz hat 17 Steine"},
        {"4k3/pppppppp/p7/8/8/8/8/4K3", "Schwarz hat 9 Bauern; eine Seite hat höchstens 8."},
        {"4k3/8/8/8/8/8/PPPPPPPP/P3K3", "Weiß hat 9 Bauern"},
    };
    for (const auto& c : cases) {
        // ImpossibleMaterial returns an empty string for material a game can reach and a German
        // reason otherwise. With "2B1KB1B", the bishop on c1 is dark-squared and those on f1 and
        // h1 are light-squared. Two light bishops mean one came from a promotion, so seven pawns
        // pass and eight are refused. Likewise, "qqbqkbqq/pppppp2" has five black queens, four
        // more than at the start, against only two missing pawns.
        const std::string reason = ImpossibleMaterial(Letters(c.placement));
        if (*c.reason == 0)
            EXPECT_EQ(reason, "") << c.placement;
        else
            EXPECT_NE(reason.find(c.reason), std::string::npos) << c.placement << ": " << reason;
    }
    // The text as the board reads it: other letters are empty squares, a short text ends early.
    EXPECT_EQ(ImpossibleMaterial(std::string(64, 'x')), "");
    // Eight queens and no pawns give seven extra pieces against eight missing pawns, which passes.
    // Ten queens give nine extra against eight missing and are refused. Kings are not demanded
    // here, since an empty board passes too.
    EXPECT_EQ(ImpossibleMaterial(std::string(8, 'Q')), "");
    EXPECT_EQ(ImpossibleMaterial(std::string(10, 'Q')), "Weiß hat 9 Figuren mehr als zu Beginn, die nur durch "
                                                       "Umwandlung entstehen können; es fehlen aber nur 8 Bauern.");
}

TEST(SavedGameRecord, MaterialNoGameCanHaveIsRefused) {
    std::string reason;
    // Fifteen queens a side give fourteen extra pieces against eight missing pawns, and the reason
    // names White.
    EXPECT_FALSE(DecodeSavedGame(Record(Letters("qqqqkqqq/qqqqqqqq/8/8/8/8/QQQQQQQQ/QQQQKQQQ"), 1), &reason));
    EXPECT_EQ(reason, "Weiß hat 14 Figuren mehr als zu Beginn, die nur durch Umwandlung entstehen können; es fehlen "
                      "aber nur 8 Bauern.");
    // Eight queens a side give seven extra pieces against eight missing pawns, so the decoder
    // accepts the record.
    EXPECT_TRUE(DecodeSavedGame(Record(Letters("qqqqkqqq/q7/8/8/8/8/Q7/QQQQKQQQ"), 1), &reason)) << reason;
}
} // namespace
