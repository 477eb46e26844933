/*
 * Opens a font on the first request for a path, pixel size and outline width, then hands out the
 * same cache-owned pointer. A failure is remembered by path alone, so one failed open makes every
 * size of that file give null until clear().
 */
#include "engine/text/FontCache.h"

#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "engine/base/Log.h"

namespace engine {

namespace {
using Key = std::tuple<std::string, int, int>;

std::map<Key, std::unique_ptr<Font>>& openFonts() {
    static std::map<Key, std::unique_ptr<Font>> fonts;
    return fonts;
}

std::set<std::string>& failedPaths() {
    static std::set<std::string> paths;
    return paths;
}
}  // namespace

const Font* FontCache::font(const std::string& path, int pixelSize, int outlineWidth) {
    if (pixelSize <= 0 || failedPaths().count(path)) return nullptr;
    Key key{path, pixelSize, outlineWidth};
    auto found = openFonts().find(key);
    if (found != openFonts().end()) return found->second.get();
    std::string error;
    std::unique_ptr<Font> font = Font::open(path, pixelSize, outlineWidth, error);
    if (!font) {
        failedPaths().insert(path);
        log("FontCache: cannot open font %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    return openFonts().emplace(key, std::move(font)).first->second.get();
}

void FontCache::clear() {
    // Destroys the fonts, so pointers handed out earlier must not be used afterwards.
    openFonts().clear();
    failedPaths().clear();
}

}  // namespace engine
