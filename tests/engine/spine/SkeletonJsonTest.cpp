/*
 * Reads skeleton JSON into SkeletonData and checks bones, slots, skins, animations and curves,
 * then a long table of faulty inputs. Bones and slots are referred to by index once read, and
 * attachments are tied to atlas regions when an atlas is given. Unknown sections are skipped, but
 * a wrong type, an unresolved name or broken key times make the whole read fail with null, an
 * error text and one log line. The last test runs the same path from real files on disk.
 */
#include "engine/spine/SkeletonJson.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "SpineFixture.h"
#include "engine/assets/FileUtils.h"

using namespace engine;
using spinetest::LogRecorder;

TEST(SkeletonJson, ReadsBonesSlotsSkinsAndAnimations) {
    Ref<SkeletonData> data = spinetest::loadFixture();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->size, Size(20, 22));
    ASSERT_EQ(data->bones.size(), 3u);
    const BoneData& root = data->bones[0];
    // Parents are stored as indices into the bone list, and -1 marks a bone without one.
    EXPECT_EQ(root.parent, -1);
    EXPECT_EQ(root.scaleX, 1);  // missing numbers take the usual defaults
    EXPECT_EQ(root.scaleY, 1);
    const BoneData& arm = data->bones[2];
    EXPECT_EQ(arm.parent, 1);
    EXPECT_EQ(arm.x, 5);
    EXPECT_EQ(arm.y, 0);
    EXPECT_EQ(arm.rotation, -90);
    EXPECT_EQ(arm.length, 10);

    ASSERT_EQ(data->slots.size(), 2u);
    EXPECT_EQ(data->slots[1].bone, 2);
    EXPECT_EQ(data->slots[1].attachmentName, "arm");
    // A colour channel is a byte divided by 255, so the tolerance is far finer than one step of
    // about 0.004.
    EXPECT_NEAR(data->slots[1].color.a, 128.0f / 255, 1e-6);
    EXPECT_EQ(data->slots[0].color.r, 1);  // no colour: white

    const Skin* skin = data->defaultSkin();
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->attachmentCount(), 3u);
    const RegionAttachment* fist = skin->find(1, "fist");
    ASSERT_TRUE(fist);
    EXPECT_EQ(fist->path, "arm");  // "name" names the region
    // The region is looked up while reading, under the attachment's path rather than its own name:
    // fist and arm share one image.
    ASSERT_TRUE(fist->region);
    EXPECT_EQ(fist->region->name, "arm");

    EXPECT_EQ(data->animations.size(), 8u);
    const AnimationClip* jump = data->findAnimation("jump");
    ASSERT_TRUE(jump);
    // The clip lasts until its last key.
    EXPECT_FLOAT_EQ(jump->duration(), 0.5f);
    EXPECT_EQ(data->findAnimation("nope"), nullptr);
    EXPECT_TRUE(data->atlas);
}

TEST(SkeletonJson, ScaleMultipliesPositionsLengthsSizesAndTranslations) {
    // At full scale the arm is 10 long and 4 wide and the jump reaches 40; half of each is
    // expected here. The reader applies the scale, so nothing has to scale the data again later.
    Ref<SkeletonData> data = spinetest::loadFixture(0.5f);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->bones[1].x, 5);
    EXPECT_EQ(data->bones[1].y, 10);
    EXPECT_EQ(data->bones[1].scaleX, 2);  // scales and angles are not lengths
    EXPECT_EQ(data->bones[2].length, 5);
    const RegionAttachment* arm = data->defaultSkin()->find(1, "arm");
    EXPECT_EQ(arm->width, 2);
    EXPECT_EQ(arm->x, 0.5f);
    const Timeline& jump = data->findAnimation("jump")->timelines()[0];
    EXPECT_EQ(jump.keys()[1].b, 20);
}

