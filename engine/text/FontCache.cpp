#include "engine/text/FontCache.h"

#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "engine/base/Log.h"

namespace engine {

namespace {
struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

using Key = std::tuple<std::string, int, int>;

std::map<Key, std::unique_ptr<TTF_Font, FontCloser>>& openFonts() {
    static std::map<Key, std::unique_ptr<TTF_Font, FontCloser>> fonts;
    return fonts;
}

std::set<std::string>& failedPaths() {
    static std::set<std::string> paths;
    return paths;
}

bool ensureTtf() {
    static bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    return ready;
}
}  // namespace

TTF_Font* FontCache::font(const std::string& path, int pixelSize, int outlineWidth) {
    if (pixelSize <= 0 || failedPaths().count(path)) return nullptr;
    Key key{path, pixelSize, outlineWidth};
    auto found = openFonts().find(key);
    if (found != openFonts().end()) return found->second.get();
    if (!ensureTtf()) {
        failedPaths().insert(path);
        log("FontCache: TTF_Init failed: %s", TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        failedPaths().insert(path);
        log("FontCache: cannot open font %s: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    if (outlineWidth > 0) TTF_SetFontOutline(font, outlineWidth);
    openFonts().emplace(key, font);
    return font;
}

void FontCache::clear() {
    openFonts().clear();
    failedPaths().clear();
}

}  // namespace engine
