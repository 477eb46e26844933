#include "engine/render/gl/GlQuadBatch.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/gl/GlProgram.h"

namespace engine {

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
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    if (bytes > vertexCapacityBytes_) {
        vertexCapacityBytes_ = std::max(bytes, vertexCapacityBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacityBytes_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), quads_.data());
}

void GlQuadBatch::bindAttributes(size_t offset) const {
    auto at = [offset](size_t field) { return reinterpret_cast<const void*>(offset + field); };
    const GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(GlProgram::positionAttribute);
    glEnableVertexAttribArray(GlProgram::texCoordAttribute);
    glEnableVertexAttribArray(GlProgram::colourAttribute);
    glVertexAttribPointer(GlProgram::positionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(QuadVertex, pos)));
    glVertexAttribPointer(GlProgram::texCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(QuadVertex, u)));
    glVertexAttribPointer(GlProgram::colourAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          at(offsetof(QuadVertex, color)));
}

}  // namespace engine
