#pragma once
// Writing entries of a move list with their ordering scores. The generator and the answers
// to a check share it, as the search takes the answers in the order of these scores.

#include "EngineTypes.h"

namespace move_list {

// Captures rank by the victim, then by the cheaper capturer; promotions by the new piece.
inline constexpr int CaptureBase = 1000000;
constexpr int CaptureScore(int victim, int capturer) { return CaptureBase + 10 * victim - capturer; }
constexpr int PromotionScore(int promote) { return CaptureBase + 10 * promote; }

// Written through a local cursor: the move stack's entries then cannot be taken for the list
// bounds, which would have to be read again after every store.
[[gnu::always_inline]] inline void Push(TMoveEntry*& out, int from, int to, int promote, int flags, int score) {
    out->Move = TEngineMove{std::uint8_t(from), std::uint8_t(to), std::uint8_t(promote), std::uint8_t(flags)};
    out->Score = score;
    ++out;
}

// A pawn reaching the last rank makes four entries, one for each piece it may become.
[[gnu::always_inline]] inline void PushPawnMove(TMoveEntry*& out, int from, int to, int flags, int score) {
    if (engine::RowOfSquare(to) == 0 || engine::RowOfSquare(to) == 7) {
        for (int promote = engine::Knight; promote <= engine::Queen; ++promote)
            Push(out, from, to, promote, flags | engine::mfPromotion, PromotionScore(promote));
        return;
    }
    Push(out, from, to, 0, flags, score);
}

} // namespace move_list
