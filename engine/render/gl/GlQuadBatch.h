#pragma once
// Collects quads for one texture and blend and draws them with as few glDrawElements calls
// as 16-bit indices allow. The quads are written into storage that, like the vertex buffer,
// grows to the largest batch seen and is then reused frame after frame. A batch of quads that
// are all upright squares on screen can be drawn as one point each instead: a quarter of the
// vertices and half the primitives for the rasteriser, the same pixels.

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

    // The target in the projection's units, and how many pixels one unit covers.
    struct PointTarget {
        Size size;
        float pixelsPerUnitX = 1, pixelsPerUnitY = 1;
        float maxPointSize = 1;
    };
    // Turns every quad into a point when all of them are upright, unmirrored squares of pixels
    // inside the target in one colour that show an upright rectangle of the texture; false
    // (and nothing changed) when one is not.
    bool convertToPoints(const PointTarget& target);
    // Draws and empties the converted batch with the bound point program and texture.
    int drawPoints();

    static constexpr size_t maxQuadsPerDraw = 65536 / 4;

  private:
    // A point: its centre and size in pixels, the texture rectangle from its top-left corner.
    struct PointVertex {
        Vec2 centre;
        float size;
        float u, v, width, height;
        Color4B color;
    };
    static bool toPoint(const Quad& q, const PointTarget& target, PointVertex& point);

    void grow(size_t quads);
    void reserveVertexBuffer(size_t bytes);
    void uploadVertices();
    void bindAttributes(size_t offset) const;

    std::vector<Quad> quads_;  // the first count_ are the batch
    size_t count_ = 0;
    std::vector<PointVertex> points_;  // the batch as points, once converted
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    size_t vertexCapacityBytes_ = 0;
};

}  // namespace engine
