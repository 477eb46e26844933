// The bunnymark as a plain SDL2 + OpenGL ES 2 program, without the engine: the floor of what
// the rasterizer costs for this scene. The same window and context as the engine's window, the
// engine's shaders, vertex layout and blending, the same picture and bounce logic as
// bench/Bunnymark.cpp; every frame writes all quads into one vertex buffer and draws them with
// one call (32-bit indices). Nothing beyond that is optimised.
//
//   bench_bunnymarkraw N [SIZE [FRAMES]]      mean frame time for N sprites of SIZE x SIZE
//   bench_bunnymarkraw find [SIZE [FRAMES]]   raises N until the mean frame time passes 16.7 ms
//                                             (median of three measurements per step)

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench/support/BunnyPicture.h"

namespace {

// Both the window size asked for and the world the bunnies move in. The projection stretches this
// rectangle over the whole viewport, so a denser display changes the pixels drawn but not the
// motion.
constexpr float kWidth = 1024, kHeight = 614;

// The engine's sprite program, word for word.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_colour;
uniform vec4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_colour;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_colour = a_colour;
}
)";

// Texel and vertex colour are both premultiplied, so their plain product is premultiplied too, as
// the GL_ONE source factor needs.
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_colour;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_colour;
}
)";

// The engine's vertex: position, texture coordinates, premultiplied colour; four a quad.
struct Vertex {
    float x, y, u, v;
    uint8_t colour[4];
};
// The size is also the stride of the attribute pointers: 16 bytes of floats and 4 of colour,
// without padding.
static_assert(sizeof(Vertex) == 20);

// The centre in world units, y upwards, and the velocity in units per step, not per second.
struct Bunny {
    float x, y, vx, vy;
};

// Gives 0 on failure, which is never a valid shader name, so makeProgram needs to test only the
// handles.
GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok == GL_TRUE ? shader : 0;
}

