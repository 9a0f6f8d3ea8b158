#pragma once
// The order in which a node tries its moves: again and again the first of the best scored
// entries from the current place on, swapped into that place. The swaps decide the order of
// equal scores, so a faster way of picking has to reproduce them exactly.
//
// TMovePicker does so without scanning the rest of the list for every pick. A scan keeps the
// two best entries by score, then by the earlier place; every entry it passes over ranks below
// the second. A pick takes the first kept entry. The entry it displaces from the current place
// moves into the picked one's place, which only lowers its rank: if it was kept, it stays kept
// while it still ranks above the scan's bound. With nothing kept, the rest is scanned again.

#include "EngineTypes.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>

// An entry as one key, its score above its distance from the stack's top, so that the larger
// key ranks higher (by score, then by the earlier place) and no two are equal.
namespace pick_key {
inline constexpr std::int64_t Places = std::int64_t(1) << 16;
static_assert(engine::MoveStackSize <= Places);
inline std::int64_t Of(int score, int place) { return std::int64_t(score) * Places + (Places - 1 - place); }
inline int ScoreOf(std::int64_t key) { return int(key >> 16); }
inline int PlaceOf(std::int64_t key) { return int(Places - 1 - (key & (Places - 1))); }
} // namespace pick_key

class TMovePicker {
public:
    TMovePicker(TMoveEntry* moves, int end) : FMoves(moves), FEnd(end) {}

    // Puts the next entry into place i; called for i = start, start + 1, ... of the list.
    [[gnu::always_inline]] void Next(int i) {
        TMoveEntry* moves = FMoves;
        if (FCount == 0) Scan(moves, i, FEnd);
        const int b = FFirst.Place;
        FFirst = FSecond;
        --FCount;
        if (b == i) return;
        const TMoveEntry t = moves[i];
        moves[i] = moves[b];
        moves[b] = t;
        if (FCount == 1 && FFirst.Place == i) {
            const Entry displaced{FFirst.Score, b};
            if (!Above(displaced, FBound)) FCount = 0;
            FFirst = displaced;
        }
    }

private:
    struct Entry {
        int Score;
        int Place;
    };
    static bool Above(Entry a, Entry b) { return a.Score > b.Score || (a.Score == b.Score && a.Place < b.Place); }

    void Scan(const TMoveEntry* moves, int from, int end) {
        // The two largest keys are kept with maxima and minima alone. Which entry leads is no
        // more predictable than the scores, and a branch on it would be mispredicted often
        // enough to cost more than the scan.
        auto key = [moves](int j) { return pick_key::Of(moves[j].Score, j); };
        std::int64_t first = key(from), second = std::numeric_limits<std::int64_t>::min();
        for (int j = from + 1; j < end; ++j) {
            const std::int64_t k = key(j);
            second = std::max(second, std::min(first, k));
            first = std::max(first, k);
        }
        FFirst = EntryOf(first);
        FCount = 1;
        FBound = Entry{INT_MIN, INT_MAX};
        if (end - from == 1) return;
        FSecond = EntryOf(second);
        FCount = 2;
        if (end - from > 2) FBound = FSecond;
    }
    static Entry EntryOf(std::int64_t key) { return Entry{pick_key::ScoreOf(key), pick_key::PlaceOf(key)}; }

    TMoveEntry* FMoves;
    int FEnd;
    Entry FFirst{0, 0};
    Entry FSecond{0, 0};
    Entry FBound{INT_MIN, INT_MAX};
    int FCount = 0;
};

// The same order for long lists, where most entries share the lowest score (quiet moves the
// history has not yet rewarded). Those entries are never picked while a higher one remains,
// and once only they remain, each is already in place: the swaps only ever moved them
// forward, into the places the picked entries left. So only the entries above the lowest
// score are kept, as keys in a list of their own, with each one's place there; an entry the
// swaps move keeps its key up to date, and the lowest-scored ones are merely swapped.
class TSplitPicker {
public:
    // keys and slots are scratch tables indexed like the move stack; the picker uses the
    // places start..end - 1 of both.
    TSplitPicker(TMoveEntry* moves, int start, int end, std::int64_t* keys, std::int16_t* slots)
        : TSplitPicker(moves, start, end, keys, slots, LowestScore(moves, start, end)) {}

    // For a caller that knows no score lies below floor; the entries at floor are then the
    // lowest ones, however many there are.
    TSplitPicker(TMoveEntry* moves, int start, int end, std::int64_t* keys, std::int16_t* slots, int floor)
        : FMoves(moves), FKeys(keys + start), FSlots(slots), FLowest(floor) {
        int n = 0;
        for (int j = start; j < end; ++j) {
            FKeys[n] = Key(moves[j].Score, j);
            FSlots[j] = std::int16_t(n);
            n += moves[j].Score > floor;
        }
        FCount = n;
    }

    // Puts the next entry into place i; called for i = start, start + 1, ... of the list.
    [[gnu::always_inline]] void Next(int i) {
        if (FCount == 0) return;
        std::int64_t best = FKeys[0];
        for (int k = 1; k < FCount; ++k) best = std::max(best, FKeys[k]);
        const int b = PlaceOf(best);
        const int s = FSlots[b];
        const std::int64_t last = FKeys[--FCount];
        FKeys[s] = last;
        FSlots[PlaceOf(last)] = std::int16_t(s);
        if (b == i) return;
        const TMoveEntry t = FMoves[i];
        FMoves[i] = FMoves[b];
        FMoves[b] = t;
        if (t.Score > FLowest) {
            const int d = FSlots[i];
            FKeys[d] = Key(t.Score, b);
            FSlots[b] = std::int16_t(d);
        }
    }

private:
    static std::int64_t Key(int score, int place) { return pick_key::Of(score, place); }
    static int PlaceOf(std::int64_t key) { return pick_key::PlaceOf(key); }
    static int LowestScore(const TMoveEntry* moves, int start, int end) {
        int lowest = moves[start].Score;
        for (int j = start + 1; j < end; ++j) lowest = std::min(lowest, moves[j].Score);
        return lowest;
    }

    TMoveEntry* FMoves;
    std::int64_t* FKeys;
    std::int16_t* FSlots;
    int FLowest;
    int FCount = 0;
};
