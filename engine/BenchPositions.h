#pragma once
// The fixed positions the speed measurements search: openings, middle games, endgames and
// tactics. Changing them changes every recorded bench figure.

struct BenchPosition {
    const char* Name;
    const char* Fen;
};

inline constexpr int BenchPositionCount = 24;
extern const BenchPosition BenchPositions[BenchPositionCount];

// The usual perft positions with their published leaf counts at depth 5.
struct PerftPosition {
    const char* Name;
    const char* Fen;
    unsigned long long NodesAtDepth5;
};

inline constexpr int PerftPositionCount = 6;
extern const PerftPosition PerftPositions[PerftPositionCount];
