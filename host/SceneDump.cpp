/*
 * Walks a node tree depth first and writes it as indented JSON. writeNode emits the fields shared
 * by all nodes, asks writeTypeFields for the extras of sprites, labels and menu items, and then
 * calls itself for the children. toJson sets up the writer and gathers the text in memory, and
 * write puts that text into a file.
 */
#include "host/SceneDump.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <fstream>

#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace host {

namespace {
using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void writePair(Writer& w, const char* key, float a, float b) {
    w.Key(key);
    w.StartArray();
    w.Double(a);
    w.Double(b);
    w.EndArray();
}

// Handing over the length keeps a string whole even if it contains a zero byte.
void writeString(Writer& w, const char* key, const std::string& value) {
    w.Key(key);
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// What only some node types carry.
void writeTypeFields(Writer& w, const engine::Node& node) {
    // These tests are independent of each other and also match derived classes. A sprite's frame
    // name wins over its file name, and a sprite with neither gets no extra key.
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        if (!sprite->getFrameName().empty())
            writeString(w, "frame", sprite->getFrameName());
        else if (!sprite->getFileName().empty())
            writeString(w, "file", sprite->getFileName());
    }
    if (auto* label = dynamic_cast<const engine::Label*>(&node))
        writeString(w, "text", label->getString());
    if (auto* item = dynamic_cast<const engine::MenuItem*>(&node)) {
        w.Key("enabled");
        w.Bool(item->isEnabled());
    }
}

void writeNode(Writer& w, const engine::Node& node) {
    w.StartObject();
    writeString(w, "type", node.typeName());
    writeString(w, "name", node.getName());
    w.Key("tag");
    w.Int(node.getTag());
    w.Key("z");
    w.Int(node.getLocalZOrder());
    writePair(w, "pos", node.getPositionX(), node.getPositionY());
    // "pos" is relative to the parent, whereas this maps the node's own anchor point through its
    // ancestors, so nodes under different parents can be compared.
    engine::Vec2 world = node.convertToWorldSpace(node.getAnchorPointInPoints());
    writePair(w, "world", world.x, world.y);
    writePair(w, "anchor", node.getAnchorPoint().x, node.getAnchorPoint().y);
    writePair(w, "size", node.getContentSize().width, node.getContentSize().height);
    writePair(w, "scale", node.getScaleX(), node.getScaleY());
    w.Key("rot");
    w.Double(node.getRotation());
    w.Key("visible");
    w.Bool(node.isVisible());
    w.Key("opacity");
    w.Int(node.getOpacity());
    writeTypeFields(w, node);
    w.Key("actions");
    w.Uint64(node.getNumberOfRunningActions());
    w.Key("children");
    w.StartArray();
    // The parent's object stays open while its children are written, which nests them. The
    // recursion goes as deep as the tree.
    for (const auto& child : node.getChildren())
        writeNode(w, *child);
    w.EndArray();
    w.EndObject();
}
}  // namespace

std::string SceneDump::toJson(const engine::Node& root) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.SetIndent(' ', 2);
    // RapidJSON cuts the extra decimals off instead of rounding: 1.2349 is written as 1.234.
    writer.SetMaxDecimalPlaces(3);
    // Keeps a pair such as [512.0, 360.0] on one line instead of spreading it over four.
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    writeNode(writer, root);
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

bool SceneDump::write(const engine::Node& root, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << toJson(root);
    // Text may still sit in the stream's buffer, so a full disk might show only at the flush.
    // Leaving it to the destructor would lose that failure.
    return static_cast<bool>(out.flush());
}

}  // namespace host
