// A game's strings.json (opening and ending texts, face numbers).
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/GameStrings.h"
#include "FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzFolder();
    GameStrings::parse(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