TEST(SkeletonJson, ReadsTheOlderSkinFormCurvesAndIgnoresUnknownParts) {
    // Here skins are an object keyed by skin name, where the newer form is an array of objects
    // with a name and attachments. The mesh, ik, events, shear, deform and drawOrder parts are
    // there to be passed over without failing the read.
    const char* json = R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
      "ik": [{"name": "whatever"}], "events": {"hit": {}},
      "skins": {"default": {"s": {
        "a": {"width": 2, "height": 2},
        "m": {"type": "mesh", "uvs": [0, 1], "vertices": [1, 2]}}}},
      "animations": {"x": {
        "bones": {"root": {
          "rotate": [{"time": 0, "angle": 0, "curve": [0.5, 0, 0.5, 1]}, {"time": 1, "angle": 10}],
          "translate": [{"time": 0, "curve": 0.25, "c2": 0.1, "c3": 0.75}, {"time": 2, "x": 1}],
          "shear": [{"time": 0}]}},
        "deform": {}, "drawOrder": [], "events": []}}
    })";
    LogRecorder logs;
    Ref<SkeletonData> data = SkeletonJson(nullptr).readText(json, "old.json");
    // On failure prints the first logged line, which tells why the text was refused.
    ASSERT_TRUE(data) << (logs.lines.empty() ? "" : logs.lines.front());
    const Skin* skin = data->defaultSkin();
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->attachmentCount(), 1u);  // the mesh is skipped
    const AnimationClip* clip = data->findAnimation("x");
    ASSERT_TRUE(clip);
    // The longer of the two timelines decides: rotate ends at 1 s, translate at 2 s.
    EXPECT_FLOAT_EQ(clip->duration(), 2);
    // Rotate and translate only; the shear keys make no timeline.
    ASSERT_EQ(clip->timelines().size(), 2u);
    // A curve is stored on the key it leaves from, so the first key describes the way to the
    // second. This one was given as an array of four numbers.
    const Curve& rotateCurve = clip->timelines()[0].keys()[0].curve;
    EXPECT_EQ(rotateCurve.type, Curve::Type::Bezier);
    EXPECT_EQ(rotateCurve.cx1, 0.5f);
    EXPECT_EQ(rotateCurve.cy2, 1);
    // The other notation: curve holds the first number, and c2 and c3 the next two.
    const Curve& translateCurve = clip->timelines()[1].keys()[0].curve;
    EXPECT_EQ(translateCurve.type, Curve::Type::Bezier);
    EXPECT_EQ(translateCurve.cx1, 0.25f);
    EXPECT_EQ(translateCurve.cy1, 0.1f);
    EXPECT_EQ(translateCurve.cx2, 0.75f);
    EXPECT_EQ(translateCurve.cy2, 1);  // "c4" missing: the default
}

TEST(SkeletonJson, ARegionMissingFromTheAtlasIsLoggedOnceAndNotDrawn) {
    spinetest::FakeTextures textures;
    Ref<Atlas> atlas =
        Atlas::createFromText("p.png\nother\n  xy: 0, 0\n  size: 1, 1\n", "", textures.loader());
    // Both slots name the same missing region, so a reader that logged each use would write two
    // lines.
    const char* json = R"({"bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root"}, {"name": "t", "bone": "root"}],
      "skins": [{"name": "default", "attachments": {
        "s": {"ghost": {"width": 5, "height": 5}}, "t": {"ghost": {"width": 5, "height": 5}}}}]})";
    LogRecorder logs;
    Ref<SkeletonData> data = SkeletonJson(atlas).readText(json, "ghost.json");
    ASSERT_TRUE(data);
    EXPECT_EQ(logs.lines.size(), 1u);
    EXPECT_TRUE(logs.contains("'ghost'"));
    // The attachment is kept with a null region, so whoever draws has to check for that.
    EXPECT_EQ(data->defaultSkin()->find(0, "ghost")->region, nullptr);
}