// Owns the window, the context and the GL objects made in it. After isValid() has returned true,
// setCount must run with a count above 0 before the first frame(), because it creates the buffer
// storage and the vertex layout that frame() draws from.
class RawBunnymark {
  public:
    explicit RawBunnymark(int size) : size_(size) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        // What the engine's window asks for.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // SDL reads the attributes above when it creates the window and its context, so they have
        // to be set first.
        window_ = SDL_CreateWindow(
            "bunnymark", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(kWidth), int(kHeight),
            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_ || !(context_ = SDL_GL_CreateContext(window_))) return;
        // Asks for swaps that do not wait for the display; otherwise the refresh rate would hide
        // what a frame costs.
        SDL_GL_SetSwapInterval(0);
        // Plain ES 2 has indices of 16 bits at most, which reach 65,536 vertices or 16,384 quads;
        // the 32-bit ones need this extension. The query needs a current context, so it comes
        // after its creation.
        valid_ = SDL_GL_ExtensionSupported("GL_OES_element_index_uint") && makeProgram();
        if (!valid_) return;
        makeTexture();
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window_, &width, &height);
        glViewport(0, 0, width, height);
    }
    // Also runs after a constructor that returned early, hence the null checks. The context goes
    // before its window and takes the texture, buffers and program with it.
    ~RawBunnymark() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    RawBunnymark(const RawBunnymark&) = delete;
    RawBunnymark& operator=(const RawBunnymark&) = delete;

    bool isValid() const { return valid_; }

    // Bunnies that stay keep their motion, so repeated measurements go on from where the last one
    // ended. New ones start in the top left corner: with size 32 at (0, 598), moving up to 4 units
    // a step sideways and 2 up or down.
    void setCount(size_t count) {
        std::uniform_real_distribution<float> speed(-4, 4);
        // This can only shrink the list; growing is left to the loop, which draws a random speed
        // for each new bunny.
        bunnies_.resize(std::min(bunnies_.size(), count));
        while (bunnies_.size() < count)
            bunnies_.push_back({0, kHeight - size_ / 2.0f, speed(random_), speed(random_) * 0.5f});
        // Exactly the quads in use, since frame() uploads the whole vector. It fits because the
        // GPU buffers never shrink, and the indices for fewer quads are the start of those for
        // more.
        vertices_.resize(count * 4);
        if (count > indexedQuads_) growBuffers(count);
    }

    void frame() {
        step();
        // Lets SDL take in the system's events so that the desktop does not regard the window as
        // hung; nothing here reads them.
        SDL_PumpEvents();
        writeVertices();
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices_.size() * sizeof(Vertex)),
                        vertices_.data());
        glClearColor(0, 0, 0, 1);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // The null pointer means offset 0 in the bound index buffer. Program, texture, buffers and
        // attribute pointers stay bound from the set-up, so no frame has to set them again.
        glDrawElements(GL_TRIANGLES, GLsizei(bunnies_.size() * 6), GL_UNSIGNED_INT, nullptr);
        SDL_GL_SwapWindow(window_);
    }

  private:
    bool makeProgram() {
        GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
        GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
        if (!vertex || !fragment) return false;
        GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Locations take effect at the next link, so they are bound before it. growBuffers relies
        // on the same 0, 1 and 2.
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_texCoord");
        glBindAttribLocation(program, 2, "a_colour");
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) return false;
        glUseProgram(program);
        // glUniform calls act on the program in use, so they follow glUseProgram. Sampler value 0
        // is texture unit 0, the default unit that makeTexture binds to.
        glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
        // Scale and offset from world to clip space: x = 0 gives -1, 512 gives 0 and 1024 gives 1;
        // y does the same over 614.
        glUniform4f(glGetUniformLocation(program, "u_projection"), 2 / kWidth, 2 / kHeight, -1, -1);
        return true;
    }

    void makeTexture() {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        std::vector<uint8_t> pixels = bunnyPixels(size_);
        // A row is size * 4 bytes long, so GL's default 4-byte row alignment expects no padding,
        // whatever the size.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size_, size_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        // ES 2 samples a picture whose sides are not powers of two, such as 50 x 50, only with
        // clamped edges and no mipmaps. The default minifying filter wants mipmaps, so it has to
        // be replaced as well.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }

    // Room for count quads: the vertex buffer and the indices of two triangles a quad.
    void growBuffers(size_t count) {
        std::vector<GLuint> indices;
        indices.reserve(count * 6);
        for (size_t q = 0; q < count; ++q) {
            auto base = GLuint(q * 4);
            // Two triangles that share the diagonal from br to tl, in the corner order of
            // writeVertices. Quad 1 has base 4 and gives 4, 5, 6 and 6, 5, 7.
            for (GLuint corner : {0, 1, 2, 2, 1, 3})
                indices.push_back(base + corner);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)),
                     indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        // Only reserves the storage; frame() fills the part in use.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * 4 * sizeof(Vertex)), nullptr,
                     GL_STREAM_DRAW);
        const GLsizei stride = sizeof(Vertex);
        for (GLuint attribute : {0, 1, 2})
            glEnableVertexAttribArray(attribute);
        // Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so the
        // vertex buffer must be bound first. The offsets are 0, 8 and 16 bytes.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
        // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, colour)));
        indexedQuads_ = count;
    }

    // Fixed steps of 1/60 s, the classic bunnymark motion as in bench/Bunnymark.cpp.
    void step() {
        std::uniform_real_distribution<float> kick(0, 6);
        const float half = size_ / 2.0f;
        for (Bunny& b : bunnies_) {
            // The position moves by the old velocity before gravity changes it; swapping the two
            // lines would alter every path.
            b.x += b.vx, b.y += b.vy;
            b.vy -= 0.5f;
            if (b.x > kWidth - half || b.x < half) {
                b.vx = -b.vx;
                // Puts the bunny back on the edge after the flip. A new one of size 32 at x = 0
                // with vx = -3 gets to -3, turns to vx = 3 and is set to 16; the next step takes
                // it to 19.
                b.x = std::clamp(b.x, half, kWidth - half);
            }
            if (b.y < half) {
                // A fall at -10 comes back up at 8.5. About half the bounces add a second random
                // draw of up to 6, which keeps the bunnies from settling on the floor.
                b.vy = -b.vy * 0.85f;
                b.y = half;
                if (kick(random_) > 3) b.vy += kick(random_);
            } else if (b.y > kHeight - half) {
                // At the ceiling the bunny loses its upward speed instead of bouncing, and gravity
                // takes it down from the next step on.
                b.vy = 0;
                b.y = kHeight - half;
            }
        }
    }

    // Corners bl, br, tl, tr around each bunny's centre, white, the picture's top row at v = 0.
    void writeVertices() {
        const float half = size_ / 2.0f;
        // Written without a bounds check: setCount keeps four vertices for each bunny.
        Vertex* v = vertices_.data();
        for (const Bunny& b : bunnies_) {
            float left = b.x - half, right = b.x + half, bottom = b.y - half, top = b.y + half;
            *v++ = {left, bottom, 0, 1, {255, 255, 255, 255}};
            *v++ = {right, bottom, 1, 1, {255, 255, 255, 255}};
            *v++ = {left, top, 0, 0, {255, 255, 255, 255}};
            *v++ = {right, top, 1, 0, {255, 255, 255, 255}};
        }
    }

    int size_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool valid_ = false;
    GLuint vertexBuffer_ = 0, indexBuffer_ = 0;
    // The largest count the GPU buffers have room for; 0 makes the first setCount above 0 create
    // them.
    size_t indexedQuads_ = 0;
    std::vector<Bunny> bunnies_;
    std::vector<Vertex> vertices_;
    // The fixed seed makes runs with the same arguments repeat the same motion.
    std::mt19937 random_{42};
};

