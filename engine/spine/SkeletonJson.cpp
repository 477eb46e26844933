/*
 * Turns skeleton JSON into SkeletonData in one pass over a parsed rapidjson document. readFile()
 * fetches the text and hands it to readText(), which parses it, checks the scale and lets a
 * SkeletonReader walk the sections. Names are resolved to indices on the way, so bones are read
 * before slots, and both before skins and animations. The first problem stops the walk: each
 * reading method returns false up to read(), which gives null, and readText() copies and logs the
 * message. A region missing from the atlas is only collected and logged, and does not fail the
 * load.
 */
#include "engine/spine/SkeletonJson.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <set>

#include "engine/assets/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

using Value = rapidjson::Value;

// Anything larger is garbage for a 2D pose and would overflow float arithmetic.
constexpr double kMaxMagnitude = 1e7;

// Reads two hex digits starting at `at` as a value in 0..1; "80" gives 8 * 16 + 0 = 128, so 128 /
// 255, about 0.502. The caller must make sure that both characters exist. `out` is untouched when
// a digit is bad.
bool hexByte(std::string_view s, size_t at, float& out) {
    int value = 0;
    for (size_t i = at; i < at + 2; ++i) {
        char c = s[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return false;
        value = value * 16 + digit;
    }
    out = float(value) / 255.0f;
    return true;
}

// Turns one JSON document into SkeletonData; the first problem found is kept in error_.
class SkeletonReader {
  public:
    // One reader serves one document: read() makes new data but does not clear error_ or
    // missingRegions_.
    SkeletonReader(const Atlas* atlas, float scale) : atlas_(atlas), scale_(scale) {}

    Ref<SkeletonData> read(const Value& root) {
        if (!root.IsObject()) return fail("the top level is not an object");
        data_ = make<SkeletonData>();
        // The order matters: slots look up bones, skins look up slots and are sized by their
        // count, and timelines look up both. The || chain stops at the first section that fails,
        // and the partly filled data is not returned.
        if (!readHeader(root) || !readBones(root) || !readSlots(root) || !readSkins(root) ||
            !readAnimations(root)) {
            return nullptr;
        }
        return data_;
    }

    const std::string& error() const { return error_; }
    const std::vector<std::string>& missingRegions() const { return missingRegions_; }

  private:
    // Returns nullptr so that read() can return it directly as an empty Ref; failed() is the same
    // for the methods that return bool. Only the first message is kept, so a later one cannot hide
    // the original cause.
    std::nullptr_t fail(const std::string& message) {
        if (error_.empty()) error_ = message;
        return nullptr;
    }
    bool failed(const std::string& message) {
        fail(message);
        return false;
    }

    // A number member: absent gives the default; present, it must be a finite number.
    bool number(const Value& object, const char* key, float fallback, float& out,
                const std::string& where) {
        // A JSON null counts as present here and is an error, unlike in text() and member(), which
        // take null as absent.
        auto it = object.FindMember(key);
        if (it == object.MemberEnd()) {
            out = fallback;
            return true;
        }
        if (!it->value.IsNumber()) return failed(where + ": '" + key + "' is not a number");
        double value = it->value.GetDouble();
        // The check is made on the double, before narrowing to float; exactly 1e7 or -1e7 still
        // passes.
        if (!std::isfinite(value) || std::fabs(value) > kMaxMagnitude) {
            return failed(where + ": '" + key + "' is out of range");
        }
        out = static_cast<float>(value);
        return true;
    }

    // A string member; absent or null leaves `out` empty and `present` false.
    bool text(const Value& object, const char* key, std::string& out, const std::string& where,
              bool* present = nullptr) {
        out.clear();
        if (present) *present = false;
        auto it = object.FindMember(key);
        if (it == object.MemberEnd() || it->value.IsNull()) return true;
        if (!it->value.IsString()) return failed(where + ": '" + key + "' is not a string");
        // Copying by length keeps a string whole even if it contains a zero character.
        out.assign(it->value.GetString(), it->value.GetStringLength());
        if (present) *present = true;
        return true;
    }

    // An empty string is refused like an absent one. Names of bones and slots are therefore never
    // empty, and an empty parent can only mean that there is none.
    bool requiredText(const Value& object, const char* key, std::string& out,
                      const std::string& where) {
        bool present = false;
        if (!text(object, key, out, where, &present)) return false;
        if (!present || out.empty()) return failed(where + ": '" + key + "' is missing");
        return true;
    }

    // "rrggbbaa" or "rrggbb"; absent is white.
    bool color(const Value& object, const char* key, Color4F& out, const std::string& where) {
        out = Color4F{};
        std::string hex;
        bool present = false;
        if (!text(object, key, hex, where, &present)) return false;
        if (!present) return true;
        // The length is checked first because hexByte() reads two characters without looking at
        // the size. With "ff800040" the result is r 1, g 0.502, b 0, a 0.251; with six digits
        // alpha keeps the default of Color4F.
        bool ok = hex.size() == 6 || hex.size() == 8;
        ok = ok && hexByte(hex, 0, out.r) && hexByte(hex, 2, out.g) && hexByte(hex, 4, out.b);
        if (ok && hex.size() == 8) ok = hexByte(hex, 6, out.a);
        if (!ok) return failed(where + ": '" + key + "' is not a colour: '" + hex + "'");
        return true;
    }

    // Fetches an optional container member of a given type. There are three outcomes: a pointer
    // with ok true, null with ok true when the member is absent or null, and null with ok false
    // when the type is wrong. Callers that accept absence can therefore just return ok when they
    // get null. The pointer refers into the document, which outlives the reader's work.
    const Value* member(const Value& object, const char* key, bool (Value::*isType)() const,
                        const char* typeName, const std::string& where, bool& ok) {
        ok = true;
        auto it = object.FindMember(key);
        if (it == object.MemberEnd() || it->value.IsNull()) return nullptr;
        if (!(it->value.*isType)()) {
            ok = failed(where + ": '" + key + "' is not " + typeName);
            return nullptr;
        }
        return &it->value;
    }

    bool readHeader(const Value& root) {
        bool ok = true;
        const Value* header = member(root, "skeleton", &Value::IsObject, "an object", "file", ok);
        if (!header) return ok;
        // The size is stored as written, without scale_.
        return number(*header, "width", 0, data_->size.width, "skeleton") &&
               number(*header, "height", 0, data_->size.height, "skeleton");
    }

    bool readBones(const Value& root) {
        bool ok = true;
        const Value* bones = member(root, "bones", &Value::IsArray, "an array", "file", ok);
        if (!ok) return false;
        // Bones are the one section that must be there and hold something; the others may be
        // absent.
        if (!bones || bones->Empty()) return failed("no bones");
        for (const Value& item : bones->GetArray()) {
            // Until the name is known, messages identify the bone by its index in the array; after
            // that they use the name.
            std::string where = "bone " + std::to_string(data_->bones.size());
            if (!item.IsObject()) return failed(where + " is not an object");
            BoneData bone;
            std::string parent;
            if (!requiredText(item, "name", bone.name, where)) return false;
            where = "bone '" + bone.name + "'";
            // Names must be unique because slots, timelines and child bones refer to a bone by
            // name, and findBone() would reach only the first.
            if (data_->findBone(bone.name) >= 0) return failed(where + " is defined twice");
            if (!text(item, "parent", parent, where)) return false;
            if (!parent.empty()) {
                // Only bones already stored can be found, so a parent listed later, or the bone
                // naming itself, is reported as unknown. This guarantees parent < own index and
                // rules out cycles, which the single pass in Skeleton::updateWorldTransform()
                // depends on.
                bone.parent = data_->findBone(parent);
                if (bone.parent < 0) return failed(where + ": unknown parent '" + parent + "'");
            }
            if (!number(item, "x", 0, bone.x, where) || !number(item, "y", 0, bone.y, where) ||
                !number(item, "rotation", 0, bone.rotation, where) ||
                !number(item, "scaleX", 1, bone.scaleX, where) ||
                !number(item, "scaleY", 1, bone.scaleY, where) ||
                !number(item, "length", 0, bone.length, where)) {
                return false;
            }
            // Only distances are scaled; rotation and scale factors have no unit of length. With
            // scale_ 0.5, x 10 becomes 5 while scaleX 1 stays 1.
            bone.x *= scale_;
            bone.y *= scale_;
            bone.length *= scale_;
            data_->bones.push_back(std::move(bone));
        }
        return true;
    }

    // Slots keep their order in the array, which becomes the setup draw order, and the index of a
    // slot is its identity in skins and timelines.
    bool readSlots(const Value& root) {
        bool ok = true;
        const Value* slots = member(root, "slots", &Value::IsArray, "an array", "file", ok);
        if (!slots) return ok;
        for (const Value& item : slots->GetArray()) {
            std::string where = "slot " + std::to_string(data_->slots.size());
            if (!item.IsObject()) return failed(where + " is not an object");
            SlotData slot;
            std::string bone;
            if (!requiredText(item, "name", slot.name, where)) return false;
            where = "slot '" + slot.name + "'";
            if (data_->findSlot(slot.name) >= 0) return failed(where + " is defined twice");
            if (!requiredText(item, "bone", bone, where)) return false;
            slot.bone = data_->findBone(bone);
            // Every slot stored has a valid bone index, so Skeleton::boundingBox() can index
            // bones_ with it unchecked.
            if (slot.bone < 0) return failed(where + ": unknown bone '" + bone + "'");
            bool present = false;
            // The attachment name cannot be checked yet, since skins are read later. If no skin
            // entry matches, the slot simply shows nothing in the setup pose.
            if (!text(item, "attachment", slot.attachmentName, where, &present) ||
                !color(item, "color", slot.color, where)) {
                return false;
            }
            data_->slots.push_back(std::move(slot));
        }
        return true;
    }

    // Accepts both layouts of "skins" and passes each skin to readSkin() as a name and an object
    // of slots, so the rest of the reader does not see the difference.
    bool readSkins(const Value& root) {
        auto it = root.FindMember("skins");
        if (it == root.MemberEnd() || it->value.IsNull()) return true;
        const Value& skins = it->value;
        if (skins.IsObject()) {  // older form: {"default": {slot: {...}}}
            for (const auto& skin : skins.GetObject()) {
                std::string name(skin.name.GetString(), skin.name.GetStringLength());
                if (!readSkin(name, skin.value)) return false;
            }
            return true;
        }
        if (!skins.IsArray()) return failed("'skins' is neither an array nor an object");
        for (const Value& skin : skins.GetArray()) {
            if (!skin.IsObject()) return failed("a skin is not an object");
            std::string name;
            if (!requiredText(skin, "name", name, "skin")) return false;
            auto attachments = skin.FindMember("attachments");
            // Stands in for absent "attachments", giving a skin with no entries; an explicit null
            // is still refused by readSkin(). It is const so that both arms of the conditional
            // below are const Value lvalues and no copy is made, as rapidjson values cannot be
            // copied by plain construction.
            const Value empty(rapidjson::kObjectType);
            if (!readSkin(name, attachments == skin.MemberEnd() ? empty : attachments->value)) {
                return false;
            }
        }
        return true;
    }

    bool readSkin(const std::string& name, const Value& slots) {
        std::string where = "skin '" + name + "'";
        if (!slots.IsObject()) return failed(where + " is not an object");
        // The skin is created for the current number of slots, so all slots must have been read.
        // It is filled as a local and joins data_ only when every attachment has been read.
        Skin skin(name, data_->slots.size());
        for (const auto& slotEntry : slots.GetObject()) {
            std::string slotName(slotEntry.name.GetString(), slotEntry.name.GetStringLength());
            int slot = data_->findSlot(slotName);
            if (slot < 0) return failed(where + ": unknown slot '" + slotName + "'");
            if (!slotEntry.value.IsObject())
                return failed(where + ": slot '" + slotName + "' is not an object");
            for (const auto& attachment : slotEntry.value.GetObject()) {
                std::string attachmentName(attachment.name.GetString(),
                                           attachment.name.GetStringLength());
                if (!readAttachment(skin, slot, attachmentName, attachment.value,
                                    where + ", attachment '" + attachmentName + "'")) {
                    return false;
                }
            }
        }
        data_->skins.push_back(std::move(skin));
        return true;
    }

    // Reads one attachment into the skin under the given slot index and name. The name is the key
    // that slots and timelines use, while the path is used to find the picture, so the two may
    // differ.
    bool readAttachment(Skin& skin, int slot, const std::string& name, const Value& item,
                        const std::string& where) {
        if (!item.IsObject()) return failed(where + " is not an object");
        std::string type;
        if (!text(item, "type", type, where)) return false;
        // The skip comes before other members are read, so an unsupported attachment cannot fail
        // the load through fields of another shape. It is not added to the skin, and looking it up
        // later gives null.
        if (!type.empty() && type != "region") return true;  // meshes, paths, ...: not drawn
        RegionAttachment attachment;
        attachment.name = name;
        bool hasPath = false;
        if (!text(item, "path", attachment.path, where, &hasPath)) return false;
        // "name" is consulted only if "path" is absent or null. An empty "path" counts as present
        // and falls through to the attachment's own name on the next line.
        if (!hasPath && !text(item, "name", attachment.path, where, &hasPath)) return false;
        if (!hasPath || attachment.path.empty()) attachment.path = name;
        if (!number(item, "x", 0, attachment.x, where) ||
            !number(item, "y", 0, attachment.y, where) ||
            !number(item, "rotation", 0, attachment.rotation, where) ||
            !number(item, "scaleX", 1, attachment.scaleX, where) ||
            !number(item, "scaleY", 1, attachment.scaleY, where) ||
            !number(item, "width", 0, attachment.width, where) ||
            !number(item, "height", 0, attachment.height, where) ||
            !color(item, "color", attachment.color, where)) {
            return false;
        }
        attachment.x *= scale_;
        attachment.y *= scale_;
        attachment.width *= scale_;
        attachment.height *= scale_;
        // Without an atlas no region is looked up and none is reported missing. With one, a failed
        // lookup is noted and the attachment is still added, so that its name can be found in the
        // skin.
        if (atlas_) {
            attachment.region = atlas_->findRegion(attachment.path);
            if (!attachment.region) missingRegions_.push_back(attachment.path);
        }
        // Called once position and size are scaled and the region is known, just before the
        // attachment is moved into the skin.
        attachment.updateCorners();
        skin.add(slot, std::move(attachment));
        return true;
    }

    // Builds one clip per member of "animations", named by its key. An animation without bone or
    // slot timelines still gives a clip, so it can be found by name.
    bool readAnimations(const Value& root) {
        bool ok = true;
        const Value* animations =
            member(root, "animations", &Value::IsObject, "an object", "file", ok);
        if (!animations) return ok;
        for (const auto& entry : animations->GetObject()) {
            AnimationClip clip(std::string(entry.name.GetString(), entry.name.GetStringLength()));
            std::string where = "animation '" + clip.name() + "'";
            if (!entry.value.IsObject()) return failed(where + " is not an object");
            if (!readBoneTimelines(clip, entry.value, where) ||
                !readSlotTimelines(clip, entry.value, where)) {
                return false;
            }
            data_->animations.push_back(std::move(clip));
        }
        return true;
    }

    bool readBoneTimelines(AnimationClip& clip, const Value& animation, const std::string& where) {
        bool ok = true;
        const Value* bones = member(animation, "bones", &Value::IsObject, "an object", where, ok);
        if (!bones) return ok;
        for (const auto& boneEntry : bones->GetObject()) {
            std::string boneName(boneEntry.name.GetString(), boneEntry.name.GetStringLength());
            int bone = data_->findBone(boneName);
            std::string at = where + ", bone '" + boneName + "'";
            if (bone < 0) return failed(where + ": unknown bone '" + boneName + "'");
            if (!boneEntry.value.IsObject()) return failed(at + " is not an object");
            // Only these three keys are looked up, and other members of the bone's entry are
            // ignored. Timelines are added in this order, whatever order the file has.
            static const std::pair<const char*, Timeline::Kind> kinds[] = {
                {"rotate", Timeline::Kind::Rotate},
                {"translate", Timeline::Kind::Translate},
                {"scale", Timeline::Kind::Scale}};
            for (const auto& [key, kind] : kinds) {
                if (!readTimeline(clip, boneEntry.value, key, kind, bone, at)) return false;
            }
        }
        return true;
    }

    // The target stored in these timelines is a slot index, whereas readBoneTimelines() stores a
    // bone index; the timeline's kind tells which one it is.
    bool readSlotTimelines(AnimationClip& clip, const Value& animation, const std::string& where) {
        bool ok = true;
        const Value* slots = member(animation, "slots", &Value::IsObject, "an object", where, ok);
        if (!slots) return ok;
        for (const auto& slotEntry : slots->GetObject()) {
            std::string slotName(slotEntry.name.GetString(), slotEntry.name.GetStringLength());
            int slot = data_->findSlot(slotName);
            std::string at = where + ", slot '" + slotName + "'";
            if (slot < 0) return failed(where + ": unknown slot '" + slotName + "'");
            if (!slotEntry.value.IsObject()) return failed(at + " is not an object");
            if (!readTimeline(clip, slotEntry.value, "attachment", Timeline::Kind::Attachment, slot,
                              at) ||
                !readTimeline(clip, slotEntry.value, "color", Timeline::Kind::Color, slot, at)) {
                return false;
            }
        }
        return true;
    }

    // Reads one array of keys into a timeline and adds it to the clip. An absent, null or empty
    // array adds nothing and is not an error, so a timeline in a clip has at least one key.
    bool readTimeline(AnimationClip& clip, const Value& owner, const char* key, Timeline::Kind kind,
                      int target, const std::string& where) {
        bool ok = true;
        std::string at = where + " " + key;
        const Value* keys = member(owner, key, &Value::IsArray, "an array", where, ok);
        if (!keys || keys->Empty()) return ok;
        Timeline timeline(kind, target);
        float lastTime = 0;
        for (const Value& item : keys->GetArray()) {
            if (!item.IsObject()) return failed(at + ": a key is not an object");
            Timeline::Key frame;
            if (!number(item, "time", 0, frame.time, at) || !readKeyValues(item, kind, frame, at) ||
                !readCurve(item, frame.curve, at)) {
                return false;
            }
            // Equal times are accepted, so 0, 0.5, 0.5 passes and 0, 0.5, 0.4 fails. A key without
            // "time" counts as 0 and is therefore refused after any key with a later time.
            if (frame.time < 0 || frame.time < lastTime) {
                return failed(at + ": key times go backwards");
            }
            lastTime = frame.time;
            timeline.addKey(std::move(frame));
        }
        clip.addTimeline(std::move(timeline));
        return true;
    }

    // Fills only the fields that the kind uses: a for an angle, a and b for x and y, or the
    // attachment name or colour. The others keep the defaults of Timeline::Key.
    bool readKeyValues(const Value& item, Timeline::Kind kind, Timeline::Key& frame,
                       const std::string& at) {
        switch (kind) {
            case Timeline::Kind::Rotate: {
                // Newer files call the angle "value".
                const char* name = item.HasMember("angle") ? "angle" : "value";
                return number(item, name, 0, frame.a, at);
            }
            case Timeline::Kind::Translate:
                if (!number(item, "x", 0, frame.a, at) || !number(item, "y", 0, frame.b, at)) {
                    return false;
                }
                // Offsets are distances added to the setup position, which readBones() has scaled,
                // so they need the same factor. At scale_ 0.5 a move of 20 becomes 10.
                frame.a *= scale_;
                frame.b *= scale_;
                return true;
            case Timeline::Kind::Scale:
                // Scale keys multiply the setup scale, so a missing axis defaults to 1, which
                // leaves it unchanged, and scale_ does not apply.
                return number(item, "x", 1, frame.a, at) && number(item, "y", 1, frame.b, at);
            case Timeline::Kind::Attachment: {
                std::string name;
                bool present = false;
                if (!text(item, "name", name, at, &present)) return false;
                // An absent or null name leaves the field at its default, while a string is stored
                // even if it is empty.
                if (present) frame.attachment = name;
                return true;
            }
            case Timeline::Kind::Color:
                return color(item, "color", frame.color, at);
        }
        return true;
    }

    // Sets the curve from a string, a number with its companions, or an array. When "curve" is
    // absent, null or "linear", the curve passed in is left as it is.
    bool readCurve(const Value& item, Curve& curve, const std::string& at) {
        auto it = item.FindMember("curve");
        if (it == item.MemberEnd() || it->value.IsNull()) return true;
        const Value& value = it->value;
        float c[4] = {0, 0, 1, 1};
        if (value.IsString()) {
            std::string_view name(value.GetString(), value.GetStringLength());
            if (name == "stepped") {
                curve = Curve::stepped();
            } else if (name != "linear") {
                return failed(at + ": unknown curve '" + std::string(name) + "'");
            }
            return true;
        }
        if (value.IsNumber()) {  // newer form: "curve": cx1, "c2": cy1, "c3": cx2, "c4": cy2
            // In this form the first control value sits in "curve" itself and the others beside it
            // in the key. Missing ones default to 0, 1 and 1, so "curve": 0.25 alone gives the
            // points (0.25, 0) and (1, 1).
            if (!number(item, "curve", 0, c[0], at) || !number(item, "c2", 0, c[1], at) ||
                !number(item, "c3", 1, c[2], at) || !number(item, "c4", 1, c[3], at)) {
                return false;
            }
        } else if (value.IsArray() && value.Size() >= 4) {
            for (rapidjson::SizeType i = 0; i < 4; ++i) {
                if (!value[i].IsNumber() || !std::isfinite(value[i].GetDouble()) ||
                    std::fabs(value[i].GetDouble()) > kMaxMagnitude) {
                    return failed(at + ": bad bezier curve");
                }
                c[i] = static_cast<float>(value[i].GetDouble());
            }
        } else {
            return failed(at + ": bad curve");
        }
        // Control x values outside 0..1 would make time run backwards.
        curve =
            Curve::bezier(std::clamp(c[0], 0.0f, 1.0f), c[1], std::clamp(c[2], 0.0f, 1.0f), c[3]);
        return true;
    }

    // Not owned and may be null; the Ref in SkeletonJson keeps the atlas alive while the reader
    // works.
    const Atlas* atlas_;
    // Finite and above zero, as readText() checks before it creates the reader.
    float scale_;
    Ref<SkeletonData> data_;
    std::string error_;
    // Paths in the order met, with repeats when several attachments use the same one; readText()
    // removes the repeats when logging.
    std::vector<std::string> missingRegions_;
};

}  // namespace

