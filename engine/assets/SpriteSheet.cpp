/*
 * Parses the XML of a plist sprite sheet with pugixml into plain frame records and a texture name.
 * A plist dict is a flat run of alternating key and value elements, so lookups and loops over
 * dicts go through forEachPair. For each entry of the "frames" dict, parse gathers the values in a
 * FrameFields through readField, and finishFrame then checks them and fills in defaults. A bad
 * frame costs only itself, whereas unreadable XML or a missing "frames" dict fails the whole
 * sheet.
 */
#include "engine/assets/SpriteSheet.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

#include "engine/base/Log.h"

namespace engine {

namespace {

bool named(const pugi::xml_node& node, const char* name) {
    return std::strcmp(node.name(), name) == 0;
}

// Steps over comments and text between elements; gives a null node at the end.
pugi::xml_node nextElement(pugi::xml_node node) {
    node = node.next_sibling();
    while (node && node.type() != pugi::node_element)
        node = node.next_sibling();
    return node;
}

// Calls visit(key, value) for each <key>...</key><value/> pair of a plist dict. False when the
// last key has no value.
template <class Visit>
bool forEachPair(const pugi::xml_node& dict, Visit visit) {
    for (pugi::xml_node key = dict.first_child(); key; key = nextElement(key)) {
        // A stray element that is no key is passed over, so pairing picks up again at the next
        // key.
        if (key.type() != pugi::node_element || !named(key, "key")) continue;
        pugi::xml_node value = nextElement(key);
        if (!value) return false;
        visit(key.child_value(), value);
        // Continues after the value, so that a value element itself named "key" is not read as the
        // next key.
        key = value;
    }
    return true;
}

// The first of several equal keys wins, and a missing key gives a null node. A last key without a
// value simply is not found.
pugi::xml_node valueOf(const pugi::xml_node& dict, const char* wanted) {
    pugi::xml_node found;
    forEachPair(dict, [&](const char* key, pugi::xml_node value) {
        if (!found && std::strcmp(key, wanted) == 0) found = value;
    });
    return found;
}

// Every number in a text, in order: "{{1,2},{3,4}}" gives 1 2 3 4. Fails on a number that is
// out of range or not finite, so nonsense never reaches a frame.
bool numbersIn(std::string_view text, float* out, size_t wanted) {
    size_t count = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    // Stops once enough numbers are read, so any further ones are ignored; too few make the result
    // false.
    while (p < end && count < wanted) {
        const bool startsNumber = (*p >= '0' && *p <= '9') || *p == '-' || *p == '.';
        if (!startsNumber) {
            ++p;
            continue;
        }
        float value = 0;
        auto [next, error] = std::from_chars(p, end, value);
        // A number too large for a float, such as 1e99, refuses the whole text instead of being
        // skipped.
        if (error == std::errc::result_out_of_range) return false;
        if (error != std::errc{}) {
            // A lone "-" or "." is no number and is stepped over, so "- 5" reads as 5.
            ++p;
            continue;
        }
        // from_chars also accepts "-inf" and "-nan", which get this far because they begin with a
        // minus.
        if (!std::isfinite(value)) return false;
        out[count++] = value;
        p = next;
    }
    return count == wanted;
}

bool readNumber(const pugi::xml_node& value, float& out) {
    return numbersIn(value.child_value(), &out, 1);
}

// Takes a <true/> or <false/> element, the same words as text, or a number, where anything but 0
// is true. Other text without a number, such as "yes", fails and leaves out unchanged.
bool readBool(const pugi::xml_node& value, bool& out) {
    if (named(value, "true") || named(value, "false")) {
        out = named(value, "true");
        return true;
    }
    std::string_view text = value.child_value();
    if (text == "true" || text == "false") {
        out = text == "true";
        return true;
    }
    float number = 0;
    if (!readNumber(value, number)) return false;
    out = number != 0;
    return true;
}

// Braces play no part: "{{2,4},{30,10}}" and "{2,4,30,10}" both give x 2, y 4, width 30, height
// 10. The output is written only when all four were read.
bool readRect(const pugi::xml_node& value, Rect& out) {
    float n[4];
    if (!numbersIn(value.child_value(), n, 4)) return false;
    out = Rect(n[0], n[1], n[2], n[3]);
    return true;
}

bool readPair(const pugi::xml_node& value, float& a, float& b) {
    float n[2];
    if (!numbersIn(value.child_value(), n, 2)) return false;
    a = n[0];
    b = n[1];
    return true;
}

// What one frame's dict said; each field is checked for presence afterwards.
struct FrameFields {
    // Separate flags are needed because 0 is a valid coordinate and cannot stand for a missing
    // one.
    bool hasRect = false, hasX = false, hasY = false, hasWidth = false, hasHeight = false;
    // Once set it stays set, so a later good value does not rescue the frame.
    bool bad = false;
    float x = 0, y = 0, width = 0, height = 0;
    SpriteSheetFrame frame;
};

// Handles one pair of a frame's dict. The format variants write to the same fields, so no format
// has to be detected first, and unknown keys are ignored.
void readField(const char* key, const pugi::xml_node& value, FrameFields& f) {
    std::string_view k = key;
    bool ok = true;
    if (k == "frame" || k == "textureRect") {
        // A rect read here takes precedence over x, y, width and height, whichever order the keys
        // come in.
        ok = f.hasRect = readRect(value, f.frame.rect);
    } else if (k == "offset" || k == "spriteOffset") {
        ok = readPair(value, f.frame.offset.x, f.frame.offset.y);
    } else if (k == "sourceSize" || k == "spriteSourceSize") {
        ok = readPair(value, f.frame.originalSize.width, f.frame.originalSize.height);
    } else if (k == "rotated" || k == "textureRotated") {
        ok = readBool(value, f.frame.rotated);
    } else if (k == "x") {
        ok = f.hasX = readNumber(value, f.x);
    } else if (k == "y") {
        ok = f.hasY = readNumber(value, f.y);
    } else if (k == "width") {
        ok = f.hasWidth = readNumber(value, f.width);
    } else if (k == "height") {
        ok = f.hasHeight = readNumber(value, f.height);
    } else if (k == "offsetX") {
        ok = readNumber(value, f.frame.offset.x);
    } else if (k == "offsetY") {
        ok = readNumber(value, f.frame.offset.y);
    } else if (k == "originalWidth") {
        ok = readNumber(value, f.frame.originalSize.width);
        // Here the sign is dropped, so -64 becomes 64, while a negative sourceSize is kept and
        // makes finishFrame refuse the frame.
        f.frame.originalSize.width = std::fabs(f.frame.originalSize.width);
    } else if (k == "originalHeight") {
        ok = readNumber(value, f.frame.originalSize.height);
        f.frame.originalSize.height = std::fabs(f.frame.originalSize.height);
    } else if (k == "aliases") {
        for (pugi::xml_node alias = value.first_child(); alias; alias = alias.next_sibling()) {
            // Empty names are left out, since they would otherwise become frame names in the
            // cache.
            if (*alias.child_value()) f.frame.aliases.emplace_back(alias.child_value());
        }
    }
    if (!ok) f.bad = true;
}

// Settles the rect and the original size once all keys are read; false means that the frame was
// logged and must be dropped.
bool finishFrame(FrameFields& f, const std::string& sheet) {
    const char* name = f.frame.name.c_str();
    if (f.bad) {
        log("SpriteSheet: %s: frame %s has a malformed value", sheet.c_str(), name);
        return false;
    }
    if (!f.hasRect) {
        if (!(f.hasX && f.hasY && f.hasWidth && f.hasHeight)) {
            log("SpriteSheet: %s: frame %s has no rect", sheet.c_str(), name);
            return false;
        }
        f.frame.rect = Rect(f.x, f.y, f.width, f.height);
    }
    const Rect& r = f.frame.rect;
    // Zero passes here. The original size is tested before its default is filled in below.
    if (r.origin.x < 0 || r.origin.y < 0 || r.size.width < 0 || r.size.height < 0 ||
        f.frame.originalSize.width < 0 || f.frame.originalSize.height < 0) {
        log("SpriteSheet: %s: frame %s has a negative rect or size", sheet.c_str(), name);
        return false;
    }
    // Without an original size the frame counts as untrimmed: a 30 by 10 rect gives an original
    // size of 30 by 10.
    if (f.frame.originalSize.empty()) f.frame.originalSize = r.size;
    return true;
}

// Accepts a bare dict as the root, or else the first dict inside a plist element.
pugi::xml_node rootDict(const pugi::xml_document& doc) {
    pugi::xml_node root = doc.document_element();
    if (named(root, "dict")) return root;
    if (!named(root, "plist")) return {};
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (named(child, "dict")) return child;
    }
    return {};
}

std::string textureNameOf(const pugi::xml_node& root) {
    pugi::xml_node metadata = valueOf(root, "metadata");
    if (!metadata || !named(metadata, "dict")) return {};
    // The order is the preference: the second key is used only if the first is absent or empty.
    for (const char* key : {"textureFileName", "realTextureFileName"}) {
        pugi::xml_node value = valueOf(metadata, key);
        if (value && *value.child_value()) return value.child_value();
    }
    return {};
}

}  // namespace

