/*
 * Builds one scene of a transformed group, a label and a menu, runs it in the harness, then checks
 * the JSON text that SceneDump makes of it. The text is parsed into a rapidjson document, and the
 * checks walk down from its root through the "children" arrays. Nodes are found by index in
 * drawing order rather than by name, so a changed z or an added node shifts the indices below. The
 * expected numbers are the ones set while building, except the world position, which combines the
 * transforms of the group and the sprite.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "harness/Harness.h"
#include "host/SceneDump.h"

using engine::Node;

namespace {
// The reference points into the parsed document, so that document must outlive it.
const rapidjson::Value& child(const rapidjson::Value& node, rapidjson::SizeType i) {
    return node["children"][i];
}

// The array check guards the two reads after it. A failed ASSERT leaves just this helper, and the
// calling test goes on, so `what` tells which field was wrong.
void expectPair(const rapidjson::Value& value, float a, float b, const char* what) {
    ASSERT_TRUE(value.IsArray() && value.Size() == 2) << what;
    EXPECT_NEAR(value[0].GetDouble(), a, 0.01) << what;
    EXPECT_NEAR(value[1].GetDouble(), b, 0.01) << what;
}
}  // namespace

// A moved, scaled and rotated parent, so positions in the parent and in the world differ.
TEST(SceneDump, HoldsEveryFieldOfEachNode) {
    test::Harness h;
    auto scene = engine::Scene::create();
    auto group = Node::create();
    group->setName("group");
    group->setTag(5);
    group->setPosition(100, 50);
    group->setScale(2, 3);
    group->setRotation(90);  // clockwise: local +x points down the screen
    scene->addChild(group, 4);

    auto sprite = engine::Sprite::create("blingbling.png");
    sprite->setPosition(10, 0);
    sprite->setOpacity(128);
    sprite->setVisible(false);
    // A repeat without end is still running when the dump is made, so the action count is 1, and
    // its zero offset leaves the sprite at (10, 0).
    sprite->runAction(engine::RepeatForever::create(engine::MoveBy::create(1, {0, 0})));
    group->addChild(sprite);

    auto label = engine::Label::createWithTTF("hello", "myfont.ttf", 20);
    label->setAnchorPoint({0, 1});
    // Added after the group but with a lower z, so the dump has to sort the children to put it
    // first.
    scene->addChild(label, -2);

    auto item = engine::MenuItem::create(engine::Size{40, 30}, nullptr);
    item->setEnabled(false);
    scene->addChild(engine::Menu::create(item));
    h.run(scene);

    rapidjson::Document doc;
    doc.Parse(host::SceneDump::toJson(*scene).c_str());
    // Fatal checks come before the indexing below, which needs a parsed object with three
    // children.
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_STREQ(doc["type"].GetString(), "Scene");
    ASSERT_EQ(doc["children"].Size(), 3u);

    // Children in drawing order: the label (z -2), the menu (z 0), the group (z 4).
    const auto& labelJson = child(doc, 0);
    EXPECT_STREQ(labelJson["type"].GetString(), "Label");
    EXPECT_STREQ(labelJson["text"].GetString(), "hello");
    EXPECT_EQ(labelJson["z"].GetInt(), -2);
    expectPair(labelJson["anchor"], 0, 1, "label anchor");
    // The exact size depends on the font, so the test asks just for a positive width.
    EXPECT_GT(labelJson["size"][0].GetDouble(), 0) << "measured text";

    const auto& itemJson = child(child(doc, 1), 0);
    EXPECT_STREQ(itemJson["type"].GetString(), "MenuItem");
    EXPECT_FALSE(itemJson["enabled"].GetBool());
    expectPair(itemJson["size"], 40, 30, "item size");

    const auto& groupJson = child(doc, 2);
    EXPECT_STREQ(groupJson["name"].GetString(), "group");
    EXPECT_EQ(groupJson["tag"].GetInt(), 5);
    EXPECT_EQ(groupJson["z"].GetInt(), 4);
    expectPair(groupJson["scale"], 2, 3, "group scale");
    EXPECT_NEAR(groupJson["rot"].GetDouble(), 90, 1e-3);
    // Fields that do not apply to a node are left out rather than written as null or false.
    EXPECT_FALSE(groupJson.HasMember("enabled"));
    EXPECT_FALSE(groupJson.HasMember("text"));

    const auto& spriteJson = child(groupJson, 0);
    EXPECT_STREQ(spriteJson["type"].GetString(), "Sprite");
    EXPECT_STREQ(spriteJson["file"].GetString(), "blingbling.png");
    EXPECT_FALSE(spriteJson.HasMember("frame"));
    expectPair(spriteJson["pos"], 10, 0, "sprite pos in the group");
    // 10 along the group's x, scaled by 2 and turned clockwise: 20 below the group.
    expectPair(spriteJson["world"], 100, 30, "sprite anchor in the world");
    EXPECT_EQ(spriteJson["opacity"].GetInt(), 128);
    EXPECT_FALSE(spriteJson["visible"].GetBool());
    EXPECT_EQ(spriteJson["actions"].GetInt(), 1);
    // A leaf still has its array, so a reader can loop over it without asking first.
    EXPECT_TRUE(spriteJson["children"].IsArray());
}
