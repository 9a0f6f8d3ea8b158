// Any text as PGN: refused with a message naming a line, or read into a legal game that
// Brettwerk writes out, reads back to the same moves and writes again byte for byte.

#include "Pgn.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PgnGame game;
    std::string error;
    if (!ReadPgn(text, game, &error)) {
        if (error.rfind("Zeile ", 0) != 0) std::abort();
        return 0;
    }
    const std::string written = WritePgn(game);
    PgnGame again;
    if (!ReadPgn(written, again) || again.Moves != game.Moves || again.StartFen != game.StartFen ||
        WritePgn(again) != written)
        std::abort();
    return 0;
}
