/*
 * Keeps one shared map from names to sprite frames, filled from plist files, from sheets in memory
 * or one frame at a time. A file passes through path lookup, parsing and texture loading before
 * addSheet stores its frames; a sheet in memory goes from parsing straight to addSheet. Each entry
 * carries the key of its sheet, and a key in loadedSheets_ makes further loads of that sheet
 * return at once. Removing single or unused frames therefore also drops the key of their sheet.
 */
#include "engine/assets/SpriteFrameCache.h"

#include <memory>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Holds the owner of the cache in a static built on first use. After destroyInstance the next
// getInstance makes a new, empty cache, and pointers to the old one are no longer valid.
std::unique_ptr<SpriteFrameCache>& instance() {
    static std::unique_ptr<SpriteFrameCache> cache;
    return cache;
}

// Keeps the trailing slash so that a file name can be appended directly: "ui/a.plist" gives "ui/",
// and "a.plist" gives "".
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

// The texture of a sheet whose metadata names none: the plist's name with ".png".
std::string defaultTextureName(const std::string& plistPath) {
    // The directory is cut off first, so a dot in it is not taken for an extension: "v1.2/hero"
    // gives "hero.png".
    std::string name = plistPath.substr(directoryOf(plistPath).size());
    size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".png";
}

// A rotated frame lies on its side in the texture: its width runs down the rows.
bool fitsTexture(const SpriteSheetFrame& frame, const Texture2D& texture) {
    // A rotated frame of 30 by 10 at x = 100 covers 10 columns and 30 rows, so it needs a texture
    // at least 110 pixels wide, not 130.
    const Rect& r = frame.rect;
    const float wide = frame.rotated ? r.size.height : r.size.width;
    const float high = frame.rotated ? r.size.width : r.size.height;
    return r.origin.x + wide <= float(texture.pixelsWide()) &&
           r.origin.y + high <= float(texture.pixelsHigh());
}

Ref<SpriteFrame> makeFrame(const SpriteSheetFrame& f, const Ref<Texture2D>& texture) {
    return SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    auto& cache = instance();
    if (!cache) cache = std::make_unique<SpriteFrameCache>();
    return cache.get();
}

void SpriteFrameCache::destroyInstance() {
    instance().reset();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return loadSheet(plist, {}, true);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    return loadSheet(plist, textureFile, false);
}

// With besidePlist set, textureFile is ignored and the name comes from the sheet or, failing that,
// from the plist's own name.
bool SpriteFrameCache::loadSheet(const std::string& plist, const std::string& textureFile,
                                 bool besidePlist) {
    auto* files = FileUtils::getInstance();
    const std::string plistPath = files->fullPathForFilename(plist);
    if (plistPath.empty()) return false;
    // The key is the resolved path, so different spellings that resolve to the same file load it
    // once.
    if (loadedSheets_.count(plistPath)) return true;

    auto sheet = SpriteSheet::parse(files->getStringFromFile(plistPath), plistPath);
    if (!sheet) return false;

    std::string texturePath = textureFile;
    if (besidePlist) {
        std::string name =
            sheet->textureFileName.empty() ? defaultTextureName(plistPath) : sheet->textureFileName;
        texturePath = FileUtils::isAbsolutePath(name) ? name : directoryOf(plistPath) + name;
    }
    // Nothing has been stored yet, so when the texture is missing the sheet stays unloaded and a
    // later call tries again.
    Ref<Texture2D> texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        log("SpriteFrameCache: %s: texture %s missing, no frames added", plistPath.c_str(),
            texturePath.c_str());
        return false;
    }
    return addSheet(*sheet, std::move(texture), plistPath);
}

bool SpriteFrameCache::addSpriteFramesWithData(const std::string& xml, Ref<Texture2D> texture,
                                               const std::string& key) {
    // A known key wins before the arguments are looked at: new xml or another texture under the
    // same key is ignored.
    if (loadedSheets_.count(key)) return true;
    if (!texture) {
        log("SpriteFrameCache: %s: no texture, no frames added", key.c_str());
        return false;
    }
    auto sheet = SpriteSheet::parse(xml, key);
    return sheet && addSheet(*sheet, std::move(texture), key);
}

// Needs a non-null texture, which both callers check. Frames that do not fit are skipped, yet the
// sheet still counts as loaded and the result is true.
bool SpriteFrameCache::addSheet(const SpriteSheet& sheet, Ref<Texture2D> texture,
                                const std::string& key) {
    for (const auto& f : sheet.frames) {
        if (!fitsTexture(f, *texture)) {
            log("SpriteFrameCache: %s: frame %s lies outside its %dx%d texture", key.c_str(),
                f.name.c_str(), texture->pixelsWide(), texture->pixelsHigh());
            continue;
        }
        // Each alias gets a frame of its own, so "unused" means the same for every name.
        frames_[f.name] = Entry{makeFrame(f, texture), key};
        // The name exists now, so if it is removed later, the next failed lookup is logged again.
        reportedMissing_.erase(f.name);
        for (const auto& alias : f.aliases) {
            frames_[alias] = Entry{makeFrame(f, texture), key};
            reportedMissing_.erase(alias);
        }
    }
    loadedSheets_.insert(key);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    // Tried as it stands first, because a sheet added from memory has a key that need not be a
    // path.
    if (loadedSheets_.count(plist)) return true;
    std::string path = FileUtils::getInstance()->findFullPath(plist);
    return !path.empty() && loadedSheets_.count(path);
}

// The returned pointer is borrowed from the cache's own reference; a caller that keeps the frame
// past its removal must hold a Ref.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto found = frames_.find(name);
    if (found != frames_.end()) return found->second.frame.get();
    // insert reports true only for a name not yet in the set, which limits the log to one line per
    // name.
    if (reportedMissing_.insert(name).second) {
        log("SpriteFrameCache: sprite frame not found: %s", name.c_str());
    }
    return nullptr;
}

void SpriteFrameCache::addSpriteFrame(Ref<SpriteFrame> frame, const std::string& name) {
    // Null frames are refused because removeUnusedSpriteFrames dereferences the frame of every
    // entry.
    if (!frame) return;
    frames_[name] = Entry{std::move(frame), {}};
    reportedMissing_.erase(name);
}

// A sheet missing some of its frames counts as not loaded, so loading it again restores them.
void SpriteFrameCache::forgetSheet(const std::string& key) {
    if (!key.empty()) loadedSheets_.erase(key);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto found = frames_.find(name);
    if (found == frames_.end()) return;
    // Must come before the erase, since the key passed here lives inside the entry.
    forgetSheet(found->second.sheet);
    frames_.erase(found);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string key = plist;
    if (!loadedSheets_.count(key)) {
        std::string path = FileUtils::getInstance()->findFullPath(plist);
        if (!path.empty()) key = path;
    }
    // Goes by the current owner of each entry: a name since taken over by another sheet or by
    // addSpriteFrame stays.
    std::erase_if(frames_, [&key](const auto& entry) { return entry.second.sheet == key; });
    loadedSheets_.erase(key);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    loadedSheets_.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::erase_if(frames_, [this](const auto& entry) {
        // A count of 1 is the map's own reference, so nobody else holds the frame.
        if (entry.second.frame->referenceCount() != 1) return false;
        // Dropping one frame is enough to make the whole sheet loadable again; that load also
        // replaces the entries that survived here with new frames.
        forgetSheet(entry.second.sheet);
        return true;
    });
}

}  // namespace engine
