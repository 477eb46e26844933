#pragma once
// A textured rectangle: a whole texture, a rectangle of it, or a sprite-sheet frame (rotated
// and trimmed frames are drawn upright at their place in the untrimmed size). A missing file
// or frame is logged once and gives a sprite of size 0; nothing is drawn then.

#include <string>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture2D.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"
#include "engine/scene/QuadBuilder.h"

namespace engine {

class Sprite : public Node {
  public:
    static Ref<Sprite> create();                         // empty, size 0
    static Ref<Sprite> create(const std::string& file);  // through the texture cache
    static Ref<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static Ref<Sprite> createWithSpriteFrame(Ref<SpriteFrame> frame);
    static Ref<Sprite> createWithTexture(Ref<Texture2D> texture);
    static Ref<Sprite> createWithTexture(Ref<Texture2D> texture, const Rect& rect,
                                         bool rotated = false);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithSpriteFrame(Ref<SpriteFrame> frame);
    bool initWithTexture(Ref<Texture2D> texture, const Rect& rect, bool rotated);

    void setSpriteFrame(SpriteFrame* frame);  // null: nothing drawn, size kept
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    // Shows the whole texture (size = texture size), or `rect` of it.
    void setTexture(Ref<Texture2D> texture);
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return texture_.get(); }
    void setTextureRect(const Rect& rect, bool rotated = false);  // content size = rect size
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    void setFlippedX(bool flipped);
    bool isFlippedX() const { return flipX_; }
    void setFlippedY(bool flipped);
    bool isFlippedY() const { return flipY_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // The file or frame name the sprite was made from (for scene dumps); empty otherwise.
    const std::string& getFileName() const { return fileName_; }
    const std::string& getFrameName() const { return frameName_; }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& toTarget) override;
    // Where the (possibly trimmed) texture rectangle lies in the node's local space, and
    // which pixels it shows (progress timers draw parts of it).
    Rect quadRect() const;
    TextureRegion region() const;
    // The blend draw() uses: an opaque picture at full opacity with the default blend replaces
    // what lies beneath it, which spares the rasterizer reading and mixing the destination.
    BlendFunc drawBlend() const;

  protected:
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

  private:
    void applyFrame(SpriteFrame* frame);
    // The quad in local coordinates, texture coordinates and colour included; most sprites
    // only move, so it is built again only after what it shows changed. Trimmed to the
    // texture's visible pixels unless `trim` is false.
    void buildLocalQuad(bool trim);
    bool localQuadOutdated(bool trim) const;
    bool trimToVisible(Rect& local, TextureRegion& shown) const;

    Ref<Texture2D> texture_;
    Ref<SpriteFrame> frame_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 frameOffset_;  // of the trimmed rect's centre from the untrimmed centre
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_ = BlendFunc::premultiplied();
    std::string fileName_;
    std::string frameName_;

    Quad localQuad_;
    bool localQuadDirty_ = true;
    int localQuadTextureWide_ = 0, localQuadTextureHigh_ = 0;  // the texture coordinates' base
    bool localQuadTrimmed_ = false;
    bool localQuadShows_ = true;  // false: trimmed to nothing
    Rect localQuadVisible_;       // the texture's visible pixels it was trimmed to
};

}  // namespace engine
