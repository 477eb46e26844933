/*
 * Collects bones, slots, region pictures and animation keys, then turns them into JSON, an atlas
 * text and one PNG page. The key methods go through addKey, which files keys under a text id that
 * json() later splits again. atlas() and write() both pack through packRegions, so the positions
 * in the text and on the page agree. Names are what link bones, slots, regions and timelines, and
 * the caller must keep them matching.
 */
#include "content/toolkit/SkeletonWriter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "content/toolkit/Output.h"
#include "content/toolkit/PngWriter.h"
#include "content/toolkit/ShelfPacker.h"

namespace content {

namespace {

// Numbers with at most three decimals and no trailing zeros, identical on every run.
std::string num(double value) {
    // Without this, -0.0004 would print as "-0.000" and end up as "-0".
    if (std::fabs(value) < 0.0005) return "0";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string text = buffer;
    // "2.500" becomes "2.5", and "3.000" becomes "3." and then "3". The point stops the loop, so
    // "100.000" keeps the zeros of its whole part.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

// Puts the text in JSON quotes, with a backslash before a quote or backslash inside it, which
// would otherwise end or alter the string.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string fileName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Timeline ids are "bone:<kind>:<bone>" or "slot:<kind>:<slot>".
struct TimelineId {
    std::string group, kind, target;
};

// Splits at the first two colons, which the id must have. The rest is the target, so
// "bone:rotate:arm:left" gives "bone", "rotate" and "arm:left".
TimelineId splitId(const std::string& id) {
    const auto first = id.find(':');
    const auto second = id.find(':', first + 1);
    return {id.substr(0, first), id.substr(first + 1, second - first - 1), id.substr(second + 1)};
}

}  // namespace

SkeletonWriter::SkeletonWriter(double width, double height) : width_(width), height_(height) {}

// Bones are written in the order added, and readers of this format look for a parent among the
// bones before it, so add parents first.
void SkeletonWriter::addBone(const Bone& bone) {
    bones_.push_back(bone);
}

// The order of calls is kept in the JSON, where it sets the drawing order: later slots lie in
// front.
void SkeletonWriter::addSlot(const std::string& slot, const std::string& bone,
                             const std::string& attachment, const std::string& colour) {
    slots_.push_back({slot, bone, attachment, colour});
}

void SkeletonWriter::addRegion(const std::string& slot, const std::string& attachment,
                               const Canvas& picture, double x, double y, double rotation) {
    // Checked across all slots, since the atlas lists pictures by name alone.
    for (const auto& region : regions_) {
        if (region.name == attachment) throw std::runtime_error("region twice: " + attachment);
    }
    regions_.push_back({slot, attachment, picture.toImage(), x, y, rotation});
}

void SkeletonWriter::addPart(const std::string& name, const std::string& parent, double x, double y,
                             const Canvas& picture, double pictureX, double pictureY) {
    addBone({name, parent, x, y});
    addSlot(name, name, name);
    addRegion(name, name, picture, pictureX, pictureY);
}

void SkeletonWriter::addKey(const std::string& animation, const std::string& timeline, Key key) {
    // The map sorts by name, so this list keeps the order of first use. The test must come before
    // operator[] creates the entry.
    if (!animations_.count(animation)) animationOrder_.push_back(animation);
    // Keys are appended as they come, not sorted, so calls for one timeline must go in rising
    // time.
    animations_[animation][timeline].push_back(std::move(key));
}

void SkeletonWriter::rotate(const std::string& animation, const std::string& bone, double time,
                            double angle, Curve curve) {
    addKey(animation, "bone:rotate:" + bone, {time, angle, 0, {}, curve});
}

void SkeletonWriter::translate(const std::string& animation, const std::string& bone, double time,
                               double x, double y, Curve curve) {
    addKey(animation, "bone:translate:" + bone, {time, x, y, {}, curve});
}

void SkeletonWriter::scale(const std::string& animation, const std::string& bone, double time,
                           double x, double y, Curve curve) {
    addKey(animation, "bone:scale:" + bone, {time, x, y, {}, curve});
}

void SkeletonWriter::attachment(const std::string& animation, const std::string& slot, double time,
                                const std::string& name) {
    // An attachment switches at once, as there is nothing between two names to blend.
    addKey(animation, "slot:attachment:" + slot, {time, 0, 0, name, Curve::Stepped});
}

void SkeletonWriter::colour(const std::string& animation, const std::string& slot, double time,
                            const std::string& rrggbbaa, Curve curve) {
    // The id says "color" because json() writes this part out as the timeline's key.
    addKey(animation, "slot:color:" + slot, {time, 0, 0, rrggbbaa, curve});
}

std::vector<std::string> SkeletonWriter::animationNames() const {
    return animationOrder_;
}

namespace {

// Writes the fields that the kind calls for: a linear rotate key at 0.5 with angle 90 becomes
// {"time":0.5,"angle":90}.
std::string keyText(const std::string& kind, double time, double a, double b,
                    const std::string& text, bool stepped) {
    std::string out = "{\"time\":" + num(time);
    if (kind == "rotate") out += ",\"angle\":" + num(a);
    if (kind == "translate" || kind == "scale") out += ",\"x\":" + num(a) + ",\"y\":" + num(b);
    if (kind == "attachment") out += ",\"name\":" + (text.empty() ? "null" : quoted(text));
    if (kind == "color") out += ",\"color\":" + quoted(text);
    // Linear is the format's default and is left out. Attachment keys take no curve, though they
    // are stored as stepped.
    if (stepped && kind != "attachment") out += ",\"curve\":\"stepped\"";
    return out + "}";
}

}  // namespace

std::string SkeletonWriter::json() const {
    std::ostringstream j;
    j << "{\"skeleton\":{\"width\":" << num(width_) << ",\"height\":" << num(height_) << "},\n";
    j << "\"bones\":[";
    for (size_t i = 0; i < bones_.size(); ++i) {
        const auto& b = bones_[i];
        j << (i ? ",\n" : "\n") << "{\"name\":" << quoted(b.name);
        if (!b.parent.empty()) j << ",\"parent\":" << quoted(b.parent);
        j << ",\"x\":" << num(b.x) << ",\"y\":" << num(b.y) << ",\"rotation\":" << num(b.rotation)
          << ",\"scaleX\":" << num(b.scaleX) << ",\"scaleY\":" << num(b.scaleY)
          << ",\"length\":" << num(b.length) << "}";
    }
    j << "\n],\n\"slots\":[";
    for (size_t i = 0; i < slots_.size(); ++i) {
        const auto& s = slots_[i];
        j << (i ? ",\n" : "\n") << "{\"name\":" << quoted(s.name) << ",\"bone\":" << quoted(s.bone)
          << ",\"attachment\":" << quoted(s.attachment) << ",\"color\":" << quoted(s.colour) << "}";
    }
    j << "\n],\n\"skins\":[{\"name\":\"default\",\"attachments\":{";
    // Regions are grouped by slot. A slot's object opens at its first region and is closed by the
    // next slot that has one, or after the loop, so slots without regions leave no empty object or
    // stray comma.
    bool firstSlot = true;
    for (const auto& slot : slots_) {
        bool firstRegion = true;
        for (const auto& r : regions_) {
            if (r.slot != slot.name) continue;
            if (firstRegion) {
                j << (firstSlot ? "\n" : "},\n") << quoted(slot.name) << ":{";
                firstSlot = false;
            }
            j << (firstRegion ? "" : ",") << quoted(r.name) << ":{\"x\":" << num(r.x)
              << ",\"y\":" << num(r.y) << ",\"rotation\":" << num(r.rotation)
              << ",\"width\":" << r.image.width << ",\"height\":" << r.image.height << "}";
            firstRegion = false;
        }
    }
    j << (firstSlot ? "" : "}") << "\n}}],\n\"animations\":{";
    for (size_t a = 0; a < animationOrder_.size(); ++a) {
        const auto& timelines = animations_.at(animationOrder_[a]);
        // Timeline ids sort by kind before target, but the JSON nests the kind inside the target.
        // Regrouping puts "bone:rotate:arm" and "bone:scale:arm" together under "arm".
        std::map<std::string, std::map<std::string, std::string>> groups[2];  // bones, slots
        for (const auto& [id, keys] : timelines) {
            const auto t = splitId(id);
            std::string list = "[";
            for (size_t k = 0; k < keys.size(); ++k) {
                list += (k ? "," : "") + keyText(t.kind, keys[k].time, keys[k].a, keys[k].b,
                                                 keys[k].text, keys[k].curve == Curve::Stepped);
            }
            groups[t.group == "bone" ? 0 : 1][t.target][t.kind] = list + "]";
        }
        j << (a ? ",\n" : "\n") << quoted(animationOrder_[a]) << ":{";
        const char* groupNames[2] = {"bones", "slots"};
        bool firstGroup = true;
        for (int g = 0; g < 2; ++g) {
            // An animation without slot keys gets no "slots" object, and likewise for bones.
            if (groups[g].empty()) continue;
            j << (firstGroup ? "" : ",") << "\"" << groupNames[g] << "\":{";
            firstGroup = false;
            bool firstTarget = true;
            for (const auto& [target, kinds] : groups[g]) {
                j << (firstTarget ? "\n" : ",\n") << quoted(target) << ":{";
                firstTarget = false;
                bool firstKind = true;
                for (const auto& [kind, list] : kinds) {
                    j << (firstKind ? "" : ",") << quoted(kind) << ":" << list;
                    firstKind = false;
                }
                j << "}";
            }
            j << "}";
        }
        j << "}";
    }
    j << "\n}}\n";
    return j.str();
}

// Returns spots in the order of regions_, so callers can use one index for both.
std::vector<ShelfPacker::Spot> SkeletonWriter::packRegions(int& pageWidth, int& pageHeight) const {
    std::vector<ShelfPacker::Size> sizes;
    for (const auto& r : regions_)
        sizes.push_back({r.image.width, r.image.height});
    return ShelfPacker::pack(sizes, pageWidth, pageHeight);
}

std::string SkeletonWriter::atlas(const std::string& pageFileName, int& pageWidth,
                                  int& pageHeight) const {
    // This call also sets the page size, so it must come before the header is written.
    const auto spots = packRegions(pageWidth, pageHeight);
    std::ostringstream a;
    a << pageFileName << "\nsize: " << pageWidth << "," << pageHeight
      << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (size_t i = 0; i < regions_.size(); ++i) {
        const auto& r = regions_[i];
        a << r.name << "\n  rotate: false\n  xy: " << spots[i].x << ", " << spots[i].y
          << "\n  size: " << r.image.width << ", " << r.image.height
          << "\n  orig: " << r.image.width << ", " << r.image.height
          << "\n  offset: 0, 0\n  index: -1\n";
    }
    return a.str();
}

void SkeletonWriter::write(Output& out, const std::string& path) const {
    int width = 0, height = 0;
    // The atlas names its page without a folder, as the two files are written side by side.
    const std::string atlasText = atlas(fileName(path) + ".png", width, height);
    const auto spots = packRegions(width, height);  // the same packing the atlas text lists
    // Starts fully transparent, so the padding and gaps between pictures stay that way.
    Image page{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0)};
    for (size_t i = 0; i < regions_.size(); ++i) {
        const auto& image = regions_[i].image;
        for (int y = 0; y < image.height; ++y) {
            std::memcpy(page.pixel(spots[i].x, spots[i].y + y), image.pixel(0, y),
                        static_cast<size_t>(image.width) * 4);
        }
    }
    out.write(path + ".json", json());
    out.write(path + ".atlas", atlasText);
    out.write(path + ".png", PngWriter::png(page));
}

}  // namespace content
