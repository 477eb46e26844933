#pragma once
// The init-data configuration: the reply the server gives, read from a JSON file of the form
// {"reply": {...the init-data reply...}}. Strings may hold "{base}", replaced by the init
// server's own address so picture URLs point back at it.

#include <string>
#include <vector>

#include "server/ServerOptions.h"

namespace server {

class InitConfig {
  public:
    // Throws std::runtime_error with a clear message when the file is missing or not valid.
    static InitConfig load(const std::string& path);
    static InitConfig fromText(const std::string& json);

    // The body answered for a mode. `nowMs` fills "time" unless the configuration fixes it.
    std::string replyBody(InitMode mode, const std::string& base, long long nowMs,
                          const std::optional<int>& versionCode) const;
    int versionCode() const;

    // What is wrong with the reply for the app: a value of the wrong type, or a picture under
    // "{base}/images/" that is not in `imagesDir` (the app's start-up would fail on it).
    // Empty when nothing is.
    std::vector<std::string> problems(const std::string& imagesDir) const;

  private:
    std::string replyJson_;  // the "reply" object, serialized
};

}  // namespace server
