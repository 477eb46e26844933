/*
 * Lets go of cached pictures, all at once or for one subtree, leaving the nodes that show them
 * untouched.
 */
#include "Classes/CachedPictures.h"

#include "engine/assets/AnimationCache.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/SkeletonAnimation.h"
#include "engine/scene/Sprite.h"

using namespace engine;

void CachedPictures::forgetAll() {
    // Cached frame animations hold their frames, and so their sheets: they go too.
    AnimationCache::getInstance()->removeAll();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
}

// Visits the root, then each child in turn; a null root does nothing. A sprite without a file name
// is passed over, though its children are still visited.
void CachedPictures::forget(Node* root) {
    if (!root) return;
    TextureCache* cache = TextureCache::getInstance();
    if (auto* sprite = dynamic_cast<Sprite*>(root); sprite && !sprite->getFileName().empty()) {
        cache->removeTexture(sprite->getTexture());
    } else if (auto* skeleton = dynamic_cast<SkeletonAnimation*>(root);
               skeleton && !skeleton->isEmpty()) {
        // One atlas can span several pages, each with a texture of its own.
        if (const Ref<Atlas>& atlas = skeleton->getSkeleton()->data().atlas) {
            for (const AtlasPage& page : atlas->pages())
                cache->removeTexture(page.texture.get());
        }
    }
    for (const Ref<Node>& child : root->getChildren())
        forget(child.get());
}
