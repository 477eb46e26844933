/*
 * Computes a layout from sizes alone: it fixes the sheet width from the total padded area, then
 * fills shelves from left to right and lets the height grow as needed. Spots are stored by input
 * index, so the sorting stays hidden from the caller.
 */
#include "content/toolkit/ShelfPacker.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace content {

namespace {

int roundUpTo4(int value) {
    return (value + 3) / 4 * 4;
}

// A roughly square sheet, never narrower than the widest rectangle.
int chooseWidth(const std::vector<ShelfPacker::Size>& sizes) {
    double area = 0;
    int widest = 0;
    for (const auto& s : sizes) {
        area +=
            double(s.width + 2 * ShelfPacker::kPadding) * (s.height + 2 * ShelfPacker::kPadding);
        widest = std::max(widest, s.width + 2 * ShelfPacker::kPadding);
    }
    // The extra 15 percent allows for gaps on the shelves. Two 10 by 10 sizes pad to 14 by 14:
    // their area of 392 gives 22, rounded up to 24.
    const int square = static_cast<int>(std::ceil(std::sqrt(area * 1.15)));
    return roundUpTo4(std::max({widest, square, 4}));
}

}  // namespace

std::vector<ShelfPacker::Spot> ShelfPacker::pack(const std::vector<Size>& sizes, int& sheetWidth,
                                                 int& sheetHeight) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sizes[a].height > sizes[b].height; });

    sheetWidth = chooseWidth(sizes);
    std::vector<Spot> spots(sizes.size());
    int x = 0, y = 0, shelfHeight = 0;
    for (size_t index : order) {
        const int w = sizes[index].width + 2 * kPadding;
        const int h = sizes[index].height + 2 * kPadding;
        // With those two sizes the second cell would end at 28, past 24, so it opens a shelf at y
        // = 14 and its spot is (2, 16).
        if (x + w > sheetWidth) {
            y += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        spots[index] = {x + kPadding, y + kPadding};
        x += w;
        shelfHeight = std::max(shelfHeight, h);
    }
    // The last shelf is not in y yet. An empty list gives a 4 by 4 sheet.
    sheetHeight = roundUpTo4(std::max(y + shelfHeight, 4));
    return spots;
}

}  // namespace content
