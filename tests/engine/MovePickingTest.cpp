// The search tries a list's moves in the order that repeated picking of the first best entry,
// swapped into place, gives; the picker that avoids rescanning must give that order exactly.

#include "ChessEngine.h"
#include "MovePicking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace {

// Entries numbered by their From square so that each one can be told apart after the swaps.
std::vector<TMoveEntry> ListOf(const std::vector<int>& scores) {
    std::vector<TMoveEntry> list;
    for (size_t k = 0; k < scores.size(); ++k)
        list.push_back(TMoveEntry{TEngineMove{std::uint8_t(k), 0, 0, 0}, scores[k]});
    return list;
}

// The order the engine's own one-pick-at-a-time selection tries the entries in.
std::vector<int> OrderBySelection(const std::vector<TMoveEntry>& list) {
    auto chess = std::make_unique<TChessEngine>();
    chess->FPly = 0;
    for (size_t k = 0; k < list.size(); ++k) chess->FMoves[k] = list[k];
    chess->FListEnd[0] = int(list.size());
    std::vector<int> order;
    for (int i = 0; i < int(list.size()); ++i) {
        chess->PickBestMove(i);
        order.push_back(chess->FMoves[i].Move.From);
    }
    return order;
}

std::vector<int> OrderByPicker(std::vector<TMoveEntry> list) {
    TMovePicker picker(list.data(), int(list.size()));
    std::vector<int> order;
    for (int i = 0; i < int(list.size()); ++i) {
        picker.Next(i);
        order.push_back(list[i].Move.From);
    }
    return order;
}

// floor: none, the picker finds the lowest score itself; else a bound on the scores it is told.
std::vector<int> OrderBySplitPicker(std::vector<TMoveEntry> list, int start = 0, std::optional<int> floor = {}) {
    // The list placed at an offset, as a later ply's list stands on the move stack.
    std::vector<TMoveEntry> stack(size_t(start), TMoveEntry{TEngineMove{}, 0});
    stack.insert(stack.end(), list.begin(), list.end());
    std::vector<std::int64_t> keys(stack.size());
    std::vector<std::int16_t> slots(stack.size());
    const int end = int(stack.size());
    TSplitPicker picker = floor ? TSplitPicker(stack.data(), start, end, keys.data(), slots.data(), *floor)
                                : TSplitPicker(stack.data(), start, end, keys.data(), slots.data());
    std::vector<int> order;
    for (int i = start; i < end; ++i) {
        picker.Next(i);
        order.push_back(stack[size_t(i)].Move.From);
    }
    return order;
}

TEST(MovePicking, EqualScoresComeInTheOrderTheSwapsLeave) {
    // {scores, the entries in the order tried}
    const struct {
        std::vector<int> Scores;
        std::vector<int> Order;
    } cases[] = {
        {{7}, {0}},
        {{1, 9}, {1, 0}},
        {{5, 5, 5}, {0, 1, 2}},
        // The 9 at the end sends the front 5 behind the other 5.
        {{5, 5, 9}, {2, 1, 0}},
        {{3, 5, 3, 5, 9}, {4, 1, 3, 2, 0}},
        {{0, 0, 1000000, 0, 10000000, 0, 0}, {4, 2, 1, 3, 0, 5, 6}},
        // The lowest entries only move forward, into the places the picked ones left.
        {{1, 0, 1, 9, 0}, {3, 2, 0, 1, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OrderBySelection(ListOf(c.Scores)), c.Order);
        EXPECT_EQ(OrderByPicker(ListOf(c.Scores)), c.Order);
        EXPECT_EQ(OrderBySplitPicker(ListOf(c.Scores)), c.Order);
        EXPECT_EQ(OrderBySplitPicker(ListOf(c.Scores), 37), c.Order);
    }
}

TEST(MovePicking, PickerFollowsTheSelectionOnManyListsWithTies) {
    std::mt19937 random(20261215);
    for (int round = 0; round < 4000; ++round) {
        const int length = 1 + int(random() % 60);
        // Few distinct scores, so that ties are everywhere; now and then the extremes.
        const int spread = 1 + int(random() % 6);
        std::vector<int> scores;
        for (int k = 0; k < length; ++k) {
            const unsigned r = random() % 50;
            scores.push_back(r == 0 ? INT_MIN : r == 1 ? INT_MAX : int(random() % unsigned(spread)));
        }
        const auto list = ListOf(scores);
        const auto expected = OrderBySelection(list);
        ASSERT_EQ(OrderByPicker(list), expected) << "round " << round;
        ASSERT_EQ(OrderBySplitPicker(list, round % 50), expected) << "round " << round;
        // Told a bound below the lowest score, no entry is left in place without being looked at.
        const int lowest = *std::min_element(scores.begin(), scores.end());
        ASSERT_EQ(OrderBySplitPicker(list, 0, lowest), expected) << "round " << round;
        if (lowest > INT_MIN) {
            ASSERT_EQ(OrderBySplitPicker(list, 0, lowest - 1), expected) << "round " << round;
        }
    }
}

} // namespace
