#pragma once
// Finding and reading content files, and the writable directory for what the app saves.
// A relative name is looked up in each search path in order; the first hit wins. Absolute
// names pass through. Main thread only.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class FileUtils {
  public:
    static FileUtils* getInstance();
    static void destroyInstance();  // tests: back to no search paths and the default directory

    void setSearchPaths(const std::vector<std::string>& paths);  // "" is the current directory
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Full path of an existing file, or "" (logged once per name) when there is none.
    std::string fullPathForFilename(const std::string& name) const;
    // The same lookup without the log line, for callers that expect misses.
    std::string findFullPath(const std::string& name) const;
    bool isFileExist(const std::string& name) const;  // a regular file, through the search paths
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

    // Whole file; empty (logged) when missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;

    // Ends with '/'; created on first use. Default: $XDG_DATA_HOME (or ~/.local/share)/gamepack/.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);  // created if missing

    // Atomic: temporary file, sync, rename. False (logged) on failure, the old file then kept.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
    bool removeFile(const std::string& fullPath) const;
    bool createDirectory(const std::string& path) const;  // with missing parents; true if present

  private:
    std::string readWholeFile(const std::string& name) const;

    std::vector<std::string> searchPaths_;
    mutable std::string writablePath_;
    mutable std::unordered_set<std::string> reportedMissing_;
};

}  // namespace engine