Ref<SkeletonData> SkeletonJson::readFile(const std::string& path) {
    std::string json = FileUtils::getInstance()->getStringFromFile(path);
    // An empty file and an unreadable one look the same here, and both are reported as unreadable.
    if (json.empty()) {
        error_ = "cannot read the file";
        log("SkeletonJson: cannot read '%s'", path.c_str());
        return nullptr;
    }
    return readText(json, path);
}

Ref<SkeletonData> SkeletonJson::readText(std::string_view json, const std::string& nameForLog) {
    // Cleared first, so that after a successful read error() does not return the message of an
    // earlier failure.
    error_.clear();
    rapidjson::Document document;
    // Iterative parsing: deeply nested garbage cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (document.HasParseError()) {
        error_ = std::string("not valid JSON: ") +
                 rapidjson::GetParseError_En(document.GetParseError()) + " at offset " +
                 std::to_string(document.GetErrorOffset());
        log("SkeletonJson: cannot load '%s': %s", nameForLog.c_str(), error_.c_str());
        return nullptr;
    }
    // The isfinite() test is needed besides the comparison because NaN <= 0 is false.
    if (!std::isfinite(scale_) || scale_ <= 0) {
        error_ = "bad scale " + std::to_string(scale_);
        log("SkeletonJson: cannot load '%s': %s", nameForLog.c_str(), error_.c_str());
        return nullptr;
    }
    SkeletonReader reader(atlas_.get(), scale_);
    Ref<SkeletonData> data = reader.read(document);
    if (!data) {
        error_ = reader.error();
        log("SkeletonJson: cannot load '%s': %s", nameForLog.c_str(), error_.c_str());
        return nullptr;
    }
    std::set<std::string> reported;
    for (const std::string& region : reader.missingRegions()) {
        // insert() reports true only for a path not seen before, so a region used by ten
        // attachments is logged once.
        if (reported.insert(region).second) {
            log("SkeletonJson: '%s': region '%s' is not in the atlas; it is not drawn",
                nameForLog.c_str(), region.c_str());
        }
    }
    // Attachments hold regions found in this atlas, so the data must share ownership of it and not
    // depend on this SkeletonJson staying alive. The document can go, because all names were
    // copied into strings.
    data->atlas = atlas_;
    return data;
}

}  // namespace engine
