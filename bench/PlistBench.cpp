// Parsing a 200-frame plist sprite sheet, and adding it to the frame cache.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/base/Log.h"

namespace {

// Builds one plist text in memory and times two uses of it: parsing it alone, and adding it to the
// shared frame cache with a blank texture. Both benchmarks compare the resulting frame count with
// kFrames, so a run that loses frames reports an error instead of a good time. The cache benchmark
// empties the singleton between iterations, outside the timed part, and destroys it at the end.
constexpr int kFrames = 200;
constexpr int kColumns = 20;
constexpr int kCell = 50;

// A sheet as sprite packers write it: every frame trimmed, every fifth one rotated.
std::string sheetWithFrames(int count) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>frames</key><dict>";
    for (int i = 0; i < count; ++i) {
        // Cells fill row by row: frame 47 lands in column 7 of row 2, so x = 350 and y = 100.
        const int x = (i % kColumns) * kCell, y = (i / kColumns) * kCell;
        const bool rotated = i % 5 == 0;
        xml += "<key>item_" + std::to_string(i) + ".png</key><dict>";
        xml += "<key>frame</key><string>{{" + std::to_string(x) + "," + std::to_string(y) +
               "},{46,40}}</string>";
        xml += "<key>offset</key><string>{1.5,-2}</string>";
        xml += std::string("<key>rotated</key><") + (rotated ? "true" : "false") + "/>";
        xml += "<key>sourceColorRect</key><string>{{3,5},{46,40}}</string>";
        xml += "<key>sourceSize</key><string>{50,50}</string></dict>";
    }
    // The size is a literal that matches 20 columns and 10 rows of 50-point cells; it has to
    // follow the constants if they change.
    xml +=
        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
        "<key>size</key><string>{1000,500}</string>"
        "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>";
    return xml;
}

void BM_ParsePlist200Frames(benchmark::State& state) {
    const std::string xml = sheetWithFrames(kFrames);
    for (auto _ : state) {
        auto sheet = engine::SpriteSheet::parse(xml, "bench.plist");
        benchmark::DoNotOptimize(sheet);
        if (!sheet || sheet->frames.size() != kFrames) state.SkipWithError("parse failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
}
BENCHMARK(BM_ParsePlist200Frames);

void BM_AddSheet200FramesToCache(benchmark::State& state) {
    engine::LogSinks::setEchoToStderr(false);
    const std::string xml = sheetWithFrames(kFrames);
    auto texture = engine::Texture2D::createWithPremultiplied(
        engine::Image::blank(kColumns * kCell, (kFrames / kColumns) * kCell));
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (auto _ : state) {
        cache->addSpriteFramesWithData(xml, texture, "bench.plist");
        // Equality holds only if the cache was empty before the add, so leftover frames fail here
        // as well as missing ones.
        if (cache->frameCount() != kFrames) state.SkipWithError("frames missing");
        // Emptying is left out of the time but is needed, so that the next iteration adds all the
        // names anew.
        state.PauseTiming();
        cache->removeSpriteFrames();
        state.ResumeTiming();
    }
    engine::SpriteFrameCache::destroyInstance();
}
BENCHMARK(BM_AddSheet200FramesToCache);

}  // namespace
