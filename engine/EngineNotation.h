#pragma once
// Positions and moves of the engine as text: FEN in, coordinate moves ("e2e4", "e7e8q") in and out.

#include "ChessEngine.h"

#include <string>
#include <string_view>

// Loads a FEN into the engine; a bad FEN is refused with a message and leaves the engine as it was.
bool LoadFen(TChessEngine& chess, std::string_view fen, std::string* error = nullptr);

// "e2e4"; a promotion carries its piece letter ("e7e8q").
std::string MoveText(TEngineMove m);

// The legal move of the side to move that the text names. A promotion without a piece
// letter means the queen.
bool FindLegalMove(TChessEngine& chess, std::string_view text, TEngineMove& out);
