#pragma once
// The two turn clips: a king turning slowly about its upright axis in front of a soft
// pulsing light, ivory on warm gold for White, ebony on cool blue for Black.

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

enum class ClipSide { White, Black };

constexpr int ClipEdge = 45;
constexpr int ClipFrames = 40;
constexpr int ClipMicroSecPerFrame = 75000; // 40 frames: one turn in three seconds

// The frames of one clip, ClipEdge square, opaque; nothing when the font is missing.
// `density` draws the same clip with that many pixels to each, for dense screens.
std::optional<std::vector<QImage>> DrawTurnClip(ClipSide side, QString* error, int density = 1);
