#include "engine/render/gl/GlRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/assets/PictureWork.h"
#include "engine/base/Log.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlQuadBatch.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlTexture.h"

namespace engine {

namespace {

const char* const vertexShader = R"(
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

// Texture and tint are both premultiplied, so their product is too. Compiled once more with
// UNTINTED defined for batches whose tint is white at full opacity throughout: the product is
// then the texel itself, and a software rasterizer saves the tint's interpolation and product
// in every fragment.
const char* const plainFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_colour;
void main() {
#ifdef UNTINTED
    gl_FragColor = texture2D(u_texture, v_texCoord);
#else
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_colour;
#endif
}
)";

// Point sprites: a point per upright square quad, its texture rectangle (origin at the top
// left, size) spread over the point.
const char* const pointVertexShader = R"(
attribute vec2 a_position;
attribute float a_size;
attribute vec4 a_texCoord;
attribute vec4 a_colour;
uniform vec4 u_projection;
varying vec4 v_texRect;
varying vec4 v_colour;
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
    gl_PointSize = a_size;
    v_texRect = a_texCoord;
    v_colour = a_colour;
}
)";

const char* const pointFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec4 v_texRect;
varying vec4 v_colour;
void main() {
#ifdef UNTINTED
    gl_FragColor = texture2D(u_texture, v_texRect.xy + gl_PointCoord * v_texRect.zw);
#else
    gl_FragColor = texture2D(u_texture, v_texRect.xy + gl_PointCoord * v_texRect.zw) * v_colour;
#endif
}
)";

// Clip masks: only fragments above the threshold mark the stencil.
const char* const maskFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying vec2 v_texCoord;
varying vec4 v_colour;
void main() {
    vec4 colour = texture2D(u_texture, v_texCoord) * v_colour;
    if (colour.a <= u_alphaThreshold) discard;
    gl_FragColor = colour;
}
)";

GLenum glFactor(BlendFactor factor) {
    switch (factor) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstColor:
            return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColor:
            return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
    }
    return GL_ONE;
}

Image whitePixel() {
    Image image;
    image.width = image.height = 1;
    image.rgba = {255, 255, 255, 255};
    return image;
}

std::string untintedVariant(const char* fragmentShader) {
    return std::string("#define UNTINTED\n") + fragmentShader;
}

// Whether every vertex is tinted white at full opacity, which leaves the texels as they are.
bool allUntinted(std::span<const Quad> quads) {
    auto white = [](Color4B c) { return (c.r & c.g & c.b & c.a) == 255; };
    return std::all_of(quads.begin(), quads.end(), [&](const Quad& q) {
        return white(q.bl.color) && white(q.br.color) && white(q.tl.color) && white(q.tr.color);
    });
}

Quad rectangle(float width, float height, float vBottom, float vTop) {
    Color4B white{255, 255, 255, 255};
    return {{{0, 0}, 0, vBottom, white},
            {{width, 0}, 1, vBottom, white},
            {{0, height}, 0, vTop, white},
            {{width, height}, 1, vTop, white}};
}

}  // namespace

GlRenderer::GlRenderer(GlContext& context) : context_(context) {
    context_.makeCurrent();
    program(ProgramKind::Plain);
    GLfloat pointSizes[2] = {1, 1};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, pointSizes);
    maxPointSize_ = pointSizes[1];
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string rendererName = name ? name : "";
    finishBeforeTargetSwitch_ = rendererName.find("llvmpipe") != std::string::npos ||
                                rendererName.find("softpipe") != std::string::npos;
    batch_ = std::make_unique<GlQuadBatch>();
    white_ = std::make_unique<GlTexture>(context_.lifetime(), whitePixel(), 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    PixelSize size = context_.drawableSize();
    targets_ = {{context_.frameFramebuffer(), size, Size(float(size.width), float(size.height))}};
}

GlRenderer::~GlRenderer() {
    // The programs, buffers and textures below are freed in this renderer's context.
    context_.makeCurrent();
}

bool GlRenderer::isValid() const {
    return context_.isValid() && program(ProgramKind::Plain).isValid();
}

