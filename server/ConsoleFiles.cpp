/*
 * Finds a console file by exact name, null when unknown, and derives content types from name
 * endings.
 */
#include "server/ConsoleFiles.h"

namespace server {

const ConsoleFile* ConsoleFiles::find(const std::string& name) {
    for (const ConsoleFile& file : all())
        if (name == file.name) return &file;
    return nullptr;
}

std::string ConsoleFiles::contentType(const std::string& name) {
    if (name.ends_with(".css")) return "text/css; charset=utf-8";
    if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
    // Any other name counts as HTML.
    return "text/html; charset=utf-8";
}

}  // namespace server
