/*
 * Reads generated files back for the content tests: raw bytes, plist frame tables, string keys,
 * animation names, PNG headers and decoded pictures. The functions keep no state between calls;
 * readBytes feeds the JSON and PNG header readers, while the plist readers walk pugixml nodes. An
 * unreadable file gives an empty, zero-sized or invalid result instead of a test failure, so
 * callers check the result before relying on it.
 */
#include "ContentFiles.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace content_test {

std::filesystem::path contentDir() {
    return GAMEPACK_CONTENT_OUT;
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void expectFilesPresent(const std::vector<std::string>& files) {
    for (const auto& file : files) {
        const auto path = contentDir() / file;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << "missing " << file;
        // Asked again because file_size throws on a missing path, which would end the test before
        // the remaining files are checked.
        if (std::filesystem::is_regular_file(path)) {
            EXPECT_GT(std::filesystem::file_size(path), 0u) << "empty " << file;
        }
    }
}

namespace {

// "{{x,y},{w,h}}" or "{w,h}": every integer in order.
std::vector<int> numbersIn(const std::string& text) {
    std::vector<int> numbers;
    std::string digits;
    // The added comma ends a number that closes the text: "12" would otherwise stay in digits and
    // never be pushed. "{{2,3},{40,50}}" gives 2, 3, 40, 50.
    for (char c : text + ",") {
        if ((c >= '0' && c <= '9') || c == '-') {
            digits += c;
        } else if (!digits.empty()) {
            numbers.push_back(std::stoi(digits));
            digits.clear();
        }
    }
    return numbers;
}

// A plist dict holds its keys and values as alternating siblings, so a key's value is the node
// right after it. A missing key gives a null node, on which pugixml lookups return null nodes or
// empty text, so calls can be chained.
pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
    for (pugi::xml_node n = dict.child("key"); n; n = n.next_sibling("key")) {
        if (std::string(n.child_value()) == key) return n.next_sibling();
    }
    return {};
}

}  // namespace

Sheet readSheet(const std::filesystem::path& plist) {
    Sheet sheet;
    pugi::xml_document doc;
    if (!doc.load_file(plist.c_str())) return sheet;
    const pugi::xml_node root = doc.child("plist").child("dict");
    const pugi::xml_node frames = valueOf(root, "frames");
    const pugi::xml_node metadata = valueOf(root, "metadata");
    if (!frames || !metadata) return sheet;
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        const auto rect = numbersIn(valueOf(key.next_sibling(), "frame").child_value());
        // A frame without four numbers ends the read with valid still false, though earlier frames
        // stay in the lists. Only the end of the function sets valid.
        if (rect.size() != 4) return sheet;
        sheet.names.push_back(key.child_value());
        sheet.rects.push_back({rect[0], rect[1], rect[2], rect[3]});
    }
    sheet.textureFileName = valueOf(metadata, "textureFileName").child_value();
    const auto size = numbersIn(valueOf(metadata, "size").child_value());
    // A missing size leaves 0 x 0 but does not make the sheet invalid.
    if (size.size() == 2) {
        sheet.width = size[0];
        sheet.height = size[1];
    }
    sheet.valid = true;
    return sheet;
}

const FrameRect* findFrame(const Sheet& sheet, const std::string& name) {
    const auto it = std::find(sheet.names.begin(), sheet.names.end(), name);
    if (it == sheet.names.end()) return nullptr;
    // Names and rects are pushed in pairs, so one index serves both. The pointer refers into the
    // sheet and must not outlive it.
    return &sheet.rects[static_cast<size_t>(it - sheet.names.begin())];
}

FrameRect rectOf(const Sheet& sheet, const std::string& name) {
    const FrameRect* rect = findFrame(sheet, name);
    return rect ? *rect : FrameRect{};
}

std::set<std::string> readStringKeys(const std::filesystem::path& xml) {
    std::set<std::string> keys;
    pugi::xml_document doc;
    if (!doc.load_file(xml.c_str())) return keys;
    // Accepts a bare dict as the root as well as one wrapped in plist.
    pugi::xml_node dict = doc.child("dict");
    if (!dict) dict = doc.child("plist").child("dict");
    for (pugi::xml_node n = dict.child("key"); n; n = n.next_sibling("key")) {
        if (n.next_sibling()) keys.insert(n.child_value());
    }
    return keys;
}

std::set<std::string> readAnimationNames(const std::filesystem::path& skeletonJson) {
    std::set<std::string> names;
    const auto bytes = readBytes(skeletonJson);
    rapidjson::Document doc;
    // The length is passed because the bytes carry no closing zero.
    doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("animations")) return names;
    for (const auto& a : doc["animations"].GetObject())
        names.insert(a.name.GetString());
    return names;
}

PngSize readPngSize(const std::filesystem::path& png) {
    const auto bytes = readBytes(png);
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Width and height are big-endian at bytes 16 and 20, after the 8-byte signature and the
    // chunk's length and type, so 24 bytes are needed. Bytes 0, 0, 4, 0 read as 1024.
    if (bytes.size() < 24 || !std::equal(signature, signature + 8, bytes.begin())) return {};
    auto big = [&](size_t at) {
        return int(bytes[at]) << 24 | int(bytes[at + 1]) << 16 | int(bytes[at + 2]) << 8 |
               int(bytes[at + 3]);
    };
    return {true, big(16), big(20)};
}

content::Image decodePicture(const std::filesystem::path& file) {
    content::Image image;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return image;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    // Copied row by row because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < image.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy(row, row + image.width * 4, image.pixel(0, y));
    }
    SDL_FreeSurface(rgba);
    return image;
}

PictureSize pictureSize(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return {};
    const PictureSize size{loaded->w, loaded->h};
    SDL_FreeSurface(loaded);
    return size;
}

}  // namespace content_test
