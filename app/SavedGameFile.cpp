/*
 * Reads and writes the 257-byte saved-game record, and checks that a read position could occur in
 * a game. EncodeSavedGame writes the length byte, the text and the side byte. DecodeSavedGame
 * tests the record's size and side byte first, then takes the text. It then hands the position to
 * PositionFault, which loads it into a scratch board. Every refusal goes through Refuse, which
 * fills the reason only when the caller passed a place for it.
 */
#include "SavedGameFile.h"

#include "ChessGame.h"
#include "MaterialCheck.h"

#include <algorithm>

namespace {
constexpr std::size_t TextCapacity = SavedGameRecordSize - 2;

// Stores the reason only for a non-null pointer, so callers that want just the verdict pass
// nothing.
std::optional<TSavedGame> Refuse(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
    return std::nullopt;
}

// Why the board could never show this position in a game, or "" when it could.
std::string PositionFault(const TSavedGame& game) {
    // The board itself interprets the text, so the check sees exactly what loading would show.
    TChessGame board;
    board.SetPosition(game.PositionText);
    board.SetWhiteToMove(game.WhiteToMove);
    // King counts are taken from the board's own placement, not the raw text, so characters the
    // board ignores never count as kings.
    const std::string placement = board.Position();
    const auto white = std::count(placement.begin(), placement.end(), 'K');
    const auto black = std::count(placement.begin(), placement.end(), 'k');
    // The king checks come first, so the material and check tests only ever see one king of each
    // colour.
    if (white != 1)
        return white == 0 ? "Auf dem Brett steht kein weißer König."
                          : "Auf dem Brett stehen mehrere weiße Könige.";
    if (black != 1)
        return black == 0 ? "Auf dem Brett steht kein schwarzer König."
                          : "Auf dem Brett stehen mehrere schwarze Könige.";
    if (std::string material = ImpossibleMaterial(placement); !material.empty()) return material;
    // The side not to move is tested for attack with no move given (None, None), i.e. in the
    // position as loaded.
    const bool otherSideInCheck = game.WhiteToMove ? board.BlackKingAttackedAfter(None, None)
                                                   : board.WhiteKingAttackedAfter(None, None);
    if (otherSideInCheck)
        return game.WhiteToMove ? "Weiß ist am Zug, obwohl Schwarz im Schach steht."
                                : "Schwarz ist am Zug, obwohl Weiß im Schach steht.";
    return {};
}
} // namespace

std::string EncodeSavedGame(std::string_view position, bool whiteToMove) {
    std::string record(SavedGameRecordSize, '\0');
    // Longer text is cut to 255 characters; for a 64-character text byte 0 is 64, bytes 65..255
    // stay zero.
    const std::size_t n = std::min(position.size(), TextCapacity);
    record[0] = char(n);
    std::copy_n(position.begin(), n, record.begin() + 1);
    record[SavedGameRecordSize - 1] = whiteToMove ? 1 : 0;
    return record;
}

std::optional<TSavedGame> DecodeSavedGame(std::string_view bytes, std::string* reason) {
    // Bytes after the first 257 are never looked at.
    if (bytes.size() < SavedGameRecordSize)
        return Refuse(reason, "Die Datei ist " + std::to_string(bytes.size()) +
                                  " Bytes lang; ein Spielstand hat 257 Bytes.");
    const auto side = static_cast<unsigned char>(bytes[SavedGameRecordSize - 1]);
    if (side > 1)
        return Refuse(reason,
                      "Das Byte für die Seite am Zug ist " + std::to_string(side) + " statt 0 oder 1.");
    // A length beyond the text area cannot occur: one byte holds at most 255.
    const auto n = static_cast<unsigned char>(bytes[0]);
    TSavedGame game{std::string(bytes.substr(1, n)), side == 1};
    if (std::string fault = PositionFault(game); !fault.empty()) return Refuse(reason, std::move(fault));
    return game;
}
