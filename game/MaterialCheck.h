#pragma once
// Material that no game of chess can reach, judged by the pieces alone. Readers of
// positions from outside (saved games, pasted positions) refuse it, since a board with
// a dozen queens a side is no game and keeps the computer searching without end.

#include <string>
#include <string_view>

// The position as the board's 64 letters A8 .. H1 (a shorter text leaves the rest empty).
// "" when the material could have come from a game; otherwise the German reason: more
// than 16 pieces or 8 pawns of a side, or more promoted pieces than missing pawns. A
// piece beyond the initial set counts as promoted: a second queen, a third rook or
// knight, a second bishop on squares of one colour.
std::string ImpossibleMaterial(std::string_view placement);
