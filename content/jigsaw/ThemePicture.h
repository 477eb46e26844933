#pragma once

#include <string>

#include "content/jigsaw/ThemeDesign.h"
#include "content/toolkit/Canvas.h"
#include "content/toolkit/SkeletonWriter.h"

namespace content {

class Output;

// Turns a theme into the two files the puzzle shows: the still picture the pieces are cut from
// ("<name>_full.jpg") and a skeleton of the very same picture, split into its objects, whose
// animation "1" brings it to life once the puzzle is solved. In the setup pose a pale veil
// covers it, so the board shows the picture faintly, as a hint under the pieces.
class ThemePicture {
  public:
    static constexpr double kVeilOpacity = 0.65;  // the hint shows about a third of the picture
    static constexpr double kLoopSeconds = 2.0;

    explicit ThemePicture(const ThemeDesign& design);

    Canvas backdrop() const;
    Canvas object(size_t index) const;  // one object on its own square picture
    Canvas full() const;                // the backdrop with every object in place
    SkeletonWriter skeleton() const;

    void write(Output& out, const std::string& folder) const;  // folder ends with '/'

  private:
    int objectBox(size_t index) const;
    void animate(SkeletonWriter& skeleton, const std::string& bone, ThemeDesign::Motion motion,
                 int size) const;

    ThemeDesign design_;
};

}  // namespace content
