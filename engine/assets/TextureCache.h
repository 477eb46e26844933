#pragma once
// Textures by file, kept until removed. The key is the full path the name resolves to, so two
// spellings of one file share a texture. A PNG or JPEG file is measured when it is asked for
// and its pixels decoded on the picture decoder's thread from then on, so a scene built ahead
// of its first frame finds them ready; the frame loop hands the finished ones to the renderer
// for their GPU copy, which then lets the CPU copy go (see Texture2D). A picture drawn before
// its decode is done waits for it, or decodes at once when it has not begun.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/base/Ref.h"

namespace engine {

class TextureCache {
  public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // Loads (or returns the cached) texture; a missing or broken file is logged once, null.
    Ref<Texture2D> addImage(const std::string& path);
    // Like addImage, for a picture that a scene shows only later in its play (when a child
    // acts), not on its first frames: it is measured and cached now, but its decode waits
    // until no scene change is under way (decodeHeldBack), so its pixels never sit beside
    // those of the scene that is leaving. Drawn before, it is decoded at once.
    Ref<Texture2D> addImageForLater(const std::string& path);
    // Starts the decodes addImageForLater held back; the director calls it on every frame
    // that no scene change spans.
    void decodeHeldBack();
    // Caches pixels made at run time under a key of the caller's choice (premultiplies them).
    Ref<Texture2D> addImage(Image image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;  // name or full path; null if absent

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    // Every texture but those in `kept`, pictures asked for ahead of the scene that shows them.
    void removeAllTexturesExcept(const std::vector<Ref<Texture2D>>& kept);
    void removeUnusedTextures();  // those only the cache holds

    // Cached textures whose pixels the decoder has finished and they have not taken yet,
    // oldest request first.
    std::vector<Texture2D*> decodedTextures();
    // Whether a texture's decode is still queued, running or waiting to be taken.
    bool decoding() const { return !decoding_.empty(); }
    PictureDecoder& decoder() { return decoder_; }

    size_t textureCount() const { return textures_.size(); }
    size_t totalBytes() const;  // CPU pixel bytes of every cached texture

  private:
    Ref<Texture2D> load(const std::string& path, bool decodeNow);
    Ref<Texture2D> cachedFor(const std::string& key, bool decodeNow);
    // `bytes`: the file's, when read already.
    void startDecode(Texture2D& texture, const std::string& fullPath,
                     std::vector<uint8_t> bytes = {});
    void startDecodeIfNeeded(Texture2D& texture, const std::string& fullPath);
    std::string keyFor(const std::string& nameOrPath) const;
    void reportOnce(const std::string& what, const std::string& message);

    // Declared first so its thread stops after the textures let their jobs go.
    PictureDecoder decoder_;
    std::map<std::string, Ref<Texture2D>> textures_;
    std::set<std::string> reported_;
    std::vector<std::string> decoding_;  // keys of textures whose decode was asked for
    std::vector<std::string> heldBack_;  // keys of textures whose decode waits for decodeHeldBack
};

}  // namespace engine
