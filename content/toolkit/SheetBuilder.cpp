/*
 * Gathers frames in memory, then lays them out on one transparent sheet and describes that sheet
 * in a plist. add() stores the pixels under a name, pack() asks ShelfPacker for positions, and
 * write() copies the frames there before handing the PNG and the plist to Output. Frames, spots
 * and placements share one index, so the order in which frames were added runs through the whole
 * path.
 */
#include "content/toolkit/SheetBuilder.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

#include "content/toolkit/Output.h"
#include "content/toolkit/PngWriter.h"
#include "content/toolkit/ShelfPacker.h"
#include "content/toolkit/XmlText.h"

namespace content {

namespace {

// "game3_5_en/data_item" gives "data_item"; a path without a slash comes back whole.
std::string fileName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string rectText(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
           std::to_string(h) + "}}";
}

std::string sizeText(int w, int h) {
    return "{" + std::to_string(w) + "," + std::to_string(h) + "}";
}

// Copies row by row because the two images can differ in row length. The frame must fit wholly
// inside the sheet at (left, top), as nothing is clipped.
void copyInto(Image& sheet, const Image& frame, int left, int top) {
    for (int y = 0; y < frame.height; ++y) {
        std::memcpy(sheet.pixel(left, top + y), frame.pixel(0, y),
                    static_cast<size_t>(frame.width) * 4);
    }
}

}  // namespace

SheetBuilder::SheetBuilder(std::string path) : path_(std::move(path)) {}

void SheetBuilder::add(const std::string& frameName, const Canvas& canvas) {
    add(frameName, canvas.toImage());
}

void SheetBuilder::add(const std::string& frameName, Image image) {
    // Names become the keys of the plist's frames dictionary, so they must not repeat.
    if (has(frameName)) throw std::runtime_error("frame added twice: " + frameName);
    frames_.push_back({frameName, std::move(image)});
}

bool SheetBuilder::has(const std::string& frameName) const {
    for (const auto& frame : frames_) {
        if (frame.name == frameName) return true;
    }
    return false;
}

std::vector<SheetBuilder::Placement> SheetBuilder::pack(int& sheetWidth, int& sheetHeight) const {
    std::vector<ShelfPacker::Size> sizes;
    for (const auto& frame : frames_)
        sizes.push_back({frame.image.width, frame.image.height});
    // Spots come back in the order of sizes, not in packing order, so spots[i] belongs to
    // frames_[i].
    const auto spots = ShelfPacker::pack(sizes, sheetWidth, sheetHeight);
    std::vector<Placement> placements;
    for (size_t i = 0; i < frames_.size(); ++i) {
        placements.push_back({frames_[i].name, spots[i].x, spots[i].y, frames_[i].image.width,
                              frames_[i].image.height});
    }
    return placements;
}

void SheetBuilder::write(Output& out) const {
    int width = 0, height = 0;
    const auto placements = pack(width, height);
    // Zero bytes are transparent black, which remains in the padding and in unused space.
    Image sheet{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0)};
    for (size_t i = 0; i < frames_.size(); ++i) {
        copyInto(sheet, frames_[i].image, placements[i].x, placements[i].y);
    }

    std::ostringstream plist;
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
          << "    <key>frames</key>\n    <dict>\n";
    // Frames are neither trimmed nor turned, so a 30 by 40 frame at (2, 2) has frame
    // {{2,2},{30,40}}, sourceColorRect {{0,0},{30,40}} and sourceSize {30,40}.
    for (const auto& p : placements) {
        plist << "        <key>" << XmlText::escape(p.name) << "</key>\n        <dict>\n"
              << "            <key>frame</key>\n            <string>"
              << rectText(p.x, p.y, p.width, p.height) << "</string>\n"
              << "            <key>offset</key>\n            <string>{0,0}</string>\n"
              << "            <key>rotated</key>\n            <false/>\n"
              << "            <key>sourceColorRect</key>\n            <string>"
              << rectText(0, 0, p.width, p.height) << "</string>\n"
              << "            <key>sourceSize</key>\n            <string>"
              << sizeText(p.width, p.height) << "</string>\n        </dict>\n";
    }
    // The texture is named without its folder, as both files are written side by side.
    plist << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
          << "        <key>format</key>\n        <integer>2</integer>\n"
          << "        <key>size</key>\n        <string>" << sizeText(width, height) << "</string>\n"
          << "        <key>textureFileName</key>\n        <string>"
          << XmlText::escape(fileName(path_) + ".png") << "</string>\n"
          << "    </dict>\n</dict>\n</plist>\n";

    out.write(path_ + ".png", PngWriter::png(sheet));
    out.write(path_ + ".plist", plist.str());
}

}  // namespace content
