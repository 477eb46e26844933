// Hidden-picture data files (circles of the things to find).
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/games/ItemDataH.h"
#include "FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzFolder();
    std::string problem;
    ItemDataH::readList(std::string(reinterpret_cast<const char*>(data), size), problem);
    return 0;
}