const GlProgram& GlRenderer::program(ProgramKind kind) const {
    programsUsed_[size_t(kind)] = true;
    std::unique_ptr<GlProgram>& slot = programs_[size_t(kind)];
    if (slot) return *slot;
    switch (kind) {
        case ProgramKind::Plain:
            slot = std::make_unique<GlProgram>(vertexShader, plainFragmentShader);
            break;
        case ProgramKind::Mask:
            slot = std::make_unique<GlProgram>(vertexShader, maskFragmentShader);
            break;
        case ProgramKind::Point:
            slot = std::make_unique<GlProgram>(pointVertexShader, pointFragmentShader);
            break;
        case ProgramKind::Untinted:
            slot = std::make_unique<GlProgram>(vertexShader,
                                               untintedVariant(plainFragmentShader).c_str());
            break;
        case ProgramKind::UntintedPoint:
        case ProgramKind::Count:
            slot = std::make_unique<GlProgram>(pointVertexShader,
                                               untintedVariant(pointFragmentShader).c_str());
            break;
    }
    return *slot;
}

// The plain program stays: it is what tells whether the context can draw.
void GlRenderer::releaseIdleResources() {
    for (size_t kind = 0; kind < programs_.size(); ++kind) {
        if (kind != size_t(ProgramKind::Plain) && !programsUsed_[kind] && programs_[kind]) {
            context_.makeCurrent();  // freed in the context they were made in
            programs_[kind].reset();
        }
        programsUsed_[kind] = false;
    }
}

size_t GlRenderer::compiledPrograms() const {
    return size_t(std::count_if(programs_.begin(), programs_.end(),
                                [](const auto& program) { return program != nullptr; }));
}

// --- frame ------------------------------------------------------------------------------

void GlRenderer::beginFrame(Size designSize) {
    flush();  // quads drawn between frames (into targets) are not lost
    context_.makeCurrent();
    presentPendingFrame();
    drawCallsThisFrame_ = 0;
    PixelSize size = context_.drawableSize();
    if (designSize.empty()) designSize = Size(float(size.width), float(size.height));
    targets_ = {{context_.frameFramebuffer(), size, designSize}};
    drawingMask_ = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyTarget();
    colourClearPending_ = stencilClearPending_ = true;
    frameCover_.reset();
}

void GlRenderer::endFrame() {
    flush();
    drawCallsLastFrame_ = drawCallsThisFrame_;
    targets_.resize(1);
    targets_[0].clipLevel = 0;
    targets_[0].clips.clear();
    drawingMask_ = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyTarget();
    if (colourClearPending_) clearFrame(true, false);  // nothing was drawn on the frame
    // A swap chain loses the frame on present, so it is presented when the next frame
    // begins: until then readFramePixels() still finds it in the back buffer. Drawing it
    // offscreen and copying it over instead would cost a full-screen pass every frame.
    presentPending_ = true;
    if (context_.keepsFrameAfterPresent()) presentPendingFrame();
}

void GlRenderer::presentPendingFrame() {
    if (!presentPending_) return;
    presentPending_ = false;
    context_.present();
}

// --- quads ------------------------------------------------------------------------------

void GlRenderer::drawQuads(Texture2D* texture, BlendFunc blend, std::span<const Quad> quads) {
    // The texture of a run was prepared when the run began; only new pixels end it early. A
    // batch is only started on a target that can be drawn into.
    bool sameRun = !batch_->empty() && texture == batchTexture_.get() && blend == batchBlend_ &&
                   (!texture || texture->version() == batchVersion_);
    if (!sameRun && !beginRun(texture, blend, quads.size())) return;
    if (batchTexelsOnPixels_) batchTexelsOnPixels_ = showsTexelsOnPixels(*texture, quads);
    if (drawingMask_) markClipArea(quads);
    if (colourClearPending_) noteFrameCover(blend, quads);
    if (batchUntinted_) batchUntinted_ = allUntinted(quads);
    batch_->add(quads);
}

bool GlRenderer::beginRun(Texture2D* texture, BlendFunc blend, size_t quads) {
    if (quads == 0 || !current().valid) return false;
    flush();
    if (texture && !prepareTexture(texture)) return false;
    batchTexture_ = texture;
    batchBlend_ = blend;
    batchVersion_ = texture ? texture->version() : 0;
    batchTexelsOnPixels_ = texture && texture->linearFilter;
    batchUntinted_ = texture != nullptr;
    return true;
}

