#pragma once

#include "content/sketch/SketchDrawing.h"

namespace content {

// The fifteen colouring pages, letters a to o: animals, a house, vehicles, a flower, treats.
class SketchSubjects {
  public:
    static constexpr int kCount = 15;
    static SketchDrawing page(char letter);
};

}  // namespace content
