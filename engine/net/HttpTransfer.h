#pragma once
// What the network thread needs for one transfer. Plain values only: reference-counted
// objects stay on the main thread (the reply check is the caller's thread-safe function).

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct HttpTransfer {
    bool post = false;
    std::string url;
    std::vector<char> body;
    std::vector<std::string> headers;
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    std::size_t maxReplyBytes = 8u << 20;
    int lane = 0;  // 0 .. HttpTransport::kLanes - 1
    std::function<std::string(const std::vector<char>& body)> check;  // may be empty
};

}  // namespace engine
