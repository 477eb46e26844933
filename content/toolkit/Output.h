#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace content {

// Writes generated files under one root folder. Paths are relative with '/' separators and may
// not leave the root. A file whose bytes did not change is left untouched, so its time stamp
// stays and what depends on it does not rebuild. Safe to use from several threads.
class Output {
  public:
    explicit Output(std::filesystem::path root);

    void write(const std::string& relativePath, const std::vector<uint8_t>& bytes);
    void write(const std::string& relativePath, const std::string& text);
    void copy(const std::string& relativePath, const std::filesystem::path& source);

    const std::filesystem::path& root() const { return root_; }
    std::vector<std::string> written() const;  // every path written so far, sorted
    size_t changedCount() const;               // files whose bytes were new

  private:
    std::filesystem::path root_;
    mutable std::mutex mutex_;
    std::vector<std::string> written_;
    size_t changed_ = 0;
};

}  // namespace content
