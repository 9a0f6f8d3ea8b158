/*
 * Judges from the placement letters alone whether each side's material could arise in a game. It
 * counts each side's pieces by kind, with bishops split by square colour. It then tests White
 * before Black against three limits: at most 16 pieces, at most 8 pawns, and no more promoted
 * pieces than pawns gone missing. The first limit broken gives the German reason; an empty string
 * means the material passes.
 */
#include "MaterialCheck.h"

#include "BoardTypes.h"

#include <algorithm>
#include <array>

namespace {

struct Material {
    int Pieces = 0;
    int Pawns = 0;
    int Knights = 0;
    int Rooks = 0;
    int Queens = 0;
    std::array<int, 2> Bishops{}; // on dark, on light squares
};

// The pieces beyond those a side starts with, each the work of one promotion.
int Promoted(const Material& m) {
    // Only the excess over the initial count counts: 3 queens give 2, and a single rook gives 0.
    auto beyond = [](int count, int initial) { return std::max(0, count - initial); };
    return beyond(m.Queens, 1) + beyond(m.Rooks, 2) + beyond(m.Knights, 2) + beyond(m.Bishops[0], 1) +
           beyond(m.Bishops[1], 1);
}

std::string MissingPawns(int n) {
    if (n == 0) return "es fehlt aber kein Bauer";
    return n == 1 ? "es fehlt aber nur 1 Bauer" : "es fehlen aber nur " + std::to_string(n) + " Bauern";
}

} // namespace

std::string ImpossibleMaterial(std::string_view placement) {
    // Indexed by the value PieceColorOfLetter returns, so 0 is Black and 1 is White.
    std::array<Material, 2> sides{}; // Black, White
    for (std::size_t i = 0; i < placement.size() && i < 64; ++i) {
        const char c = placement[i];
        const int color = PieceColorOfLetter(c);
        if (color < 0 || !IsPieceLetter(c)) continue;
        Material& m = sides[std::size_t(color)];
        ++m.Pieces;
        // c | 0x20 turns an ASCII capital into its lower case, so one case covers both colours. A
        // king falls to default and counts only in Pieces.
        switch (c | 0x20) {
        case 'p': ++m.Pawns; break;
        case 'n': ++m.Knights; break;
        // Square numbers start at 1, so index i is square i + 1.
        case 'b': ++m.Bishops[IsLightSquare(int(i) + 1) ? 1 : 0]; break;
        case 'r': ++m.Rooks; break;
        case 'q': ++m.Queens; break;
        default: break;
        }
    }
    for (const int color : {1, 0}) {
        const Material& m = sides[std::size_t(color)];
        const std::string side = color == 1 ? "Weiß" : "Schwarz";
        if (m.Pieces > 16)
            return side + " hat " + std::to_string(m.Pieces) + " Steine; eine Seite hat höchstens 16.";
        if (m.Pawns > 8)
            return side + " hat " + std::to_string(m.Pawns) + " Bauern; eine Seite hat höchstens 8.";
        const int promoted = Promoted(m);
        // Example: White with 7 pawns, 2 queens and 3 knights has promoted 1 + 1 = 2 but missing
        // 1, and is refused.
        const int missing = 8 - m.Pawns;
        if (promoted > missing)
            return side + " hat " + std::to_string(promoted) + (promoted == 1 ? " Figur" : " Figuren") +
                   " mehr als zu Beginn, die nur durch Umwandlung entstehen können; " + MissingPawns(missing) +
                   ".";
    }
    return {};
}
