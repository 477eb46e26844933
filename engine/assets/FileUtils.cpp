/*
 * Turns content names into paths, reads the files behind them and looks after the writable
 * directory. Reads go through readWholeFile() and fullPathForFilename() to findFullPath(), which
 * tests the candidates on disk; hits aren't cached, so changed search paths count from the next
 * lookup. Writes and removals take the path as given, without the search paths. Some const methods
 * still change state, namely the remembered misses and the writable path, and nothing here locks.
 */
#include "engine/assets/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/assets/AtomicFile.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

std::unique_ptr<FileUtils>& instance() {
    static std::unique_ptr<FileUtils> fileUtils;
    return fileUtils;
}

// A C path cannot hold a NUL: such a name would silently stand for a shorter one.
bool usableName(const std::string& name) {
    return !name.empty() && name.find('\0') == std::string::npos;
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "assets" becomes "assets/", but "" stays "", so that joining it with a name gives a path
// relative to the current directory instead of one at the root.
std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// A variable counts only if it holds an absolute path; a relative one is passed over. With
// XDG_DATA_HOME unset and HOME as /home/u the result is /home/u/.local/share/gamepack/.
std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    if (xdg && *xdg == '/') {
        base = xdg;
    } else if (home && *home == '/') {
        base = std::string(home) + "/.local/share";
    } else {
        base = "/tmp";
    }
    return withTrailingSlash(base) + "gamepack/";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    auto& fileUtils = instance();
    if (!fileUtils) fileUtils = std::make_unique<FileUtils>();
    return fileUtils.get();
}

void FileUtils::destroyInstance() {
    instance().reset();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& path : paths)
        addSearchPath(path);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string normalized = withTrailingSlash(path);
    if (front) {
        // In front of the existing paths, so its files hide those of the same name further back.
        searchPaths_.insert(searchPaths_.begin(), normalized);
    } else {
        searchPaths_.push_back(normalized);
    }
}

std::string FileUtils::findFullPath(const std::string& name) const {
    if (!usableName(name)) return {};
    if (isAbsolutePath(name)) return isRegularFile(name) ? name : std::string{};
    // With no search paths the name is taken relative to the current directory. Once there are
    // some, that directory is tried only if "" is among them.
    if (searchPaths_.empty()) return isRegularFile(name) ? name : std::string{};
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::string path = findFullPath(name);
    // insert() reports true just the first time a name goes in, which limits the log to one line
    // per name.
    if (path.empty() && reportedMissing_.insert(name).second) {
        log("FileUtils: file not found: %s", name.c_str());
    }
    return path;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !findFullPath(name).empty();
}

std::string FileUtils::readWholeFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    // The lookup has already logged the miss.
    if (path.empty()) return {};
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log("FileUtils: cannot open %s: %s", path.c_str(), std::strerror(errno));
        return {};
    }
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // read() may return less than the buffer holds, so pieces are appended until it
            // returns 0 at the end of the file.
            bytes.append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            // A read interrupted by a signal (EINTR) reaches no branch and is simply tried again.
            // Other errors drop what was read so far, so a caller never gets part of a file.
            log("FileUtils: cannot read %s: %s", path.c_str(), std::strerror(errno));
            bytes.clear();
            break;
        }
    }
    ::close(fd);
    return bytes;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    return readWholeFile(name);
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string bytes = readWholeFile(name);
    return {bytes.begin(), bytes.end()};
}

std::string FileUtils::getWritablePath() const {
    if (writablePath_.empty()) {
        writablePath_ = defaultWritablePath();
        // The path is stored first, so the directory is made on the first call and later calls
        // just return the string.
        createDirectory(writablePath_);
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    if (!usableName(path)) {
        log("FileUtils: ignoring an empty or invalid writable path");
        return;
    }
    // The slash is added here because callers append file names directly to the path.
    writablePath_ = withTrailingSlash(path);
    createDirectory(writablePath_);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data,
                                const std::string& fullPath) const {
    return AtomicFile::write(fullPath, data.data(), data.size());
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    return AtomicFile::write(fullPath, text.data(), text.size());
}

// False also when there was no such file, since unlink() fails then.
bool FileUtils::removeFile(const std::string& fullPath) const {
    if (!usableName(fullPath)) return false;
    return ::unlink(fullPath.c_str()) == 0;
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (!usableName(path)) return false;
    // Each prefix that ends before a '/' is a parent to make first.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        // For "/a/b/c" the parents are "/a" and "/a/b"; the search starts at 1 to skip the root
        // slash.
        std::string parent = path.substr(0, slash);
        if (!isDirectory(parent)) ::mkdir(parent.c_str(), 0755);
    }
    if (!isDirectory(path)) ::mkdir(path.c_str(), 0755);
    // The mkdir() results are ignored and the outcome is checked here instead, so a directory that
    // something else made in the meantime counts as success.
    if (isDirectory(path)) return true;
    log("FileUtils: cannot create directory %s", path.c_str());
    return false;
}

}  // namespace engine
