// Any text as a FEN: refused with a message or read, and a read position written out
// again reads back to the same FEN; the board takes it and answers the rules' questions.

#include "ChessGame.h"
#include "Fen.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FenPosition position;
    std::string error;
    if (!ParseFen(text, position, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string written = FormatFen(position);
    FenPosition again;
    if (!ParseFen(written, again) || FormatFen(again) != written) std::abort();

    TChessGame board;
    if (!board.SetFen(text)) std::abort();
    board.HasLegalMove();
    board.IsThreefoldRepetition();
    return 0;
}
