#pragma once
// Where the GL renderer draws: an OpenGL ES 2 context that is current on this thread, the
// framebuffer that holds the frame and the drawable size. EglContext (headless) and
// SdlGlWindow (a window) implement it; the same GlRenderer runs on both.

#include <memory>

namespace engine {

struct PixelSize {
    int width = 0, height = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};

class GlContext {
  public:
    using Lifetime = std::weak_ptr<const bool>;

    GlContext() = default;
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    virtual ~GlContext() = default;

    virtual bool isValid() const = 0;               // false when creation failed (see the log)
    virtual void makeCurrent() = 0;                 // binds the context to this thread
    virtual PixelSize drawableSize() const = 0;     // pixels of the frame
    virtual unsigned frameFramebuffer() const = 0;  // GL framebuffer of the frame (0: window)
    // Whether the frame's pixels can still be read after present() (false for a swap chain).
    virtual bool keepsFrameAfterPresent() const = 0;
    virtual void present() = 0;  // shows the finished frame

    // Expires when the context is destroyed: GPU objects check it before freeing their names,
    // and a texture uploaded to another context is uploaded again.
    Lifetime lifetime() const { return alive_; }
    // Whether that context is alive and current: GL names may only be freed then, or another
    // context's objects of the same number would go.
    static bool isCurrent(const Lifetime& context) {
        auto alive = context.lock();
        return alive && alive.get() == current_;
    }

  protected:
    // Derived classes call this whenever they make their context current.
    void noteCurrent() { current_ = alive_.get(); }
    // Derived destructors call this first, before the GL context goes away.
    void markDestroyed() {
        if (current_ == alive_.get()) current_ = nullptr;
        alive_.reset();
    }

  private:
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    static inline const bool* current_ = nullptr;
};

}  // namespace engine
