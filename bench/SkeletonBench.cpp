// Skeleton loading and posing: a 20-bone skeleton made in memory, one region per bone, and an
// animation that rotates, moves and scales every bone.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/Image.h"
#include "engine/assets/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/spine/AnimationState.h"
#include "engine/spine/Atlas.h"
#include "engine/spine/Skeleton.h"
#include "engine/spine/SkeletonJson.h"

using namespace engine;

namespace {

// The parent rule and the atlas layout below are written for this count: regions start every 12
// pixels and are 16 wide, so a 256-pixel page has room for at most 21.
constexpr int kBones = 20;

std::string boneName(int i) {
    return "bone" + std::to_string(i);
}

// Bones form two arms of ten from the root's first child, like a simple character.
std::string makeSkeletonJson() {
    // One pass fills four lists, with a comma before each entry but the first.
    std::string bones, slots, skin, timelines;
    for (int i = 0; i < kBones; ++i) {
        // Bone 0 is the root, bones 1 to 9 chain from it, and bone 10 goes back to bone 0 to begin
        // the second chain, up to 19. Each parent is listed before its children.
        std::string parent = i == 0 ? "" : i == 10 ? boneName(0) : boneName(i - 1);
        bones += (i ? "," : "") + std::string("{\"name\":\"") + boneName(i) + "\"" +
                 (parent.empty() ? "" : ",\"parent\":\"" + parent + "\"") +
                 ",\"x\":12,\"y\":3,\"rotation\":" + std::to_string(i * 7) + ",\"length\":12}";
        // Slot s3 sits on bone3 and shows r3; the skin entry and the atlas region must use the
        // same names to be found.
        slots += (i ? "," : "") + std::string("{\"name\":\"s") + std::to_string(i) +
                 "\",\"bone\":\"" + boneName(i) + "\",\"attachment\":\"r" + std::to_string(i) +
                 "\",\"color\":\"ffffffff\"}";
        skin += (i ? "," : "") + std::string("\"s") + std::to_string(i) + "\":{\"r" +
                std::to_string(i) + "\":{\"x\":6,\"width\":16,\"height\":8,\"rotation\":5}}";
        // First and last keys are equal on each timeline, so the looped animation has no jump. The
        // middle rotate key carries a curve, so curved interpolation is exercised too.
        timelines += (i ? "," : "") + std::string("\"") + boneName(i) +
                     "\":{\"rotate\":[{\"time\":0,\"angle\":0},{\"time\":0.5,\"angle\":20,"
                     "\"curve\":[0.25,0,0.75,1]},{\"time\":1,\"angle\":0}],"
                     "\"translate\":[{\"time\":0},{\"time\":0.5,\"x\":2,\"y\":4},{\"time\":1}],"
                     "\"scale\":[{\"time\":0},{\"time\":0.5,\"x\":1.1,\"y\":0.9},{\"time\":1}]}";
    }
    return "{\"skeleton\":{\"width\":200,\"height\":200},\"bones\":[" + bones + "],\"slots\":[" +
           slots + "],\"skins\":[{\"name\":\"default\",\"attachments\":{" + skin +
           "}}],\"animations\":{\"1\":{\"bones\":{" + timelines + "}}}}";
}

std::string makeAtlas() {
    std::string text = "page.png\nsize: 256,256\nformat: RGBA8888\nfilter: Linear,Linear\n";
    for (int i = 0; i < kBones; ++i) {
        // The last region starts at x = 228 and ends at 244, inside the page.
        text += "r" + std::to_string(i) + "\n  rotate: false\n  xy: " + std::to_string(i * 12) +
                ", 0\n  size: 16, 8\n  orig: 16, 8\n  offset: 0, 0\n  index: -1\n";
    }
    return text;
}

// The loader ignores the page name and returns a blank picture of the size the atlas text
// declares, so no image file is needed.
Ref<Atlas> makeAtlasObject() {
    return Atlas::createFromText(makeAtlas(), "", [](const std::string&) {
        return Texture2D::createWithImage(Image::blank(256, 256));
    });
}

void BM_SkeletonLoad20Bones(benchmark::State& state) {
    std::string json = makeSkeletonJson();
    Ref<Atlas> atlas = makeAtlasObject();
    for (auto _ : state) {
        // The atlas is made once before the loop, so the time covers reading the JSON and building
        // the data, not the atlas.
        Ref<SkeletonData> data = SkeletonJson(atlas).readText(json, "bench");
        benchmark::DoNotOptimize(data.get());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size()));
}
BENCHMARK(BM_SkeletonLoad20Bones);

void BM_SkeletonUpdateApply20Bones(benchmark::State& state) {
    Ref<SkeletonData> data = SkeletonJson(makeAtlasObject()).readText(makeSkeletonJson());
    Skeleton skeleton(data);
    AnimationState animations(data);
    // The animation lasts one second, or 60 steps; looping keeps later iterations posing through
    // its keys instead of staying past the end.
    animations.setAnimation(0, "1", true);
    for (auto _ : state) {
        // The order matters: time advances first, the pose at that time is applied to the bones,
        // and the world transforms are then computed from it.
        animations.update(1.0f / 60);
        animations.apply(skeleton);
        skeleton.updateWorldTransform();
        benchmark::DoNotOptimize(skeleton.bones().back().world);
    }
}
BENCHMARK(BM_SkeletonUpdateApply20Bones);

}  // namespace
