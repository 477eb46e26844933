// Spot-the-difference data files (circles of the differences).
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/games/ItemData.h"
#include "FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzFolder();
    ItemData::listFromJson(std::string(reinterpret_cast<const char*>(data), size), 614);
    return 0;
}