std::optional<SpriteSheet> SpriteSheet::parse(std::string_view xml, const std::string& nameForLog) {
    // The nodes used below point into this document, so names are copied into strings before it
    // goes out of scope.
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        log("SpriteSheet: %s: not a plist: %s at offset %td", nameForLog.c_str(),
            parsed.description(), parsed.offset);
        return std::nullopt;
    }
    pugi::xml_node root = rootDict(doc);
    pugi::xml_node frames = root ? valueOf(root, "frames") : pugi::xml_node{};
    if (!frames || !named(frames, "dict")) {
        log("SpriteSheet: %s: no frames dictionary", nameForLog.c_str());
        return std::nullopt;
    }

    SpriteSheet sheet;
    sheet.textureFileName = textureNameOf(root);
    bool complete = forEachPair(frames, [&](const char* name, pugi::xml_node value) {
        if (!named(value, "dict")) {
            log("SpriteSheet: %s: frame %s is not a dictionary", nameForLog.c_str(), name);
            // Leaves only the lambda; the loop goes on with the next frame.
            return;
        }
        FrameFields fields;
        fields.frame.name = name;
        // The result is not needed: a last key without a value adds nothing, and finishFrame
        // notices a missing rect.
        forEachPair(value, [&](const char* key, pugi::xml_node v) { readField(key, v, fields); });
        if (finishFrame(fields, nameForLog)) sheet.frames.push_back(std::move(fields.frame));
    });
    // The frames read up to that point are still returned.
    if (!complete) log("SpriteSheet: %s: the last frame name has no frame", nameForLog.c_str());
    return sheet;
}

}  // namespace engine
