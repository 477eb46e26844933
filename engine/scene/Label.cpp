/*
 * Keeps a text and its style, measures them at once and rasterizes them only when the texture is
 * asked for. Setters that can change the measured size go through restyle(), which updates the
 * content size and marks the texture stale; colour and alignment only mark it stale. draw()
 * fetches the texture through getTexture(), so several changes before a frame cost one
 * rasterization.
 */
#include "engine/scene/Label.h"

#include "engine/assets/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/QuadBuilder.h"

namespace engine {

Ref<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions, TextHAlign align) {
    auto label = make<Label>();
    // The result is not checked: if the font path comes back empty, the caller still gets a label,
    // which has no text size and draws nothing.
    label->initWithTTF(text, fontFile, fontSize, dimensions, align);
    return label;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlign align) {
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    fontFile_ = fontFile;
    style_.fontPath = FileUtils::getInstance()->fullPathForFilename(fontFile);
    style_.fontSize = fontSize;
    style_.align = align;
    dimensions_ = dimensions;
    restyle();
    return !style_.fontPath.empty();
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    restyle();
}

void Label::setFontFile(const std::string& fontFile) {
    fontFile_ = fontFile;
    style_.fontPath = FileUtils::getInstance()->fullPathForFilename(fontFile);
    restyle();
}

void Label::setFontSize(float size) {
    style_.fontSize = size;
    restyle();
}

void Label::setTextColor(const Color4B& color) {
    style_.color = color;
    textureDirty_ = true;
}

void Label::enableOutline(const Color4B& color, int width) {
    // A width of zero or less turns the outline off.
    style_.outline = width > 0;
    style_.outlineColor = color;
    style_.outlineWidth = width;
    restyle();
}

void Label::enableShadow(const Color4B& color, const Size& offset) {
    style_.shadow = true;
    style_.shadowColor = color;
    style_.shadowOffset = {offset.width, offset.height};
    restyle();
}

void Label::disableEffects() {
    style_.outline = false;
    style_.outlineWidth = 0;
    style_.shadow = false;
    restyle();
}

void Label::setAlignment(TextHAlign align) {
    style_.align = align;
    textureDirty_ = true;
}

void Label::setDimensions(float width, float height) {
    dimensions_ = {width, height};
    restyle();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = width;
    restyle();
}

void Label::setLineHeight(float height) {
    style_.lineHeight = height;
    restyle();
}

// Measures again; fixed dimensions win over the measured size, as in the usual engines.
void Label::restyle() {
    // A fixed width takes precedence over the wrapping limit: width 200 with limit 120 wraps at
    // 200, width 0 with limit 120 wraps at 120.
    style_.wrapWidth = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    textSize_ =
        style_.fontPath.empty() || text_.empty() ? Size{} : TextRasterizer::measure(text_, style_);
    Size size = textSize_;
    if (dimensions_.width > 0) size.width = dimensions_.width;
    if (dimensions_.height > 0) size.height = dimensions_.height;
    setContentSize(size);
    textureDirty_ = true;
}

Texture2D* Label::getTexture() {
    if (textureDirty_) {
        // Cleared before the attempt, so a text that yields no image is not rasterized again on
        // each draw, only after the next change.
        textureDirty_ = false;
        texture_ = nullptr;
        if (!style_.fontPath.empty() && !text_.empty()) {
            Image image = TextRasterizer::rasterize(text_, style_);
            if (!image.empty()) texture_ = Texture2D::createWithImage(std::move(image));
        }
    }
    return texture_.get();
}

void Label::draw(Renderer& renderer, const AffineTransform& toTarget) {
    // Leaving here also puts off rasterizing while the label is fully transparent.
    if (getDisplayedOpacity() == 0) return;
    Texture2D* texture = getTexture();
    if (!texture) return;
    // The rasterizer aligns lines within the text's own width; a label made wider by its
    // dimensions places that block by the alignment too. The block sits at the top of a
    // label of fixed height, in the middle otherwise.
    Size size = getContentSize();
    Size image = texture->getContentSize();
    float x = 0;
    // In a label 200 wide, an image 120 wide starts at 0 for left, 40 for centre and 80 for right.
    if (style_.align == TextHAlign::Center) x = (size.width - image.width) / 2;
    if (style_.align == TextHAlign::Right) x = size.width - image.width;
    // The y axis points up, so the top is the larger offset: an image 20 high in a fixed height of
    // 50 sits at 30.
    float y =
        dimensions_.height > 0 ? size.height - image.height : (size.height - image.height) / 2;
    Rect pixels{0, 0, image.width, image.height};
    Quad quad =
        QuadBuilder::textured(toTarget, {x, y, image.width, image.height}, *texture, {pixels},
                              QuadBuilder::tint(getDisplayedColor(), getDisplayedOpacity()));
    renderer.drawQuads(texture, BlendFunc::premultiplied(), {&quad, 1});
}

}  // namespace engine
