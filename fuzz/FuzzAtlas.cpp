// Skeleton atlases (page images are never loaded: the loader answers nothing).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSetup.h"
#include "engine/spine/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzFolder();
    auto atlas = engine::Atlas::createFromText(
        std::string_view(reinterpret_cast<const char*>(data), size), "",
        [](const std::string&) { return engine::Ref<engine::Texture2D>(); }, "fuzz.atlas");
    if (atlas) atlas->findRegion("head");
    return 0;
}
