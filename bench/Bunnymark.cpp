// Bunnymark: N sprites of one picture (32x32, or 4x4 where the rasterizer's setup rather than
// its fragments is the load) bouncing in the 1024x614 design area, drawn through the scene
// graph and the GL renderer, one frame per benchmark iteration (600 frames per case). In a
// window when a display exists (vsync off), headless through EGL otherwise or with
// BUNNYMARK_HEADLESS=1.
//
//   Bunnymark                                  frame time, 32x32 at N = 1,000 ... 64,000 and
//                                              4x4 at N = 10,000 and 50,000
//   Bunnymark --measure N [--size S] [--frames F]
//                                              the mean frame time of one case
//   Bunnymark --find-60fps [--size S] [--frames F]
//                                              raises N until the mean frame time passes 16.7 ms
//
// bench/BunnymarkLove/main.lua is the same benchmark for the peer engine, bench/raw/ the same
// scene as one plain GL draw call a frame; bench/BunnymarkCompare.sh runs the three.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/BunnyPicture.h"
#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/SdlGlWindow.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kWidth = 1024, kHeight = 614;
constexpr int kFramesPerCase = 600;

Ref<Texture2D> bunnyTexture(int size) {
    Image image = Image::blank(size, size);
    image.rgba = bunnyPixels(size);
    return Texture2D::createWithImage(std::move(image));
}

struct Bunny {
    Ref<Sprite> sprite;
    Vec2 position, velocity;
};

// A display, a renderer and a scene of bunnies that grows on demand.
class Bench {
  public:
    Bench() {
        bool headless = std::getenv("BUNNYMARK_HEADLESS") || !std::getenv("DISPLAY");
        if (headless) {
            context_ = std::make_unique<EglContext>(int(kWidth), int(kHeight));
        } else {
            auto window = std::make_unique<SdlGlWindow>("bunnymark", int(kWidth), int(kHeight));
            if (window->isValid()) window->setVsync(false);
            window_ = window.get();
            context_ = std::move(window);
        }
        if (!context_->isValid()) return;
        renderer_ = std::make_unique<GlRenderer>(*context_);
        root_ = Node::create();
    }
    ~Bench() {
        bunnies_.clear();
        root_.reset();
        renderer_.reset();
        context_.reset();
    }

    bool isValid() const { return renderer_ && renderer_->isValid(); }
    const char* mode() const { return window_ ? "window" : "headless EGL"; }

    // A new picture size starts the scene again.
    void setCase(int size, size_t count) {
        if (size != size_) {
            setCount(0);
            size_ = size;
            texture_ = bunnyTexture(size);
        }
        setCount(count);
    }

    void frame() {
        step();
        if (window_) SDL_PumpEvents();
        renderer_->beginFrame({kWidth, kHeight});
        root_->visit(*renderer_, AffineTransform::identity());
        renderer_->endFrame();
    }

    int drawCalls() const { return renderer_->drawCallsLastFrame(); }

  private:
    void setCount(size_t count) {
        while (bunnies_.size() > count) {
            bunnies_.back().sprite->removeFromParent();
            bunnies_.pop_back();
        }
        std::uniform_real_distribution<float> speed(-4, 4);
        while (bunnies_.size() < count) {
            Bunny bunny{Sprite::createWithTexture(texture_),
                        {0, kHeight - size_ / 2.0f},
                        {speed(random_), speed(random_) * 0.5f}};
            root_->addChild(bunny.sprite);
            bunnies_.push_back(bunny);
        }
    }

    // Fixed steps of 1/60 s with the classic bunnymark motion: gravity and bouncy floors.
    void step() {
        std::uniform_real_distribution<float> kick(0, 6);
        const float half = size_ / 2.0f;
        for (Bunny& b : bunnies_) {
            b.position += b.velocity;
            b.velocity.y -= 0.5f;
            if (b.position.x > kWidth - half || b.position.x < half) {
                b.velocity.x = -b.velocity.x;
                b.position.x = std::clamp(b.position.x, half, kWidth - half);
            }
            if (b.position.y < half) {
                b.velocity.y = -b.velocity.y * 0.85f;
                b.position.y = half;
                if (kick(random_) > 3) b.velocity.y += kick(random_);
            } else if (b.position.y > kHeight - half) {
                b.velocity.y = 0;
                b.position.y = kHeight - half;
            }
            b.sprite->setPosition(b.position);
        }
    }

