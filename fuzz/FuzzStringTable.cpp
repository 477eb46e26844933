// The string tables ("dict" of key/string pairs).
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/StringTable.h"
#include "FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzFolder();
    StringTable::parse(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
