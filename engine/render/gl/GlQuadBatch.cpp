#include "engine/render/gl/GlQuadBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/gl/GlProgram.h"

namespace engine {

namespace {
// Attribute `index` reads `size` values of `type` (bytes as 0..1) at `offset` in the buffer.
void bindAttribute(GLuint index, GLint size, GLenum type, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, type == GL_UNSIGNED_BYTE ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
}
}  // namespace

// Quads go to the GPU exactly as the scene wrote them: four vertices bl, br, tl, tr.
static_assert(sizeof(QuadVertex) == 20);
static_assert(offsetof(QuadVertex, pos) == 0 && offsetof(QuadVertex, u) == 8 &&
              offsetof(QuadVertex, color) == 16);
static_assert(sizeof(Quad) == 4 * sizeof(QuadVertex));

GlQuadBatch::GlQuadBatch() {
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // Two triangles per quad, bl-br-tl and tl-br-tr, for the largest draw 16-bit indices allow.
    std::vector<GLushort> indices;
    indices.reserve(maxQuadsPerDraw * 6);
    for (size_t q = 0; q < maxQuadsPerDraw; ++q) {
        auto base = static_cast<GLushort>(q * 4);
        for (GLushort corner : {0, 1, 2, 2, 1, 3})
            indices.push_back(base + corner);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
}

GlQuadBatch::~GlQuadBatch() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
}

void GlQuadBatch::grow(size_t quads) {
    quads_.resize(std::max(quads, quads_.size() * 2));
}

int GlQuadBatch::draw() {
    if (count_ == 0) return 0;
    uploadVertices();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    int calls = 0;
    for (size_t first = 0; first < count_; first += maxQuadsPerDraw) {
        size_t count = std::min(maxQuadsPerDraw, count_ - first);
        // Each draw starts its attributes at its first quad, so the indices stay below 65536.
        bindAttributes(first * sizeof(Quad));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
        ++calls;
    }
    count_ = 0;
    return calls;
}

void GlQuadBatch::uploadVertices() {
    size_t bytes = count_ * sizeof(Quad);
    reserveVertexBuffer(bytes);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), quads_.data());
}

void GlQuadBatch::reserveVertexBuffer(size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    if (bytes <= vertexCapacityBytes_) return;
    vertexCapacityBytes_ = std::max(bytes, vertexCapacityBytes_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacityBytes_), nullptr,
                 GL_STREAM_DRAW);
}

// --- points -----------------------------------------------------------------------------

bool GlQuadBatch::convertToPoints(const PointTarget& target) {
    if (points_.size() < count_) points_.resize(count_);
    for (size_t i = 0; i < count_; ++i) {
        if (!toPoint(quads_[i], target, points_[i])) return false;
    }
    return true;
}

// A point is a square of pixels whose texture coordinates run from its top-left corner: only
// a quad that is such a square on screen draws the same pixels as a point. It must lie inside
// the target, since a point whose centre leaves the target may vanish whole.
bool GlQuadBatch::toPoint(const Quad& q, const PointTarget& target, PointVertex& point) {
    if (!q.isUpright()) return false;
    float width = q.br.pos.x - q.bl.pos.x, height = q.tl.pos.y - q.bl.pos.y;
    float size = width * target.pixelsPerUnitX;
    bool square =
        width > 0 && height > 0 && std::abs(size - height * target.pixelsPerUnitY) < 1e-3f;
    if (!square || size > target.maxPointSize) return false;
    bool inside = q.bl.pos.x >= 0 && q.bl.pos.y >= 0 && q.tr.pos.x <= target.size.width &&
                  q.tr.pos.y <= target.size.height;
    bool oneColour =
        q.bl.color == q.br.color && q.bl.color == q.tl.color && q.bl.color == q.tr.color;
    if (!inside || !q.showsUprightTexels() || !oneColour) return false;
    point = {{q.bl.pos.x + width / 2, q.bl.pos.y + height / 2},
             size,
             q.tl.u,
             q.tl.v,
             q.tr.u - q.tl.u,
             q.bl.v - q.tl.v,
             q.bl.color};
    return true;
}

int GlQuadBatch::drawPoints() {
    size_t bytes = count_ * sizeof(PointVertex);
    reserveVertexBuffer(bytes);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), points_.data());
    const GLsizei stride = sizeof(PointVertex);
    bindAttribute(GlProgram::positionAttribute, 2, GL_FLOAT, stride, offsetof(PointVertex, centre));
    bindAttribute(GlProgram::pointSizeAttribute, 1, GL_FLOAT, stride, offsetof(PointVertex, size));
    bindAttribute(GlProgram::texCoordAttribute, 4, GL_FLOAT, stride, offsetof(PointVertex, u));
    bindAttribute(GlProgram::colourAttribute, 4, GL_UNSIGNED_BYTE, stride,
                  offsetof(PointVertex, color));
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(count_));
    glDisableVertexAttribArray(GlProgram::pointSizeAttribute);  // quads have no size
    count_ = 0;
    return 1;
}

void GlQuadBatch::bindAttributes(size_t offset) const {
    const GLsizei stride = sizeof(QuadVertex);
    bindAttribute(GlProgram::positionAttribute, 2, GL_FLOAT, stride,
                  offset + offsetof(QuadVertex, pos));
    bindAttribute(GlProgram::texCoordAttribute, 2, GL_FLOAT, stride,
                  offset + offsetof(QuadVertex, u));
    bindAttribute(GlProgram::colourAttribute, 4, GL_UNSIGNED_BYTE, stride,
                  offset + offsetof(QuadVertex, color));
}

}  // namespace engine