// Whether every quad shows its texels one to one on whole pixels, upright: linear filtering
// then samples each texel at its centre, which nearest filtering gives as well, for less work.
// Positions within a small fraction of a pixel count as whole; no filter weight sees them.
bool GlRenderer::showsTexelsOnPixels(const Texture2D& texture, std::span<const Quad> quads) {
    constexpr float kTolerance = 1.0f / 512;
    auto whole = [](float value) { return std::abs(value - std::round(value)) <= kTolerance; };
    auto same = [](float a, float b) { return std::abs(a - b) <= kTolerance; };
    const float toPixelsX = current().viewport.width / current().projection.width;
    const float toPixelsY = current().viewport.height / current().projection.height;
    const float texelsWide = float(texture.pixelsWide()), texelsHigh = float(texture.pixelsHigh());
    for (const Quad& q : quads) {
        const float left = q.bl.pos.x * toPixelsX, right = q.br.pos.x * toPixelsX;
        const float bottom = q.bl.pos.y * toPixelsY, top = q.tl.pos.y * toPixelsY;
        if (!q.isUpright() || !q.showsUprightTexels() || !whole(left) || !whole(right) ||
            !whole(bottom) || !whole(top) || !whole(q.bl.u * texelsWide) ||
            !whole(q.bl.v * texelsHigh) ||
            !same(std::abs(q.br.u - q.bl.u) * texelsWide, std::abs(right - left)) ||
            !same(std::abs(q.tl.v - q.bl.v) * texelsHigh, std::abs(top - bottom))) {
            return false;
        }
    }
    return true;
}

// Records what quads that replace the frame's pixels cover until the first batch is drawn.
void GlRenderer::noteFrameCover(BlendFunc blend, std::span<const Quad> quads) {
    if (!onFrame() || drawingMask_ || blend != BlendFunc::replace()) return;
    for (const Quad& q : quads) {
        if (frameCover_.full()) return;  // a batch of many small sprites stops here at once
        if (!q.isUpright()) continue;
        Vec2 low{std::min(q.bl.pos.x, q.br.pos.x), std::min(q.bl.pos.y, q.tl.pos.y)};
        Vec2 high{std::max(q.bl.pos.x, q.br.pos.x), std::max(q.bl.pos.y, q.tl.pos.y)};
        frameCover_.add({low, Size(high.x - low.x, high.y - low.y)});
    }
}

// Before the frame's first batch is drawn: the clear is left out only when that batch replaces
// every pixel (no blending, no stencil test, its quads covering the whole frame).
void GlRenderer::settleFrameClear() {
    if (!colourClearPending_ || !onFrame()) return;
    bool replacesAll = batchBlend_ == BlendFunc::replace() && !drawingMask_ &&
                       current().clipLevel == 0 && frameCover_.covers(current().projection);
    if (replacesAll) {
        colourClearPending_ = false;
        return;
    }
    clearFrame(true, false);
}

void GlRenderer::clearFrame(bool colour, bool stencil) {
    GLbitfield bits = 0;
    if (colour) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(clearColour_.r * clearColour_.a, clearColour_.g * clearColour_.a,
                     clearColour_.b * clearColour_.a, clearColour_.a);
        bits |= GL_COLOR_BUFFER_BIT;
        colourClearPending_ = false;
    }
    if (stencil) {
        glStencilMask(0xFF);
        glClearStencil(0);
        bits |= GL_STENCIL_BUFFER_BIT;
        stencilClearPending_ = false;
    }
    if (bits) glClear(bits);
}

void GlRenderer::markClipArea(std::span<const Quad> quads) {
    auto& clips = current().clips;
    if (clips.empty()) return;
    ClipArea& area = clips.back();
    for (const Quad& q : quads) {
        for (const QuadVertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            if (!area.marked) area.low = area.high = v->pos;
            area.marked = true;
            area.low = {std::min(area.low.x, v->pos.x), std::min(area.low.y, v->pos.y)};
            area.high = {std::max(area.high.x, v->pos.x), std::max(area.high.y, v->pos.y)};
        }
    }
}

// The quad that lowers a closing clip's level again: the mask's bounds (one point wider for
// rasterisation at the edges), or the whole target when the mask was inverted.
Quad GlRenderer::clipAreaQuad(const ClipArea& area) {
    if (area.inverted) return fullTargetQuad();
    Quad q = rectangle(area.high.x - area.low.x + 2, area.high.y - area.low.y + 2, 0, 1);
    for (QuadVertex* v : {&q.bl, &q.br, &q.tl, &q.tr})
        v->pos += area.low - Vec2{1, 1};
    return q;
}

