#pragma once
// The operator's token for the console and the metrics, read from a file so it never appears
// on a command line or in a log. A request is let in only with "Authorization: Bearer TOKEN";
// the comparison takes the same time wherever the first wrong byte is.

#include <string>

namespace server {

class AdminAuth {
  public:
    // The first line of the file, surrounding white space removed; throws std::runtime_error
    // (naming the file, never its content) when it cannot be read or holds no token.
    static AdminAuth fromFile(const std::string& path);
    explicit AdminAuth(std::string token) : token_(std::move(token)) {}

    bool allows(const std::string& authorization) const;

  private:
    std::string token_;
};

}  // namespace server
