#pragma once
// An offscreen picture nodes can be drawn into: begin() (or beginWithClear), visit() the
// nodes, end(). The picture shows through getSprite(), centred on the node's position.
// saveToFile writes it as a JPEG into the writable directory.

#include <string>

#include "engine/base/Color.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class RenderTexture : public Node {
  public:
    // Uses the director's renderer (a null renderer when none is attached).
    static Ref<RenderTexture> create(int width, int height);
    bool initWithSize(int width, int height);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void clear(float r, float g, float b, float a);  // begin, clear, end
    void end();

    Sprite* getSprite() const { return sprite_.get(); }
    RenderTarget* getTarget() const { return target_.get(); }
    int pixelsWide() const { return target_ ? target_->width() : 0; }
    int pixelsHigh() const { return target_ ? target_->height() : 0; }

    // `fileName` is relative to the writable directory and may not leave it.
    bool saveToFile(const std::string& fileName, int quality = 90);
    bool readPixels(Image& out);  // row 0 at the top

    using Node::visit;
    void visit(Renderer& renderer, const AffineTransform& parentToTarget) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

  private:
    Renderer* renderer() const;

    Ref<RenderTarget> target_;
    Ref<Sprite> sprite_;
    Renderer* beganOn_ = nullptr;
};

}  // namespace engine