void GlRenderer::uploadTexture(Texture2D* texture) {
    prepareTexture(texture);
}

GlTexture* GlRenderer::prepareTexture(Texture2D* texture) {
    auto* gl = dynamic_cast<GlTexture*>(texture->backend());
    if (gl && gl->belongsTo(context_.lifetime())) {
        if (!texture->gpuOnly && gl->version() != texture->version()) {
            gl->upload(texture->image(), texture->version());
        }
        return gl;
    }
    // A render target's texture has nothing to upload: without its GPU copy it is gone.
    if (texture->gpuOnly || texture->image().empty()) return nullptr;
    const auto start = std::chrono::steady_clock::now();
    auto fresh =
        std::make_unique<GlTexture>(context_.lifetime(), texture->image(), texture->version());
    PictureWork& work = PictureWork::current();
    ++work.uploaded;
    work.uploadMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    gl = fresh.get();
    texture->setBackend(std::move(fresh));
    texture->releasePixels();  // drawn from the GPU copy from now on
    return gl;
}

void GlRenderer::flush() {
    if (batch_->empty()) return;
    settleFrameClear();
    bool points = batchAsPoints();
    const GlProgram& program = batchProgram(points);
    program.use();
    program.setProjection(current().projection.width, current().projection.height);
    program.setAlphaThreshold(maskThreshold_);
    if (batchTexture_) {
        auto* gl = static_cast<GlTexture*>(batchTexture_->backend());
        glBindTexture(GL_TEXTURE_2D, gl->name());
        gl->setLinearFilter(batchTexture_->linearFilter && !batchTexelsOnPixels_);
    } else {
        glBindTexture(GL_TEXTURE_2D, white_->name());
    }
    applyBlend(batchBlend_);
    drawCallsThisFrame_ += points ? batch_->drawPoints() : batch_->draw();
}

const GlProgram& GlRenderer::batchProgram(bool points) const {
    if (points) return program(batchUntinted_ ? ProgramKind::UntintedPoint : ProgramKind::Point);
    if (drawingMask_ && maskThreshold_ < 1) return program(ProgramKind::Mask);
    return program(batchUntinted_ ? ProgramKind::Untinted : ProgramKind::Plain);
}

// Masks keep to quads: their alpha test belongs to the quad programs.
bool GlRenderer::batchAsPoints() {
    if (!pointSprites_ || drawingMask_ || batch_->size() < fewestPointQuads_) return false;
    const TargetState& state = current();
    return batch_->convertToPoints(
        {state.projection, float(state.viewport.width) / state.projection.width,
         float(state.viewport.height) / state.projection.height, maxPointSize_});
}

void GlRenderer::drawNow(const Quad& quad) {
    flush();
    batchTexture_ = nullptr;
    batchBlend_ = BlendFunc::premultiplied();
    batchUntinted_ = false;
    batch_->add({&quad, 1});
    flush();
}

Quad GlRenderer::fullTargetQuad() {
    return rectangle(current().projection.width, current().projection.height, 0, 1);
}

