#pragma once

#include <string>

namespace content {

class Output;

// The ending skeleton "ed_1": a beaming golden star that bounces and sways under a
// "Well done!" banner while little stars hop around it. Animation "1" loops; the skeleton's
// origin is the middle of the window.
class CardEnding {
  public:
    static void write(Output& out, const std::string& path);
};

}  // namespace content
