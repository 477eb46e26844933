#pragma once
// The files of one folder served by URL path: the web build (page, script, wasm, packed
// content). "/" and any folder give that folder's index.html; nothing is ever listed. A path is
// percent-decoded, then split into names: empty and "." names are skipped ("a//b", "./a"); a ".."
// name, a NUL or a backslash makes the request a bad one; a file whose real location (symbolic
// links followed) lies outside the folder is not found.
// Files are streamed, never read whole. Each answer carries an ETag (size and modification
// time) and Last-Modified, so a browser revalidates ("no-cache") and gets 304 when it has the
// file already; where "X.gz" lies beside "X" and the browser takes gzip, that is sent instead.

#include <filesystem>
#include <optional>
#include <string>

#include "server/HttpServer.h"

namespace server {

class StaticFiles {
  public:
    // Throws std::runtime_error when the folder does not exist.
    explicit StaticFiles(const std::string& root);

    // 200, 304 (the client's copy is current), 400 (bad path) or 404.
    HttpResponse get(const HttpRequest& request) const;

    // The path below the folder ("" for the folder itself), or nullopt for a bad path.
    static std::optional<std::string> relativePath(const std::string& urlPath);
    static const char* contentType(const std::string& fileName);
    // Whether an Accept-Encoding value takes gzip (not refused with "q=0").
    static bool acceptsGzip(const std::string& acceptEncoding);

  private:
    std::optional<std::filesystem::path> locate(const std::string& relative) const;
    bool inside(const std::filesystem::path& real) const;
    std::optional<std::filesystem::path> compressedBeside(const std::filesystem::path& file) const;

    std::filesystem::path root_;  // canonical
};

}  // namespace server