TEST(SkeletonJson, BrokenInputIsLoggedAndGivesNull) {
    struct Case {
        const char* what;
        std::string json;
    };
    // Copied into a string so that the rows below can cut it short.
    const std::string fixture = spinetest::kSkeleton;
    // Each prefix leaves its outer brace open for the row to close. With valid bones, and in the
    // second also a valid slot, the fault under test is the one the row adds.
    const std::string bone = R"({"bones": [{"name": "root"}], )";
    const std::string slot = bone + R"("slots": [{"name": "s", "bone": "root"}], )";
    // The rows go from broken syntax through bones, slots and skins to animations. A parent must
    // be defined before its child, and key times may neither be negative nor go back, as with 1
    // followed by 0.5. The value 1e300 is a valid JSON number but too large for a float. The
    // invalid bytes are given with their length of 16, since they contain a zero byte. The deep
    // nesting row has 100000 open brackets, which would exhaust the stack of a parser that
    // recursed without a limit.
    const Case cases[] = {
        {"empty", ""},
        {"truncated brace", "{"},
        {"fixture cut in half", fixture.substr(0, fixture.size() / 2)},
        {"fixture without its last brace", fixture.substr(0, fixture.rfind('}'))},
        {"not JSON", "skeleton: yes please"},
        {"invalid bytes", std::string("{\"bones\": [\xff\xfe\x00]}", 16)},
        {"top level array", "[]"},
        {"bones not an array", R"({"bones": 5})"},
        {"no bones", R"({"bones": []})"},
        {"bone not an object", R"({"bones": ["root"]})"},
        {"bone without name", R"({"bones": [{"x": 1}]})"},
        {"bone defined twice", R"({"bones": [{"name": "a"}, {"name": "a"}]})"},
        {"unknown parent", R"({"bones": [{"name": "a", "parent": "ghost"}]})"},
        {"parent after child", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})"},
        {"number as string", R"({"bones": [{"name": "a", "x": "ten"}]})"},
        {"number too large", R"({"bones": [{"name": "a", "rotation": 1e300}]})"},
        {"slot with unknown bone", bone + R"("slots": [{"name": "s", "bone": "leg"}]})"},
        {"slot without bone", bone + R"("slots": [{"name": "s"}]})"},
        {"slot colour not hex",
         bone + R"("slots": [{"name": "s", "bone": "root", "color": "zzzzzzzz"}]})"},
        {"slot colour too short",
         bone + R"("slots": [{"name": "s", "bone": "root", "color": "fff"}]})"},
        {"skins of wrong type", slot + R"("skins": 3})"},
        {"skin with unknown slot", slot + R"("skins": {"default": {"x": {"a": {}}}}})"},
        {"attachment width of wrong type",
         slot + R"("skins": {"default": {"s": {"a": {"width": "big"}}}}})"},
        {"animations of wrong type", slot + R"("animations": []})"},
        {"animation with unknown bone",
         slot + R"("animations": {"1": {"bones": {"leg": {"rotate": [{"time": 0}]}}}}})"},
        {"animation with unknown slot",
         slot + R"("animations": {"1": {"slots": {"x": {"color": [{"time": 0}]}}}}})"},
        {"keys not an array",
         slot + R"("animations": {"1": {"bones": {"root": {"rotate": {"time": 0}}}}}})"},
        {"key times backwards",
         slot +
             R"("animations": {"1": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})"},
        {"negative key time",
         slot + R"("animations": {"1": {"bones": {"root": {"scale": [{"time": -1}]}}}}})"},
        {"curve of wrong type",
         slot +
             R"("animations": {"1": {"bones": {"root": {"rotate": [{"time": 0, "curve": true}]}}}}})"},
        {"unknown curve name",
         slot +
             R"("animations": {"1": {"bones": {"root": {"rotate": [{"time": 0, "curve": "wobbly"}]}}}}})"},
        {"attachment key name of wrong type",
         slot +
             R"("animations": {"1": {"slots": {"s": {"attachment": [{"time": 0, "name": 4}]}}}}})"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogRecorder logs;
        // Named rather than temporary, so that its error text can still be read after the failed
        // call.
        SkeletonJson reader(nullptr);
        EXPECT_FALSE(reader.readText(c.json, "bad.json"));
        EXPECT_FALSE(reader.error().empty());
        // One fault gives one line, with no follow-up messages. This is an ASSERT because the next
        // line reads the first entry, which must exist.
        ASSERT_EQ(logs.lines.size(), 1u);
        EXPECT_NE(logs.lines[0].find("bad.json"), std::string::npos) << logs.lines[0];
    }
}

TEST(SkeletonJson, ReadsFilesWithPageImagesBesideTheAtlas) {
    // The process id keeps test runs going on at the same time out of each other's files. The
    // slash at the end is needed because file names are appended directly.
    std::string dir = testing::TempDir() + "spine_files_" + std::to_string(::getpid()) + "/";
    ASSERT_TRUE(FileUtils::getInstance()->createDirectory(dir));
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(spinetest::kAtlas, dir + "f.atlas"));
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(spinetest::kSkeleton, dir + "f.json"));

    spinetest::FakeTextures textures;
    Ref<Atlas> atlas = Atlas::createFromFile(dir + "f.atlas", textures.loader());
    ASSERT_TRUE(atlas);
    // The page image is looked for in the atlas file's own directory. No such image is written
    // here; the fake loader only notes the path.
    EXPECT_EQ(textures.requested, std::vector<std::string>{dir + "figure.png"});
    Ref<SkeletonData> data = SkeletonJson(atlas).readFile(dir + "f.json");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->bones.size(), 3u);

    // Recording starts after the successful reads, so it covers just the two missing files. Both
    // readers must name the file they could not read.
    LogRecorder logs;
    EXPECT_FALSE(Atlas::createFromFile(dir + "missing.atlas", textures.loader()));
    EXPECT_FALSE(SkeletonJson(atlas).readFile(dir + "missing.json"));
    EXPECT_TRUE(logs.contains("missing.atlas"));
    EXPECT_TRUE(logs.contains("missing.json"));
    // The files go first, because rmdir removes only an empty directory.
    FileUtils::getInstance()->removeFile(dir + "f.atlas");
    FileUtils::getInstance()->removeFile(dir + "f.json");
    ::rmdir(dir.c_str());
}
