#pragma once
// The operator console's page, style sheet and script, built into the server from
// server/console/ (no download, nothing to install beside it).

#include <string>
#include <vector>

namespace server {

struct ConsoleFile {
    const char* name;  // "index.html", "console.css", "console.js"
    const char* text;
};

class ConsoleFiles {
  public:
    static const std::vector<ConsoleFile>& all();
    static const ConsoleFile* find(const std::string& name);
    static std::string contentType(const std::string& name);
};

}  // namespace server
