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

    // Runs a transfer's reply check on a reply that succeeded; its answer fails the result.
    template <class Check>
    void applyCheck(const Check& check) {
        if (!succeeded || !check) return;
        std::string problem = check(body);
        if (problem.empty()) return;
        succeeded = false;
        errorText = std::move(problem);
        body.clear();
    }
};

}  // namespace engine
