#pragma once
// A texture atlas in the text format that accompanies skeletons: one or more pages (an image
// file each), every page followed by its regions.
//
//   page.png
//   size: 256,128
//   format: RGBA8888
//   filter: Linear,Linear
//   repeat: none
//   head
//     rotate: false
//     xy: 2, 2
//     size: 60, 40
//     orig: 64, 48
//     offset: 1, 3
//     index: -1
//
// A blank line starts a new page. `xy` is the top-left corner in the page (y down); `size` is
// the packed (trimmed) size before rotation; a rotated region is stored turned 90 degrees
// clockwise and so covers size.h x size.w pixels of the page; `orig` is the untrimmed size and
// `offset` the trimmed rectangle's lower-left corner inside it (y up). Unknown fields are
// ignored. The page textures are loaded through the texture loader, by default the texture
// cache, from the atlas file's folder.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

struct AtlasPage {
    std::string name;  // image file name as written in the atlas
    int width = 0;     // page size in pixels (from `size:`, else from the texture)
    int height = 0;
    Ref<Texture2D> texture;  // null when the image could not be loaded
};

struct AtlasRegion {
    std::string name;
    int page = 0;               // index into Atlas::pages()
    int x = 0, y = 0;           // top-left corner in the page, y down
    int width = 0, height = 0;  // packed size, unrotated
    int originalWidth = 0, originalHeight = 0;
    int offsetX = 0, offsetY = 0;  // of the packed rectangle inside the original, y up
    bool rotated = false;
    int index = -1;
    float u = 0, v = 0, u2 = 0, v2 = 0;  // page rectangle in texture coordinates, v down
};

class Atlas : public Object {
  public:
    using TextureLoader = std::function<Ref<Texture2D>(const std::string& path)>;

    // Reads the file through FileUtils; null and a log line when it is missing or broken.
    static Ref<Atlas> createFromFile(const std::string& path, TextureLoader loader = {});
    // Parses atlas text; `directory` (ending in '/' or empty) is put before page file names.
    static Ref<Atlas> createFromText(std::string_view text, const std::string& directory,
                                     TextureLoader loader = {}, const std::string& nameForLog = "");

    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    const AtlasRegion* findRegion(std::string_view name) const;  // null when absent
    Texture2D* textureOf(const AtlasRegion& region) const;       // null when not loaded

    // The default loader: TextureCache::getInstance()->addImage(path).
    static Ref<Texture2D> loadThroughTextureCache(const std::string& path);

  private:
    friend class AtlasParser;
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace engine
