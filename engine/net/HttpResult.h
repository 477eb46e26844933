#pragma once
// What the network thread gives back for one transfer (plain values, like HttpTransfer).

#include <string>
#include <vector>

namespace engine {

struct HttpResult {
    bool succeeded = false;  // transfer complete and status 200..299
    long statusCode = 0;     // 0 when no status line arrived
    std::vector<char> body;  // empty when the reply was too large
    std::string errorText;   // empty when succeeded
};

}  // namespace engine
