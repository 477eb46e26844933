// Skeleton JSON, read against a small atlas that names a few regions.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSetup.h"
#include "engine/spine/SkeletonJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzFolder();
    // Built on the first input and kept for the later ones, as it does not depend on the data. The
    // loader returns an empty texture, so no page.png has to exist.
    static engine::Ref<engine::Atlas> atlas = engine::Atlas::createFromText(
        "page.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        "head\n  rotate: false\n  xy: 0, 0\n  size: 32, 32\n  orig: 32, 32\n  offset: 0, 0\n"
        "  index: -1\n",
        "", [](const std::string&) { return engine::Ref<engine::Texture2D>(); }, "fuzz.atlas");
    // A new reader for each input, so no reader state carries over.
    engine::SkeletonJson reader(atlas, 0.5f);
    reader.readText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    return 0;
}
