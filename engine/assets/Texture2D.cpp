#include "engine/assets/Texture2D.h"

namespace engine {

Ref<Texture2D> Texture2D::createWithImage(Image image) {
    image.premultiply();
    return createWithPremultiplied(std::move(image));
}

Ref<Texture2D> Texture2D::createWithPremultiplied(Image image) {
    auto texture = make<Texture2D>();
    texture->image_ = std::move(image);
    return texture;
}

}  // namespace engine
