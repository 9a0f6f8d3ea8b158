/*
 * Builds indexed-colour palettes: a fixed list leads, and the remaining entries come from median
 * cut over the pixels' distinct RGB values, each weighted by how many pixels have it. One starting
 * box is split repeatedly at its weighted median along its widest channel until enough boxes exist
 * or none can be split, and each box then contributes its weighted mean. nearestColourIndex maps
 * any colour to an entry by a weighted squared distance.
 */
#include "Palette.h"

#include <algorithm>
#include <array>
#include <map>

QList<QRgb> standardWindowsColours() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

namespace {

// One distinct colour and the number of pixels that have it.
struct WeightedColour {
    std::array<int, 3> c;
    long long weight;
};

struct Box {
    std::vector<WeightedColour> colours;
    long long weight = 0;

    // Returns 0, 1 or 2 for red, green or blue; a tie keeps the earlier channel because the
    // comparison is strict.
    int longestAxis(int* range) const {
        int best = 0;
        *range = -1;
        for (int axis = 0; axis < 3; ++axis) {
            int lo = 255, hi = 0;
            for (const auto& wc : colours) {
                lo = std::min(lo, wc.c[size_t(axis)]);
                hi = std::max(hi, wc.c[size_t(axis)]);
            }
            if (hi - lo > *range) {
                *range = hi - lo;
                best = axis;
            }
        }
        return best;
    }

    // Weighted average rounded to nearest; weight must be above zero, which the caller checks
    // before appending.
    QRgb mean() const {
        double sum[3] = {0, 0, 0};
        for (const auto& wc : colours)
            for (int a = 0; a < 3; ++a) sum[a] += double(wc.c[size_t(a)]) * double(wc.weight);
        auto channel = [&](int a) { return int(sum[a] / double(weight) + 0.5); };
        return qRgb(channel(0), channel(1), channel(2));
    }
};

} // namespace

QList<QRgb> medianCutPalette(const std::vector<QRgb>& pixels, const QList<QRgb>& fixed, int size) {
    std::map<QRgb, long long> histogram;
    // Masking off alpha merges pixels that differ only in it.
    for (QRgb p : pixels) ++histogram[p & 0xffffff];

    std::vector<Box> boxes(1);
    for (const auto& [rgb, count] : histogram) {
        boxes[0].colours.push_back({{qRed(rgb), qGreen(rgb), qBlue(rgb)}, count});
        boxes[0].weight += count;
    }
    const int wanted = size - int(fixed.size());
    while (int(boxes.size()) < wanted) {
        // Split the box whose colours spread furthest, weighted by how many pixels it holds.
        int pick = -1;
        double pickScore = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            if (boxes[size_t(i)].colours.size() < 2) continue;
            int range = 0;
            boxes[size_t(i)].longestAxis(&range);
            const double score = double(range) * double(range) * double(boxes[size_t(i)].weight);
            if (score > pickScore) {
                pickScore = score;
                pick = i;
            }
        }
        // No box has two colours left, so median cut yields fewer entries than wanted and the grey
        // padding makes up the rest.
        if (pick < 0) break;
        Box& box = boxes[size_t(pick)];
        int range = 0;
        const int axis = box.longestAxis(&range);
        // Ties on the axis fall back to the whole colour, so the order and thus the palette never
        // depend on the sort's stability.
        std::sort(box.colours.begin(), box.colours.end(),
                  [axis](const WeightedColour& a, const WeightedColour& b) {
                      if (a.c[size_t(axis)] != b.c[size_t(axis)])
                          return a.c[size_t(axis)] < b.c[size_t(axis)];
                      return a.c < b.c;
                  });
        long long half = 0;
        size_t cut = 0;
        // Moves colours into the lower half while it stays within half the weight, always leaving
        // one for the upper: weights {1, 1, 1, 1} cut at 2; {5, 1, 1, 1} stops at 0, which the
        // next line raises to 1.
        while (cut + 1 < box.colours.size() && half + box.colours[cut].weight <= box.weight / 2)
            half += box.colours[cut++].weight;
        cut = std::max<size_t>(cut, 1);
        Box upper;
        upper.colours.assign(box.colours.begin() + long(cut), box.colours.end());
        box.colours.resize(cut);
        box.weight = 0;
        for (const auto& wc : box.colours) box.weight += wc.weight;
        for (const auto& wc : upper.colours) upper.weight += wc.weight;
        boxes.push_back(std::move(upper));
    }

    QList<QRgb> palette = fixed;
    for (const Box& box : boxes)
        if (box.weight > 0) palette.append(box.mean());
    // Too few distinct colours to fill the table: pad with a grey ramp.
    for (int i = 0; palette.size() < size; ++i) palette.append(qRgb(i % 256, i % 256, i % 256));
    return palette;
}

int nearestColourIndex(const QList<QRgb>& palette, QRgb colour) {
    int best = 0;
    long long bestDistance = -1;
    for (int i = 0; i < palette.size(); ++i) {
        const long long dr = qRed(palette[i]) - qRed(colour);
        const long long dg = qGreen(palette[i]) - qGreen(colour);
        const long long db = qBlue(palette[i]) - qBlue(colour);
        // Differences count 3, 4 and 2 for red, green and blue; on equal distance the lower index
        // wins since the test is strict.
        const long long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}
