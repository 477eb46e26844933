#pragma once
// A linked shader program for quads or points: attributes position (0), texture coordinate
// (1), colour (2) and, for points, size (3); uniforms for the projection, the texture unit and
// the alpha threshold.

#include <GLES2/gl2.h>

namespace engine {

class GlProgram {
  public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool isValid() const { return program_ != 0; }
    void use() const;
    // Maps x in [0, width] and y in [0, height] (y up) onto the whole viewport.
    void setProjection(float width, float height) const;
    void setAlphaThreshold(float threshold) const;  // programs that test alpha

    static constexpr GLuint positionAttribute = 0;
    static constexpr GLuint texCoordAttribute = 1;
    static constexpr GLuint colourAttribute = 2;
    static constexpr GLuint pointSizeAttribute = 3;

  private:
    GLuint program_ = 0;
    GLint projection_ = -1;
    GLint threshold_ = -1;
};

}  // namespace engine
