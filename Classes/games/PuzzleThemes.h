#pragma once
// The picture themes the jigsaw and the sliding puzzle play: four subjects with a few
// pictures each, named "<subject>_<n>" as their files are.

#include <string>
#include <vector>

class PuzzleThemes {
  public:
    // All 19 theme names, subject by subject, pictures in order.
    static std::vector<std::string> names();
};