double meanFrameMs(RawBunnymark& bench, size_t count, int frames) {
    bench.setCount(count);
    // Ten untimed frames, so that newly grown buffers and other first-use costs stay out of the
    // mean.
    for (int i = 0; i < 10; ++i)
        bench.frame();
    auto start = SDL_GetPerformanceCounter();
    for (int i = 0; i < frames; ++i)
        bench.frame();
    double seconds = double(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
    return seconds * 1000 / frames;
}

bool keeps60fps(RawBunnymark& bench, size_t count, int frames) {
    double ms[3];
    for (double& m : ms)
        m = meanFrameMs(bench, count, frames);
    // The middle value decides, so one disturbed run does not: 14, 15 and 30 ms count as 15 and
    // pass.
    std::sort(ms, ms + 3);
    return ms[1] <= 1000.0 / 60;
}

// Doubles N until a frame takes longer than 16.7 ms, then bisects to within 2 %, as the
// engine's bunnymark does.
size_t find60fps(RawBunnymark& bench, int frames) {
    // low is 0 or a count that kept 60 fps; once the doubling ends, high is one that did not.
    // Bisecting keeps both true, so the result is the lower, passing end.
    size_t low = 0, high = 1000;
    while (keeps60fps(bench, high, frames))
        low = high, high *= 2;
    // Below 5,000 sprites, 2 % would be less than 100, so 100 is the finest step. Between 2,000
    // and 4,000 the gap halves five times, down to about 62.
    while (high - low > std::max<size_t>(high / 50, 100)) {
        size_t middle = (low + high) / 2;
        (keeps60fps(bench, middle, frames) ? low : high) = middle;
    }
    return low;
}

// atoi gives 0 for text without a leading number, so that is refused along with zero and
// negatives; "32x" still counts as 32.
int positive(const char* text) {
    int value = std::atoi(text);
    if (value > 0) return value;
    std::fprintf(stderr, "bench_bunnymarkraw: not a positive number: %s\n", text);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_bunnymarkraw N|find [SIZE [FRAMES]]\n");
        return 2;
    }
    bool find = std::strcmp(argv[1], "find") == 0;
    size_t count = find ? 0 : size_t(positive(argv[1]));
    int size = argc > 2 ? positive(argv[2]) : 32;
    int frames = argc > 3 ? positive(argv[3]) : 600;
    RawBunnymark bench(size);
    if (!bench.isValid()) {
        std::fprintf(stderr, "bench_bunnymarkraw: no OpenGL ES 2 window: %s\n", SDL_GetError());
        return 1;
    }
    if (find) {
        size_t low = find60fps(bench, frames);
        std::printf(
            "bunnymark (raw): %dx%d, %zu sprites at 60 fps (median of 3 over %d frames "
            "each)\n",
            size, size, low, frames);
    } else {
        std::printf("bunnymark (raw): N = %zu, %dx%d, mean frame %.2f ms over %d frames\n", count,
                    size, size, meanFrameMs(bench, count, frames), frames);
    }
    return 0;
}
