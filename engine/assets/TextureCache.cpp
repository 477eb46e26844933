/*
 * Hands out shared textures by key and keeps the decoding of picture files off the calling thread
 * where it can. A miss in load() reads the file, takes only the size from its header and registers
 * a texture without pixels; its decode is queued at once or its key waits in heldBack_ for
 * decodeHeldBack(). decoding_ lists the keys whose decode was started, and decodedTextures() polls
 * it. Both lists hold keys, not references, so removals leave them alone and a key whose texture
 * has gone is dropped when its list is next walked.
 */
#include "engine/assets/TextureCache.h"

#include <algorithm>
#include <memory>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
std::unique_ptr<TextureCache>& instance() {
    static std::unique_ptr<TextureCache> cache;
    return cache;
}
}  // namespace

TextureCache* TextureCache::getInstance() {
    auto& cache = instance();
    if (!cache) cache = std::make_unique<TextureCache>();
    return cache.get();
}

// Pointers from getInstance() dangle after this, and the next call there starts an empty cache.
// Textures referenced elsewhere live on.
void TextureCache::destroyInstance() {
    instance().reset();
}

void TextureCache::reportOnce(const std::string& what, const std::string& message) {
    if (reported_.insert(what).second) log("TextureCache: %s", message.c_str());
}

// A key in use wins over the file search, so made-up keys of in-memory images are found too.
std::string TextureCache::keyFor(const std::string& nameOrPath) const {
    if (textures_.count(nameOrPath)) return nameOrPath;
    return FileUtils::getInstance()->findFullPath(nameOrPath);
}

Ref<Texture2D> TextureCache::addImage(const std::string& path) {
    return load(path, true);
}

Ref<Texture2D> TextureCache::addImageForLater(const std::string& path) {
    return load(path, false);
}

Ref<Texture2D> TextureCache::load(const std::string& path, bool decodeNow) {
    if (auto cached = textures_.find(path); cached != textures_.end())
        return cachedFor(cached->first, decodeNow);
    // Not remembered as missing: a picture downloaded later must load then.
    std::string fullPath = FileUtils::getInstance()->findFullPath(path);
    if (fullPath.empty()) {
        reportOnce(path, "image not found: " + path);
        return nullptr;
    }
    // The same file may be cached under its full path though the name asked for was shorter;
    // without this second lookup it would get a second texture.
    if (textures_.count(fullPath)) return cachedFor(fullPath, decodeNow);

    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
    Ref<Texture2D> texture;
    int width = 0, height = 0;
    if (Image::readSize(bytes, width, height)) {
        texture = Texture2D::createFromFile(fullPath, width, height);
        if (decodeNow)
            startDecode(*texture, fullPath, std::move(bytes));
        else
            heldBack_.push_back(fullPath);
    } else if (Image image = Image::decode(bytes, fullPath); !image.empty()) {
        // The header gave no size, so the picture is decoded in full here, on the calling thread.
        texture = Texture2D::createWithImage(std::move(image));
        // With a source file set, releasePixels() may free these pixels and image() can read them
        // again.
        texture->setSourceFile(fullPath);
    } else {
        reportOnce(fullPath, "cannot load image " + fullPath);
        return nullptr;
    }
    textures_[fullPath] = texture;
    return texture;
}

void TextureCache::startDecode(Texture2D& texture, const std::string& fullPath,
                               std::vector<uint8_t> bytes) {
    auto job = decoder_.decode(fullPath, std::move(bytes));
    // Without a job the texture just stays released, and image() decodes the file itself when
    // first asked.
    if (!job) return;
    texture.setPendingDecode(std::move(job));
    // Once a key: the file's texture may have gone and been asked for again meanwhile.
    if (std::find(decoding_.begin(), decoding_.end(), fullPath) == decoding_.end())
        decoding_.push_back(fullPath);
}

// Asked for at once after being held back: its decode starts now.
Ref<Texture2D> TextureCache::cachedFor(const std::string& key, bool decodeNow) {
    Ref<Texture2D> texture = textures_.at(key);
    auto held = std::find(heldBack_.begin(), heldBack_.end(), key);
    if (decodeNow && held != heldBack_.end()) {
        heldBack_.erase(held);
        startDecodeIfNeeded(*texture, key);
    }
    return texture;
}

void TextureCache::startDecodeIfNeeded(Texture2D& texture, const std::string& fullPath) {
    // Pixels in memory, a decode under way or a GPU copy each make another decode needless.
    if (texture.pixelsReleased() && !texture.decodePending() && !texture.backend())
        startDecode(texture, fullPath);
}

// A held-back texture that was drawn meanwhile has its pixels (or its GPU copy) already, and
// one that went from the cache is not decoded for nobody.
void TextureCache::decodeHeldBack() {
    if (heldBack_.empty()) return;
    std::vector<std::string> keys;
    keys.swap(heldBack_);
    for (const std::string& key : keys) {
        auto found = textures_.find(key);
        if (found == textures_.end()) continue;
        startDecodeIfNeeded(*found->second, key);
    }
}

Ref<Texture2D> TextureCache::addImage(Image image, const std::string& key) {
    if (image.empty()) {
        reportOnce(key, "empty image for key " + key);
        return nullptr;
    }
    auto texture = Texture2D::createWithImage(std::move(image));
    // Replaces a texture already under this key; its other holders keep the old one. No source
    // file is set, so these pixels are never released.
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = textures_.find(keyFor(key));
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    std::erase_if(textures_, [texture](const auto& entry) { return entry.second == texture; });
}

void TextureCache::removeTextureForKey(const std::string& key) {
    textures_.erase(keyFor(key));
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::removeAllTexturesExcept(const std::vector<Ref<Texture2D>>& kept) {
    std::erase_if(textures_, [&kept](const auto& entry) {
        return std::find(kept.begin(), kept.end(), entry.second) == kept.end();
    });
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the cache's own reference. Raw pointers from getTextureForKey() do not count
    // and dangle once their texture goes.
    std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

// Entries stay until their texture took its pixels (or went), so what one frame leaves is
// offered again in the next.
std::vector<Texture2D*> TextureCache::decodedTextures() {
    std::vector<Texture2D*> ready;
    // True drops the key. With one texture gone, one still decoding and one done, two keys stay
    // and one texture is returned.
    std::erase_if(decoding_, [&](const std::string& key) {
        auto found = textures_.find(key);
        if (found == textures_.end() || !found->second->decodePending()) return true;
        if (found->second->decodeReady()) ready.push_back(found->second.get());
        return false;
    });
    return ready;
}

// CPU pixels only: a released texture adds 0, whatever its GPU copy takes.
size_t TextureCache::totalBytes() const {
    size_t bytes = 0;
    for (const auto& [key, texture] : textures_)
        bytes += texture->cpuBytes();
    return bytes;
}

}  // namespace engine
