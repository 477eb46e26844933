// The settings file as a damaged disk or another program might leave it.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "FuzzSetup.h"
#include "engine/storage/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzzFolder() + "settings.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    engine::SettingsStore store;
    store.setFilePath(file);
    store.getIntegerForKey("popup_index", -1);
    store.getFloatForKey("interval_popup_time");
    store.getBoolForKey("isBackSound", true);
    store.getStringForKey("x");
    return 0;
}
