// Sprite-sheet plists.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSetup.h"
#include "engine/assets/SpriteSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzFolder();
    // The bytes are passed as a view, without a copy, so no NUL follows the last one.
    engine::SpriteSheet::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                               "fuzz.plist");
    return 0;
}