void GlRenderer::applyBlend(BlendFunc blend) {
    if (blend == BlendFunc::replace()) {  // the same pixels without reading the destination
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(glFactor(blend.src), glFactor(blend.dst));
}

// --- clipping ---------------------------------------------------------------------------
// Inside the clips at level n the stencil holds n. A mask raises its parent's area to n + 1
// where it is drawn; an inverted mask raises the whole parent area and lowers it again where
// the mask is drawn. Either way the content then draws where the stencil equals n + 1.

void GlRenderer::beginClipMask(float alphaThreshold, bool inverted) {
    flush();
    if (onFrame()) clearFrame(colourClearPending_, stencilClearPending_);
    int parent = current().clipLevel;
    if (parent >= 255) {
        log("GlRenderer: clips nested deeper than the stencil holds");
        return;
    }
    if (current().target) current().target->needStencil();
    current().clipLevel = parent + 1;
    current().clips.push_back({inverted});
    drawingMask_ = false;
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_EQUAL, parent, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    if (inverted) {
        drawNow(fullTargetQuad());
        glStencilFunc(GL_EQUAL, parent + 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
    }
    drawingMask_ = true;
    maskThreshold_ = alphaThreshold;
}

void GlRenderer::endClipMask() {
    flush();
    drawingMask_ = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyStencil();
}

void GlRenderer::popClip() {
    flush();
    drawingMask_ = false;
    TargetState& state = current();
    if (state.clipLevel == 0) {
        log("GlRenderer: popClip without a clip");
        return;
    }
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilMask(0xFF);
    if (!state.clips.empty()) {
        // Only where this clip raised the stencil. A full-target quad or a stencil clear here
        // made every clip cost a whole-screen fill: on a software rasterizer the 18 small
        // clips of a jigsaw frame cost more than its pictures.
        const ClipArea& area = state.clips.back();
        if (area.marked || area.inverted) {
            glStencilFunc(GL_EQUAL, state.clipLevel, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
            drawNow(clipAreaQuad(area));
        }
    }
    if (!state.clips.empty()) state.clips.pop_back();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    --state.clipLevel;
    applyStencil();
}

void GlRenderer::applyStencil() {
    int level = current().clipLevel;
    if (level == 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, level, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// --- render targets ---------------------------------------------------------------------

Ref<RenderTarget> GlRenderer::createRenderTarget(int width, int height) {
    flush();
    auto target = make<GlRenderTarget>(context_.lifetime(), width, height);
    if (!target->isValid()) log("GlRenderer: render target %dx%d unusable", width, height);
    applyTarget();
    return target;
}

void GlRenderer::pushTarget(RenderTarget* target) {
    flush();
    auto* gl = dynamic_cast<GlRenderTarget*>(target);
    if (!gl || !gl->belongsTo(context_.lifetime()) || !gl->isValid()) {
        // Keep push and pop paired; draws into it are dropped.
        log("GlRenderer: pushTarget with a target this renderer cannot draw into");
        targets_.push_back({current().framebuffer, current().viewport, current().projection,
                            current().clipLevel, false});
        return;
    }
    Size size(float(gl->width()), float(gl->height()));
    targets_.push_back({gl->framebuffer(), {gl->width(), gl->height()}, size, 0, true, gl});
    applyTarget();
}

void GlRenderer::clearTarget(Color4F colour) {
    flush();
    if (!current().valid) return;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    // Targets hold premultiplied pixels like every texture.
    glClearColor(colour.r * colour.a, colour.g * colour.a, colour.b * colour.a, colour.a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (onFrame()) colourClearPending_ = stencilClearPending_ = false;
    current().clipLevel = 0;
    current().clips.clear();
    applyStencil();
}

void GlRenderer::popTarget() {
    flush();
    if (targets_.size() <= 1) {
        log("GlRenderer: popTarget without pushTarget");
        return;
    }
    targets_.pop_back();
    applyTarget();
}

GlRenderer::TargetState& GlRenderer::current() {
    return targets_.back();
}

void GlRenderer::applyTarget() {
    const TargetState& state = current();
    if (finishBeforeTargetSwitch_) {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        if (GLuint(bound) != state.framebuffer) glFinish();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, state.framebuffer);
    glViewport(0, 0, state.viewport.width, state.viewport.height);
    applyStencil();
}

// --- read-back --------------------------------------------------------------------------

bool GlRenderer::readTargetPixels(RenderTarget* target, Image& out) {
    flush();
    auto* gl = dynamic_cast<GlRenderTarget*>(target);
    if (!gl || !gl->belongsTo(context_.lifetime()) || !gl->isValid()) return false;
    return readPixels(gl->framebuffer(), {gl->width(), gl->height()}, out);
}

bool GlRenderer::readFramePixels(Image& out) {
    flush();
    return readPixels(targets_.front().framebuffer, targets_.front().viewport, out);
}

bool GlRenderer::readPixels(unsigned framebuffer, PixelSize size, Image& out) {
    if (size.width <= 0 || size.height <= 0) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Forget errors of earlier calls so only the read's own result counts (bounded: a lost
    // context might keep reporting).
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    size_t rowBytes = static_cast<size_t>(size.width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * size.height);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    bool ok = glGetError() == GL_NO_ERROR;
    applyTarget();
    if (!ok) return false;
    out.width = size.width;
    out.height = size.height;
    out.rgba.resize(bottomUp.size());
    // GL returns the bottom row first; images start at the top.
    for (int row = 0; row < size.height; ++row) {
        std::memcpy(&out.rgba[row * rowBytes], &bottomUp[(size.height - 1 - row) * rowBytes],
                    rowBytes);
    }
    return true;
}

}  // namespace engine
