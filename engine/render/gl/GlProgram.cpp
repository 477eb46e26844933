/*
 * Compiles a vertex and a fragment shader, links them and keeps the program's name with two
 * uniform locations. A failure at either stage is logged and leaves program_ at 0, which isValid()
 * reports. The setters write to whichever program is bound, so use() must come first.
 */
#include "engine/render/gl/GlProgram.h"

#include <string>

#include "engine/base/Log.h"

namespace engine {

namespace {
GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    log("GlProgram: shader does not compile: %s", info);
    glDeleteShader(shader);
    return 0;
}

GLuint link(GLuint vertex, GLuint fragment) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings take effect only at link time, so they precede glLinkProgram. Fixed indices let
    // GlQuadBatch set up attributes without querying each program; a name the shader lacks, such
    // as a_size in quad programs, does no harm.
    glBindAttribLocation(program, GlProgram::positionAttribute, "a_position");
    glBindAttribLocation(program, GlProgram::texCoordAttribute, "a_texCoord");
    glBindAttribLocation(program, GlProgram::colourAttribute, "a_colour");
    glBindAttribLocation(program, GlProgram::pointSizeAttribute, "a_size");
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    char info[1024] = {};
    glGetProgramInfoLog(program, sizeof info, nullptr, info);
    log("GlProgram: program does not link: %s", info);
    glDeleteProgram(program);
    return 0;
}
}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (vertex && fragment) program_ = link(vertex, fragment);
    // The program keeps the shaders it needs; the names can go.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    if (!program_) return;
    projection_ = glGetUniformLocation(program_, "u_projection");
    threshold_ = glGetUniformLocation(program_, "u_alphaThreshold");
    // glUniform1i acts on the bound program, so construction leaves this one in use.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

void GlProgram::use() const {
    glUseProgram(program_);
}

// With width 800 the scale is 0.0025, so x = 600 lands at 0.5. Neither side may be 0.
void GlProgram::setProjection(float width, float height) const {
    // NDC = position * scale + offset: [0, width] -> [-1, 1], likewise for y.
    glUniform4f(projection_, 2.0f / width, 2.0f / height, -1.0f, -1.0f);
}

void GlProgram::setAlphaThreshold(float threshold) const {
    // The location is -1 in programs without the uniform, so flush() can call this for each
    // program.
    if (threshold_ >= 0) glUniform1f(threshold_, threshold);
}

}  // namespace engine
