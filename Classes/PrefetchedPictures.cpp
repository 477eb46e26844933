/*
 * Keeps references to textures in one list built on first use, so a texture stays held from either
 * add until clear drops the whole list.
 */
#include "Classes/PrefetchedPictures.h"

#include "engine/assets/TextureCache.h"

using namespace engine;

namespace {
std::vector<Ref<Texture2D>>& held() {
    static std::vector<Ref<Texture2D>> pictures;
    return pictures;
}
}  // namespace

void PrefetchedPictures::add(const std::string& file) {
    if (file.empty()) return;
    add(TextureCache::getInstance()->addImage(file));
}

void PrefetchedPictures::add(Ref<Texture2D> texture) {
    // A null texture is skipped, so readers of all() meet no null entry.
    if (texture) held().push_back(std::move(texture));
}

const std::vector<Ref<Texture2D>>& PrefetchedPictures::all() {
    return held();
}

void PrefetchedPictures::clear() {
    held().clear();
}
