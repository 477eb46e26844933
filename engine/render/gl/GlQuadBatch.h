#pragma once
// Collects quads for one texture and blend and draws them with as few glDrawElements calls
// as 16-bit indices allow. The vertex buffer grows to the largest batch seen.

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
        quads_.insert(quads_.end(), quads.begin(), quads.end());
    }
    bool empty() const { return quads_.empty(); }
    size_t size() const { return quads_.size(); }
    // Draws and empties the batch with the bound program and texture; returns the draw calls.
    int draw();

    static constexpr size_t maxQuadsPerDraw = 65536 / 4;

  private:
    void uploadVertices();
    void bindAttributes(size_t offset) const;

    std::vector<Quad> quads_;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    size_t vertexCapacityBytes_ = 0;
};

}  // namespace engine