    std::unique_ptr<GlContext> context_;
    SdlGlWindow* window_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    Ref<Node> root_;
    Ref<Texture2D> texture_;
    int size_ = 0;
    std::vector<Bunny> bunnies_;
    std::mt19937 random_{42};
};

Bench& bench() {
    static Bench instance;
    return instance;
}

void BM_Bunnymark(benchmark::State& state) {
    if (!bench().isValid()) {
        state.SkipWithError("no GL context");
        return;
    }
    bench().setCase(int(state.range(0)), size_t(state.range(1)));
    for (int i = 0; i < 10; ++i)
        bench().frame();  // uploads and buffer growth happen here
    for (auto _ : state)
        bench().frame();
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = bench().drawCalls();
    state.SetLabel(bench().mode());
}
BENCHMARK(BM_Bunnymark)
    ->ArgNames({"size", "n"})
    ->ArgsProduct({{32}, {1000, 2000, 4000, 8000, 10000, 16000, 32000, 64000}})
    ->ArgsProduct({{4}, {10000, 50000}})
    ->Iterations(kFramesPerCase)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One case of the plain modes: the picture size, and how many frames each measurement takes.
struct Case {
    int size = 32;
    int frames = kFramesPerCase;
};

double meanFrameMs(const Case& c, size_t count) {
    bench().setCase(c.size, count);
    for (int i = 0; i < 10; ++i)
        bench().frame();
    auto start = SDL_GetPerformanceCounter();
    for (int i = 0; i < c.frames; ++i)
        bench().frame();
    double seconds = double(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
    return seconds * 1000 / c.frames;
}

int measure(const Case& c, size_t count) {
    if (!bench().isValid()) return 1;
    std::printf("bunnymark (ours, %s): N = %zu, %dx%d, mean frame %.2f ms over %d frames\n",
                bench().mode(), count, c.size, c.size, meanFrameMs(c, count), c.frames);
    return 0;
}

// Whether N sprites keep 60 fps: the median of three measurements, so that a burst of load
// from elsewhere on the machine neither ends the search early nor carries it too far.
bool keeps60fps(const Case& c, size_t count) {
    double ms[3] = {meanFrameMs(c, count), meanFrameMs(c, count), meanFrameMs(c, count)};
    std::sort(ms, ms + 3);
    return ms[1] <= 1000.0 / 60;
}

// Doubles N until a frame takes longer than 16.7 ms, then bisects to within 2 %.
int find60fps(const Case& c) {
    if (!bench().isValid()) return 1;
    size_t low = 0, high = 1000;
    while (keeps60fps(c, high))
        low = high, high *= 2;
    while (high - low > std::max<size_t>(high / 50, 100)) {
        size_t middle = (low + high) / 2;
        (keeps60fps(c, middle) ? low : high) = middle;
    }
    std::printf(
        "bunnymark (ours, %s): %dx%d, %zu sprites at 60 fps (median of 3 over %d frames "
        "each)\n",
        bench().mode(), c.size, c.size, low, c.frames);
    return 0;
}

int positive(const char* text) {
    int value = std::atoi(text);
    if (value <= 0) {
        std::fprintf(stderr, "bunnymark: not a positive number: %s\n", text);
        std::exit(2);
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    Case c;
    enum class Mode { Benchmarks, Measure, Find } mode = Mode::Benchmarks;
    size_t count = 0;
    std::vector<char*> rest{argv[0]};  // what Google Benchmark reads
    for (int i = 1; i < argc; ++i) {
        bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--find-60fps") == 0) {
            mode = Mode::Find;
        } else if (std::strcmp(argv[i], "--measure") == 0 && hasValue) {
            mode = Mode::Measure, count = size_t(positive(argv[++i]));
        } else if (std::strcmp(argv[i], "--size") == 0 && hasValue) {
            c.size = positive(argv[++i]);
        } else if (std::strcmp(argv[i], "--frames") == 0 && hasValue) {
            c.frames = positive(argv[++i]);
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (mode == Mode::Measure) return measure(c, count);
    if (mode == Mode::Find) return find60fps(c);
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
