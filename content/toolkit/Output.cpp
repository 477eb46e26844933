/*
 * Writes generated files below one root folder, skips those whose bytes already match, and records
 * the paths. Text and copied files become byte vectors and go through the same write. The mutex
 * guards only the record and the count, not the file work, so concurrent calls must use different
 * paths.
 */
#include "content/toolkit/Output.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace content {

namespace {

// Generated paths come from our own tables, but a slip (an absolute path or "..") must not let
// the generator write outside its output folder.
void checkRelative(const std::string& path) {
    const std::filesystem::path p(path);
    if (path.empty() || p.is_absolute()) throw std::runtime_error("bad output path: " + path);
    for (const auto& part : p) {
        if (part == "..") throw std::runtime_error("output path leaves the root: " + path);
    }
}

bool sameBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::error_code error;
    // A missing file sets the error and counts as different. Comparing sizes first avoids reading
    // a file that cannot match.
    if (std::filesystem::file_size(file, error) != bytes.size() || error) return false;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    return old == bytes;
}

}  // namespace

Output::Output(std::filesystem::path root) : root_(std::move(root)) {}

void Output::write(const std::string& relativePath, const std::vector<uint8_t>& bytes) {
    checkRelative(relativePath);
    const auto file = root_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    const bool changed = !sameBytes(file, bytes);
    if (changed) {
        // The new bytes go to a neighbouring file that is then renamed over the target, so a
        // failed write leaves the old file in place. The inner scope closes the stream before the
        // rename.
        const auto temporary = file.string() + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            if (!out) throw std::runtime_error("cannot write " + temporary);
        }
        std::filesystem::rename(temporary, file);
    }
    std::lock_guard lock(mutex_);
    // Unchanged files are recorded too; only the counter tells them apart.
    written_.push_back(relativePath);
    if (changed) ++changed_;
}

void Output::write(const std::string& relativePath, const std::string& text) {
    write(relativePath, std::vector<uint8_t>(text.begin(), text.end()));
}

void Output::copy(const std::string& relativePath, const std::filesystem::path& source) {
    std::ifstream in(source, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + source.string());
    write(relativePath, std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>()));
}

// Returns a sorted copy, so the order does not depend on which thread wrote first.
std::vector<std::string> Output::written() const {
    std::lock_guard lock(mutex_);
    auto sorted = written_;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

size_t Output::changedCount() const {
    std::lock_guard lock(mutex_);
    return changed_;
}

}  // namespace content
