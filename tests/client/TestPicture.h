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

// A PNG whose header says width x height RGBA but whose image data inflates to `inflated`
// bytes of zeros: a decompression bomb, written by hand as fixed-Huffman runs of 258 zeros.
inline std::string bombPng(int width, int height, size_t inflated) {
    auto crc32 = [](const std::string& bytes) {
        uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char byte : bytes) {
            crc ^= byte;
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return crc ^ 0xFFFFFFFFu;
    };
    auto be32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        return be32(uint32_t(data.size())) + type + data + be32(crc32(type + data));
    };
    std::string deflated = {char(0x78), char(0x01)};
    uint32_t bits = 0;
    int used = 0;
    auto put = [&](uint32_t value, int count) {  // LSB first
        bits |= value << used;
        used += count;
        while (used >= 8) {
            deflated += char(bits & 0xFF);
            bits >>= 8;
            used -= 8;
        }
    };
    auto putCode = [&](uint32_t code, int count) {  // Huffman codes go MSB first
        for (int i = count - 1; i >= 0; --i)
            put((code >> i) & 1u, 1);
    };
    put(1, 1);         // the last block
    put(1, 2);         // fixed Huffman codes
    putCode(0x30, 8);  // literal 0
    const size_t runs = (inflated - 1) / 258;
    for (size_t i = 0; i < runs; ++i) {
        putCode(0xC5, 8);  // length 258
        putCode(0, 5);     // distance 1
    }
    putCode(0, 7);  // end of block
    if (used > 0) deflated += char(bits & 0xFF);
    const uint32_t total = uint32_t((1 + runs * 258) % 65521);
    deflated += be32((total << 16) | 1u);  // Adler-32 of zeros

    std::string header = be32(uint32_t(width)) + be32(uint32_t(height));
    header += {char(8), char(6), char(0), char(0), char(0)};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", deflated) +
           chunk("IEND", "");
}
