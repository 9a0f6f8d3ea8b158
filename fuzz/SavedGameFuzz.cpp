// Any bytes as a saved-game file: the reader must refuse or accept without fault, an
// accepted record must survive being written again, and the engine must cope with
// whatever odd position it lets through (many queens, pawns on their first rank).

#include "ChessEngine.h"
#include "ChessGame.h"
#include "SavedGameFile.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string reason;
    const auto game = DecodeSavedGame(bytes, &reason);
    if (!game) {
        if (reason.empty()) std::abort(); // every refusal says why
        return 0;
    }
    const auto again = DecodeSavedGame(EncodeSavedGame(game->PositionText, game->WhiteToMove));
    if (!again || again->PositionText != game->PositionText || again->WhiteToMove != game->WhiteToMove)
        std::abort();

    // Loaded as the window loads it: a new game, then the position and the side to move.
    TChessGame board;
    board.NewGame();
    board.SetPosition(game->PositionText);
    board.SetWhiteToMove(game->WhiteToMove);
    board.HasLegalMove();

    // A full search of such a position can take minutes (the engine thread is stopped, not
    // waited for); its moves and evaluation are what must hold up.
    static const auto engine = std::make_unique<TChessEngine>();
    engine->LoadPosition(board.Position(), board.WhiteToMove(), board.CastlingAllowed(), board.EnPassant());
    engine->PrepareEvalTables();
    engine->Evaluate();
    engine->Perft(2);
    return 0;
}
