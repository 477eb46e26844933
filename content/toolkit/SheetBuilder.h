#pragma once

#include <string>
#include <vector>

#include "content/toolkit/Canvas.h"
#include "content/toolkit/Image.h"

namespace content {

class Output;

// Collects named frames and writes them as one sprite sheet: "<path>.png" and "<path>.plist" in
// the plist sprite-sheet format 2 (untrimmed, unrotated frames). Frames are packed on shelves,
// tallest first, with 2 px padding; the result depends only on the frames added.
class SheetBuilder {
  public:
    struct Placement {
        std::string name;
        int x = 0, y = 0, width = 0, height = 0;
    };

    explicit SheetBuilder(std::string path);  // e.g. "img_box" or "game3_5_en/data_item"

    void add(const std::string& frameName, const Canvas& canvas);
    void add(const std::string& frameName, Image image);
    bool has(const std::string& frameName) const;
    size_t size() const { return frames_.size(); }

    std::vector<Placement> pack(int& sheetWidth, int& sheetHeight) const;
    void write(Output& out) const;

  private:
    struct Frame {
        std::string name;
        Image image;
    };
    std::string path_;
    std::vector<Frame> frames_;
};

}  // namespace content
