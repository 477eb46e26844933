#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

// Readers for the generated content, for the checks that walk what the app reads.
namespace content_test {

std::filesystem::path contentDir();  // the generated tree this build uses
std::vector<uint8_t> readBytes(const std::filesystem::path& file);

struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
};
struct Sheet {
    bool valid = false;
    std::string textureFileName;
    int width = 0, height = 0;       // metadata size
    std::vector<std::string> names;  // in file order
    std::vector<FrameRect> rects;    // frame rects, same order
};
Sheet readSheet(const std::filesystem::path& plist);                     // sprite-sheet plist
std::set<std::string> readStringKeys(const std::filesystem::path& xml);  // string-table keys
std::set<std::string> readAnimationNames(const std::filesystem::path& skeletonJson);

struct PngSize {
    bool valid = false;
    int width = 0, height = 0;
};
PngSize readPngSize(const std::filesystem::path& png);  // from the IHDR chunk

}  // namespace content_test
