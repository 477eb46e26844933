/*
 * The constructor opens a temporary file, the caller writes to stream(), and commit() puts the
 * result in place. stream_ is non-null while the file is open and temp_ is non-empty while there
 * is a file to remove, so discard() works from any state and may run twice. A caller that returns
 * without committing leaves the cleanup to the destructor.
 */
#include "engine/assets/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

// "save/a.txt" gives "save", "a.txt" gives "." and "/a.txt" gives "/".
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

AtomicFile::CommitObserver& commitObserver() {
    static AtomicFile::CommitObserver observer;
    return observer;
}

// Without this the rename may be lost on a power cut even though the data was synced.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicFile::AtomicFile(std::string targetPath) : target_(std::move(targetPath)) {
    if (target_.empty() || target_.find('\0') != std::string::npos) {
        log("AtomicFile: invalid file name");
        return;
    }
    // mkostemp() replaces the X characters in place, so it needs a writable buffer. Appending to
    // the full path keeps both names in one directory, as rename() can't cross file systems.
    std::vector<char> name(target_.begin(), target_.end());
    static constexpr char kSuffix[] = ".tmp-XXXXXX";
    name.insert(name.end(), kSuffix, kSuffix + sizeof(kSuffix));  // with the terminating NUL
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        log("AtomicFile: cannot create a temporary file for %s: %s", target_.c_str(),
            std::strerror(errno));
        return;
    }
    temp_ = name.data();
    ::fchmod(fd, 0644);  // mkstemp makes it private; the target is an ordinary file
    stream_ = ::fdopen(fd, "wb");
    if (!stream_) {
        ::close(fd);
        discard();
    }
}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::discard() {
    if (stream_) std::fclose(std::exchange(stream_, nullptr));
    if (!temp_.empty()) ::unlink(std::exchange(temp_, {}).c_str());
}

bool AtomicFile::commit() {
    if (!stream_) return false;
    // ferror() also catches a write that failed earlier and that the caller didn't check.
    bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_) && ::fsync(fileno(stream_)) == 0;
    // fclose() stands first so that the stream is closed even when ok is already false.
    ok = (std::fclose(std::exchange(stream_, nullptr)) == 0) && ok;
    if (ok && ::rename(temp_.c_str(), target_.c_str()) == 0) {
        // The temporary name is gone after the rename, so discard() must find nothing to unlink.
        temp_.clear();
        syncDirectory(directoryOf(target_));
        if (commitObserver()) commitObserver()(target_);
        return true;
    }
    log("AtomicFile: cannot write %s: %s", target_.c_str(), std::strerror(errno));
    discard();
    return false;
}

void AtomicFile::setCommitObserver(CommitObserver observer) {
    commitObserver() = std::move(observer);
}

bool AtomicFile::write(const std::string& targetPath, const void* data, size_t size) {
    AtomicFile file(targetPath);
    if (!file.stream()) return false;
    // An empty buffer may have a null data pointer, so fwrite() is skipped; the commit then
    // produces an empty file.
    if (size > 0 && std::fwrite(data, 1, size, file.stream()) != size) {
        log("AtomicFile: cannot write %s: %s", targetPath.c_str(), std::strerror(errno));
        return false;
    }
    return file.commit();
}

}  // namespace engine
