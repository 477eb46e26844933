#pragma once

#include <vector>

namespace content {

// Places rectangles on horizontal shelves, tallest first (ties keep their order), with padding
// around each, on the sheet of the smallest area that keeps within kMaxSide on both sides (when
// any can). Deterministic: the result depends only on the sizes given.
class ShelfPacker {
  public:
    struct Size {
        int width = 0, height = 0;
    };
    struct Spot {
        int x = 0, y = 0;
    };

    static constexpr int kPadding = 2;
    static constexpr int kMaxSide = 2048;  // what every phone's GPU takes

    // Returns one spot per size, in the order given, and the sheet size that holds them all.
    static std::vector<Spot> pack(const std::vector<Size>& sizes, int& sheetWidth,
                                  int& sheetHeight);
};

}  // namespace content
