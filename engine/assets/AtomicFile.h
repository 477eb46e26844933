#pragma once
// Writes a file so that a reader or a crash sees either the old or the complete new content:
// the bytes go to a temporary file beside the target, which is flushed to disk and renamed
// over the target; the directory is synced so the rename itself survives a power cut.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace engine {

class AtomicFile {
  public:
    explicit AtomicFile(std::string targetPath);  // creates the temporary file
    ~AtomicFile();                                // removes the temporary file unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    FILE* stream() const { return stream_; }  // null when the temporary file could not be made
    bool commit();                            // flush, sync, rename over the target

    // One call for a whole buffer; false (and logged) on any failure, the target then unchanged.
    static bool write(const std::string& targetPath, const void* data, size_t size);

    // Told the target of every commit that succeeded (the web saves its storage then); null: none.
    using CommitObserver = std::function<void(const std::string& targetPath)>;
    static void setCommitObserver(CommitObserver observer);

  private:
    void discard();

    std::string target_;
    std::string temp_;
    FILE* stream_ = nullptr;
};

}  // namespace engine
