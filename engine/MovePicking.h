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

#include <climits>
#include <utility>

class TMovePicker {
public:
    // Puts the next entry into place i; called for i = start, start + 1, ... of one list.
    void Next(TMoveEntry* moves, int i, int end) {
        if (FCount == 0) Scan(moves, i, end);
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
        // Places rise during the scan, so an entry must score higher to rank above a kept one.
        FFirst = Entry{moves[from].Score, from};
        FCount = 1;
        FBound = Entry{INT_MIN, INT_MAX};
        if (end - from == 1) return;
        FSecond = Entry{moves[from + 1].Score, from + 1};
        if (FSecond.Score > FFirst.Score) std::swap(FFirst, FSecond);
        FCount = 2;
        auto consider = [this](int s, int j) {
            if (s <= FSecond.Score) return;
            if (s > FFirst.Score) {
                FSecond = FFirst;
                FFirst = Entry{s, j};
            } else {
                FSecond = Entry{s, j};
            }
        };
        int j = from + 2;
        for (; j + 2 <= end; j += 2) {
            consider(moves[j].Score, j);
            consider(moves[j + 1].Score, j + 1);
        }
        if (j < end) consider(moves[j].Score, j);
        if (end - from > 2) FBound = FSecond;
    }

    Entry FFirst{0, 0};
    Entry FSecond{0, 0};
    Entry FBound{INT_MIN, INT_MAX};
    int FCount = 0;
};
