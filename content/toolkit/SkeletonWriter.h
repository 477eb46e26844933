#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/toolkit/Canvas.h"
#include "content/toolkit/ShelfPacker.h"

namespace content {

class Output;

// Builds a skeleton (bones, slots, region attachments, animations) and writes its JSON, its text
// atlas and the atlas page. Skeleton space has y UP and rotations counter-clockwise in degrees,
// as the skeleton format has it; the skeleton origin is usually at the character's feet.
class SkeletonWriter {
  public:
    struct Bone {
        std::string name;
        std::string parent;  // empty for the root
        double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
    };
    enum class Curve { Linear, Stepped };

    SkeletonWriter(double width, double height);  // the skeleton's declared size

    void addBone(const Bone& bone);
    void addSlot(const std::string& slot, const std::string& bone, const std::string& attachment,
                 const std::string& colour = "ffffffff");
    // A region attachment: the picture's centre sits at (x, y) in the bone's space. The picture
    // goes into the atlas under the attachment's name (names are unique per skeleton).
    void addRegion(const std::string& slot, const std::string& attachment, const Canvas& picture,
                   double x, double y, double rotation = 0);
    // A bone under `parent` at (x, y) carrying one picture, centred at (pictureX, pictureY) in
    // the bone's space: the bone, its slot and the attachment all take the part's name.
    void addPart(const std::string& name, const std::string& parent, double x, double y,
                 const Canvas& picture, double pictureX = 0, double pictureY = 0);

    void rotate(const std::string& animation, const std::string& bone, double time, double angle,
                Curve curve = Curve::Linear);
    void translate(const std::string& animation, const std::string& bone, double time, double x,
                   double y, Curve curve = Curve::Linear);
    void scale(const std::string& animation, const std::string& bone, double time, double x,
               double y, Curve curve = Curve::Linear);
    void attachment(const std::string& animation, const std::string& slot, double time,
                    const std::string& name);  // empty name hides the slot
    void colour(const std::string& animation, const std::string& slot, double time,
                const std::string& rrggbbaa, Curve curve = Curve::Linear);

    std::string json() const;
    std::string atlas(const std::string& pageFileName, int& pageWidth, int& pageHeight) const;
    // Writes "<path>.json", "<path>.atlas" and "<path>.png" (the atlas page).
    void write(Output& out, const std::string& path) const;
    std::vector<std::string> animationNames() const;

  private:
    struct Key {
        double time = 0;
        double a = 0, b = 0;
        std::string text;
        Curve curve = Curve::Linear;
    };
    struct Region {
        std::string slot, name;
        Image image;
        double x = 0, y = 0, rotation = 0;
    };
    struct Slot {
        std::string name, bone, attachment, colour;
    };
    // animation -> kind ("bone:rotate:<bone>", "slot:color:<slot>") -> keys
    using Timelines = std::map<std::string, std::vector<Key>>;

    void addKey(const std::string& animation, const std::string& timeline, Key key);
    std::vector<ShelfPacker::Spot> packRegions(int& pageWidth, int& pageHeight) const;

    double width_, height_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<Region> regions_;
    std::vector<std::string> animationOrder_;
    std::map<std::string, Timelines> animations_;
};

}  // namespace content
