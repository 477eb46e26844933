#pragma once
// Text in a TTF font. The content size comes from measuring the text (no GL context needed),
// so layouts that depend on a text's width work in logic tests. Drawing shows the rasterized
// text as a texture, made again only when the text or its style changes.

#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/text/TextRasterizer.h"

namespace engine {

class Label : public Node {
  public:
    // `fontFile` is found through the search paths. A width in `dimensions` wraps the text
    // and fixes the label's width; a height fixes its height.
    static Ref<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                    float fontSize, const Size& dimensions = {},
                                    TextHAlign align = TextHAlign::Left);
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlign align);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return style_.fontSize; }
    void setTextColor(const Color4B& color);  // the glyphs' colour; setColor tints on top
    const Color4B& getTextColor() const { return style_.color; }
    void enableOutline(const Color4B& color, int width);
    void enableShadow(const Color4B& color = {0, 0, 0, 128}, const Size& offset = {2, -2});
    void disableEffects();  // outline and shadow off
    void setAlignment(TextHAlign align);
    TextHAlign getAlignment() const { return style_.align; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    // Wraps at `width` while the label keeps the width of its longest line.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setLineHeight(float height);
    float getLineHeight() const { return style_.lineHeight; }

    const TextStyle& getStyle() const { return style_; }
    // The texture of the rasterized text; made on first use after a change.
    Texture2D* getTexture();

    void draw(Renderer& renderer, const AffineTransform& toTarget) override;

  private:
    void restyle();

    std::string text_;
    std::string fontFile_;
    TextStyle style_;
    Size dimensions_;
    float maxLineWidth_ = 0;
    Size textSize_;  // measured
    Ref<Texture2D> texture_;
    bool textureDirty_ = true;
};

}  // namespace engine
