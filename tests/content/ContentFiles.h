#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "content/toolkit/Image.h"

// Readers for the generated content, for the checks that walk what the app reads.
namespace content_test {

std::filesystem::path contentDir();  // the generated tree this build uses
std::vector<uint8_t> readBytes(const std::filesystem::path& file);
// Each file, relative to the content tree, is there and not empty.
void expectFilesPresent(const std::vector<std::string>& files);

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
Sheet readSheet(const std::filesystem::path& plist);                      // sprite-sheet plist
const FrameRect* findFrame(const Sheet& sheet, const std::string& name);  // null if missing
FrameRect rectOf(const Sheet& sheet, const std::string& name);            // all zero if missing
std::set<std::string> readStringKeys(const std::filesystem::path& xml);   // string-table keys
std::set<std::string> readAnimationNames(const std::filesystem::path& skeletonJson);

struct PngSize {
    bool valid = false;
    int width = 0, height = 0;
};
PngSize readPngSize(const std::filesystem::path& png);  // from the IHDR chunk

// A JPEG or PNG decoded by SDL_image: straight RGBA, rows from the top; 0 x 0 when it does
// not decode (IMG_GetError() says why).
content::Image decodePicture(const std::filesystem::path& file);

struct PictureSize {
    int width = 0, height = 0;
};
PictureSize pictureSize(const std::filesystem::path& file);  // 0 x 0 when it does not load

}  // namespace content_test
