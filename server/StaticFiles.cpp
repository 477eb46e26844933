/*
 * Answers a URL path with a file from below one root folder. get() first cleans the path as text,
 * then resolves it on disk, and reads the file only if its real location is still under the root.
 * A path refused as text gives 400; one that cannot be resolved or opened gives 404. Only the root
 * is stored, and the file is read anew on each request.
 */
#include "server/StaticFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "server/FormBody.h"

namespace server {

namespace fs = std::filesystem;

namespace {
constexpr const char* kIndex = "index.html";

struct TypeByExtension {
    const char* extension;
    const char* type;
};

// The browser refuses to compile a wasm module streamed with another type.
constexpr TypeByExtension kTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".data", "application/octet-stream"},
    {".json", "application/json"},
    {".css", "text/css; charset=utf-8"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".mp3", "audio/mpeg"},
    {".wav", "audio/wav"},
    {".ttf", "font/ttf"},
    {".txt", "text/plain; charset=utf-8"},
    {".map", "application/json"},
};

// Only the last extension counts, and case is ignored: "Logo.PNG" gives ".png", "a.tar.gz" gives
// ".gz".
std::string lowerExtension(const std::string& fileName) {
    std::string extension = fs::path(fileName).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

HttpResponse notFound() {
    return {404, "text/plain", "not found\n"};
}
}  // namespace

StaticFiles::StaticFiles(const std::string& root) {
    std::error_code error;
    // canonical() fails for a missing path and resolves symbolic links, so inside() can compare
    // this root with other canonical paths name by name.
    root_ = fs::canonical(root, error);
    if (error || !fs::is_directory(root_, error)) throw std::runtime_error("no web folder " + root);
}

const char* StaticFiles::contentType(const std::string& fileName) {
    const std::string extension = lowerExtension(fileName);
    for (const auto& entry : kTypes) {
        if (extension == entry.extension) return entry.type;
    }
    return "application/octet-stream";
}

std::optional<std::string> StaticFiles::relativePath(const std::string& urlPath) {
    // Decoding comes before the split, so an encoded "%2e%2e" is seen as ".." and an encoded slash
    // separates names.
    auto decoded = FormBody::percentDecode(urlPath, false);
    // The length 2 keeps the NUL in the set; without it the string would end at the backslash.
    if (!decoded || decoded->find_first_of(std::string("\\\0", 2)) != std::string::npos)
        return std::nullopt;
    std::string relative;
    std::istringstream names(*decoded);
    for (std::string name; std::getline(names, name, '/');) {
        // "/a//./b" becomes "a/b", and "/" becomes "".
        if (name.empty() || name == ".") continue;
        if (name == "..") return std::nullopt;
        if (!relative.empty()) relative += '/';
        relative += name;
    }
    return relative;
}

// Compares whole names: with root /srv/web, /srv/web/a is inside but /srv/web2/a is not, which a
// plain string prefix would let through.
bool StaticFiles::inside(const fs::path& real) const {
    auto [rootEnd, realAt] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
    return rootEnd == root_.end();
}

// The real location of the file to send: a folder stands for its index page.
std::optional<fs::path> StaticFiles::locate(const std::string& relative) const {
    std::error_code error;
    fs::path real = fs::canonical(root_ / relative, error);
    // The index page may itself be a link, so it is resolved again before the inside() check.
    if (!error && fs::is_directory(real, error)) real = fs::canonical(real / kIndex, error);
    if (error || !inside(real) || !fs::is_regular_file(real, error)) return std::nullopt;
    return real;
}

HttpResponse StaticFiles::get(const std::string& urlPath) const {
    auto relative = relativePath(urlPath);
    if (!relative) return {400, "text/plain", "bad path\n"};
    auto file = locate(*relative);
    if (!file) return notFound();
    std::ifstream in(*file, std::ios::binary);
    if (!in) return notFound();
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The type comes from the file found, not from the URL, so "/" is sent as HTML.
    return {200, contentType(file->filename().string()), bytes.str()};
}

}  // namespace server
