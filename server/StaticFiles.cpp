/*
 * Answers requests for files below one root folder. get() cleans the URL path, resolves it to a
 * real file inside the root, and prefers a ".gz" neighbour when the client takes gzip. It then
 * derives the validators from the size and time of the file that would be sent, and answers 304
 * without a file when the client's copy is current. Otherwise the response carries the path and
 * size, not the content. The object holds only the resolved root, which is fixed at construction.
 */
#include "server/StaticFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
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

std::string lowerExtension(const std::string& fileName) {
    std::string extension = fs::path(fileName).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

HttpResponse notFound() {
    return {404, "text/plain", "not found\n"};
}

// Gives the form HTTP uses, such as "Thu, 01 Jan 1970 00:00:00 GMT", which fits the buffer.
// gmtime_r writes to a local, so threads can't disturb each other.
std::string httpDate(std::time_t time) {
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[40];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return text;
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whether an If-None-Match list names `etag` (or is "*").
bool matchesEtag(const std::string& list, const std::string& etag) {
    if (list.find('*') != std::string::npos) return true;
    std::istringstream names(list);
    for (std::string name; std::getline(names, name, ',');) {
        // For an entry of blanks only, the first erase empties the name and the second has nothing
        // left to remove.
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        // The weak mark is dropped, as If-None-Match compares weakly: W/"ff-10" matches "ff-10".
        if (name.rfind("W/", 0) == 0) name.erase(0, 2);
        if (name == etag) return true;
    }
    return false;
}

// The client's copy is current: the ETag decides when one is given, else the date.
bool notModified(const HttpRequest& request, const std::string& etag, const std::string& date) {
    const std::string ifNoneMatch = request.header("if-none-match");
    if (!ifNoneMatch.empty()) return matchesEtag(ifNoneMatch, etag);
    return !date.empty() && request.header("if-modified-since") == date;
}
}  // namespace

StaticFiles::StaticFiles(const std::string& root) {
    std::error_code error;
    // Resolved once, links included, because inside() compares it with paths that are resolved in
    // the same way. It fails when the folder does not exist.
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

// Turns "/a//./b/" into "a/b" and "/" into an empty path, which means the root itself. Decoding
// comes before splitting, so an encoded slash or dot pair meets the same checks as a plain one.
// Any ".." is refused, even one that would stay inside the root.
std::optional<std::string> StaticFiles::relativePath(const std::string& urlPath) {
    auto decoded = FormBody::percentDecode(urlPath, false);
    // The length is given because the second character is a NUL, which would otherwise end the
    // literal and drop out of the search.
    if (!decoded || decoded->find_first_of(std::string("\\\0", 2)) != std::string::npos)
        return std::nullopt;
    std::string relative;
    std::istringstream names(*decoded);
    for (std::string name; std::getline(names, name, '/');) {
        if (name.empty() || name == ".") continue;
        if (name == "..") return std::nullopt;
        if (!relative.empty()) relative += '/';
        relative += name;
    }
    return relative;
}

bool StaticFiles::inside(const fs::path& real) const {
    auto [rootEnd, realAt] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
    return rootEnd == root_.end();
}

// The real location of the file to send: a folder stands for its index page.
std::optional<fs::path> StaticFiles::locate(const std::string& relative) const {
    std::error_code error;
    fs::path real = fs::canonical(root_ / relative, error);
    // The index page is resolved again, since it may itself be a link; the check below then
    // applies to its final location.
    if (!error && fs::is_directory(real, error)) real = fs::canonical(real / kIndex, error);
    if (error || !inside(real) || !fs::is_regular_file(real, error)) return std::nullopt;
    return real;
}

bool StaticFiles::acceptsGzip(const std::string& acceptEncoding) {
    std::istringstream codings(lowerCase(acceptEncoding));
    for (std::string coding; std::getline(codings, coding, ',');) {
        coding.erase(std::remove_if(coding.begin(), coding.end(),
                                    [](unsigned char c) { return std::isspace(c); }),
                     coding.end());
        const size_t parameters = coding.find(';');
        const std::string name = coding.substr(0, parameters);
        if (name != "gzip" && name != "*") continue;
        if (parameters == std::string::npos) return true;
        const std::string quality = coding.substr(parameters + 1);
        // "q=0", "q=0.0", "q=0.000": refused; any other weight takes it.
        if (quality.rfind("q=", 0) != 0) return true;
        // Looks past "q=" for anything but zeros and dots: "q=0.5" finds the 5 and accepts,
        // "q=0.0" finds nothing and refuses.
        return quality.find_first_not_of("0.", 2) != std::string::npos;
    }
    return false;
}

// "X.gz" beside "X", inside the folder, when there is one.
std::optional<fs::path> StaticFiles::compressedBeside(const fs::path& file) const {
    std::error_code error;
    // The suffix is added to the full name, so "app.js" looks for "app.js.gz".
    fs::path real = fs::canonical(fs::path(file) += ".gz", error);
    if (error || !inside(real) || !fs::is_regular_file(real, error)) return std::nullopt;
    return real;
}

HttpResponse StaticFiles::get(const HttpRequest& request) const {
    auto relative = relativePath(request.path);
    if (!relative) return {400, "text/plain", "bad path\n"};
    auto file = locate(*relative);
    if (!file) return notFound();
    // The type comes from the name of the plain file, as gzip is only an encoding of the same
    // content.
    HttpResponse response{200, contentType(file->filename().string()), ""};
    fs::path sent = *file;
    auto compressed = compressedBeside(*file);
    const bool gzip = compressed && acceptsGzip(request.header("accept-encoding"));
    if (gzip) sent = *compressed;
    struct stat status {};
    if (::stat(sent.c_str(), &status) != 0) return notFound();
    const auto size = static_cast<std::uintmax_t>(status.st_size);
    const std::time_t modified = status.st_mtime;
    std::ostringstream etag;
    // Both numbers are in hexadecimal: 255 bytes modified at second 4096 give "ff-1000", with
    // "-gz" added for the compressed form. The suffix keeps the two forms apart even if size and
    // time agree.
    etag << '"' << std::hex << size << '-' << modified << (gzip ? "-gz" : "") << '"';
    const std::string date = modified ? httpDate(modified) : "";
    response.headers = {{"ETag", etag.str()}, {"Cache-Control", "no-cache"}};
    if (!date.empty()) response.headers.emplace_back("Last-Modified", date);
    // Sent whenever a compressed form exists, even if the plain one is chosen, so that a shared
    // cache does not give one client's form to another.
    if (compressed) response.headers.emplace_back("Vary", "Accept-Encoding");
    if (gzip) response.headers.emplace_back("Content-Encoding", "gzip");
    if (notModified(request, etag.str(), date)) {
        // The headers are kept, but `file` stays unset, as a 304 answer has no body.
        response.status = 304;
        return response;
    }
    response.file = sent;
    response.fileSize = size;
    return response;
}

}  // namespace server
