#pragma once
// The saved-game record: 257 bytes, no header. Byte 0 is the length n of the position
// text, bytes 1..255 hold the text in their first n bytes (the rest is filler), byte 256
// is the side to move (1 White, 0 Black). Plain functions over bytes, free of widgets, so
// that the tests and the fuzzer call them directly.

#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t SavedGameRecordSize = 257;

struct TSavedGame {
    std::string PositionText; // as the board's Position property takes it
    bool WhiteToMove = true;
};

// One record for the board's Position (at most 255 characters are kept) and side to move;
// the filler is zero bytes.
std::string EncodeSavedGame(std::string_view position, bool whiteToMove);

// Reads the first record of a saved-game file. Before anything is taken from the file, the
// whole record is checked: a file shorter than one record, a side byte other than 0 or 1,
// or a position that no game can reach (not exactly one king of each colour, material no
// game can have, or the side not to move standing in check) is refused with a German reason in *reason. The position
// text itself is otherwise taken as the board takes it: other characters become empty
// squares and a short text leaves the remaining squares empty.
std::optional<TSavedGame> DecodeSavedGame(std::string_view bytes, std::string* reason = nullptr);
