#pragma once
// Real picture bytes for the test servers: the client stores only what decodes as a picture.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/Image.h"

// A small PNG whose colour depends on `tag`, so two pictures' bytes differ.
inline std::string testPng(const std::string& tag, int width = 4, int height = 3) {
    engine::Image image = engine::Image::blank(width, height);
    const size_t seed = std::hash<std::string>{}(tag);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = uint8_t(seed), p[1] = uint8_t(seed >> 8), p[2] = uint8_t(seed >> 16), p[3] = 255;
        }
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("test-png-" + std::to_string(getpid()) + ".png");
    image.savePng(file.string());
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(file);
    return bytes.str();
}
