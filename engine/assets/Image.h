#pragma once
// CPU pixels: RGBA, 8 bits a channel, rows from the top. Textures keep them premultiplied.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, row 0 is the top row

    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }

    static Image blank(int width, int height);  // transparent black
    void premultiply();

    // What the picture shows: whether every pixel is fully opaque, and the bounds of the
    // pixels that are not fully transparent (right and bottom exclusive; all 0 when none is).
    struct Coverage {
        bool opaque = false;
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    Coverage coverage() const;

    // Pictures wider or taller, or of more pixels (32 MiB of RGBA), are refused before
    // decoding: a small file can claim a size whose pixels would not fit in memory.
    static constexpr int kMaxSide = 4096;
    static constexpr int kMaxPixels = 8 * 1024 * 1024;

    // Decoding and encoding (PNG, JPEG). Errors are logged; the result is then empty / false.
    // Decoding reads no further than the header's size needs. `opaque`, when given, tells
    // whether the format has no transparent pixel at all (a JPEG, a PNG without alpha).
    // With `failure` given, the reason is put there instead of the log (for other threads,
    // whose lines the main thread logs).
    static Image decode(const std::vector<uint8_t>& bytes, const std::string& nameForLog,
                        bool* opaque = nullptr, std::string* failure = nullptr);
    // The size a PNG or JPEG header claims, without decoding; false for other files and for
    // headers that make no sense (a zero side, a scan without a frame header).
    static bool readSize(const std::vector<uint8_t>& bytes, int& width, int& height);
    bool savePng(const std::string& path) const;
    bool saveJpeg(const std::string& path, int quality = 90) const;  // alpha dropped
};

}  // namespace engine
