#pragma once
// A null renderer that keeps what nodes emitted: quads with their texture, and the clip and
// target commands in order.

#include <string>
#include <vector>

#include "engine/render/NullRenderer.h"

namespace test {

class RecordingRenderer : public engine::NullRenderer {
  public:
    struct Draw {
        engine::Texture2D* texture;
        engine::BlendFunc blend;
        engine::Quad quad;
    };
    std::vector<Draw> draws;
    std::vector<std::string> commands;  // "quads", "mask", "endMask", "pop", "push", "clear"

    void drawQuads(engine::Texture2D* texture, engine::BlendFunc blend,
                   std::span<const engine::Quad> quads) override {
        NullRenderer::drawQuads(texture, blend, quads);
        for (const auto& q : quads)
            draws.push_back({texture, blend, q});
        commands.push_back("quads");
    }
    void beginClipMask(float, bool) override { commands.push_back("mask"); }
    void endClipMask() override { commands.push_back("endMask"); }
    void popClip() override { commands.push_back("pop"); }
    void pushTarget(engine::RenderTarget*) override { commands.push_back("push"); }
    void clearTarget(engine::Color4F) override { commands.push_back("clear"); }
    void popTarget() override { commands.push_back("popTarget"); }
};

}  // namespace test
