#include "content/toolkit/ShelfPacker.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace content {

namespace {

int roundUpTo4(int value) {
    return (value + 3) / 4 * 4;
}

struct Shelves {
    std::vector<ShelfPacker::Spot> spots;
    int height = 0;
};

// The rectangles in `order` on shelves of `width`, each shelf as tall as its tallest.
Shelves placeOnShelves(const std::vector<ShelfPacker::Size>& sizes,
                       const std::vector<size_t>& order, int width) {
    Shelves shelves;
    shelves.spots.resize(sizes.size());
    int x = 0, y = 0, shelfHeight = 0;
    for (size_t index : order) {
        const int w = sizes[index].width + 2 * ShelfPacker::kPadding;
        const int h = sizes[index].height + 2 * ShelfPacker::kPadding;
        if (x + w > width) {
            y += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        shelves.spots[index] = {x + ShelfPacker::kPadding, y + ShelfPacker::kPadding};
        x += w;
        shelfHeight = std::max(shelfHeight, h);
    }
    shelves.height = roundUpTo4(std::max(y + shelfHeight, 4));
    return shelves;
}

}  // namespace

// Every width from the widest rectangle up is tried: a sheet takes four bytes of memory a
// pixel, and the smallest one is often far from square (a theme's animated picture of the
// jigsaw: 512 x 1440 instead of 876 x 1160). Among equal areas the squarer sheet wins, then
// the narrower.
std::vector<ShelfPacker::Spot> ShelfPacker::pack(const std::vector<Size>& sizes, int& sheetWidth,
                                                 int& sheetHeight) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sizes[a].height > sizes[b].height; });

    int widest = 4;
    for (const Size& size : sizes)
        widest = std::max(widest, size.width + 2 * kPadding);
    const int narrowest = roundUpTo4(widest);
    const int widestTried = std::max(narrowest, kMaxSide);

    // The best is the lowest key; among equal keys the narrower, tried first, stays.
    const auto key = [](int width, int height) {
        const int longer = std::max(width, height);
        return std::tuple(longer > kMaxSide, 1LL * width * height, longer);
    };
    Shelves best = placeOnShelves(sizes, order, narrowest);
    sheetWidth = narrowest;
    for (int width = narrowest + 4; width <= widestTried; width += 4) {
        Shelves candidate = placeOnShelves(sizes, order, width);
        if (key(width, candidate.height) < key(sheetWidth, best.height)) {
            best = std::move(candidate);
            sheetWidth = width;
        }
    }
    sheetHeight = best.height;
    return best.spots;
}

}  // namespace content
