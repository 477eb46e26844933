#pragma once
// Collects quads for one texture and blend and draws them with as few glDrawElements calls
// as 16-bit indices allow. The quads are written into storage that, like the vertex buffer,
// grows to the largest batch seen and is then reused frame after frame.

#include <GLES2/gl2.h>

#include <span>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class GlQuadBatch {
  public:
    GlQuadBatch();
    ~GlQuadBatch();
    GlQuadBatch(const GlQuadBatch&) = delete;
    GlQuadBatch& operator=(const GlQuadBatch&) = delete;

    void add(std::span<const Quad> quads) {
        size_t end = count_ + quads.size();
        if (end > quads_.size()) grow(end);
        Quad* out = quads_.data() + count_;
        for (const Quad& q : quads)  // most draws bring one quad: no call to memcpy for it
            *out++ = q;
        count_ = end;
    }
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    // Draws and empties the batch with the bound program and texture; returns the draw calls.
    int draw();

    static constexpr size_t maxQuadsPerDraw = 65536 / 4;

  private:
    void grow(size_t quads);
    void uploadVertices();
    void bindAttributes(size_t offset) const;

    std::vector<Quad> quads_;  // the first count_ are the batch
    size_t count_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    size_t vertexCapacityBytes_ = 0;
};

}  // namespace engine
