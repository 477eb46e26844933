#pragma once
// What every fuzz target needs once: the engine's log silenced (each input would print
// lines) and a writable folder of its own for readers that go through files.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

inline const std::string& fuzzFolder() {
    static const std::string folder = [] {
        engine::LogSinks::setEchoToStderr(false);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gamepack-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        engine::FileUtils::getInstance()->setWritablePath(pattern + "/");
        return pattern + "/";
    }();
    return folder;
}
