#pragma once
// The running scene as a JSON tree, for the runner's `dump` command: each node with its type,
// name, tag, z, position in the parent, world position of its anchor, anchor, content size,
// scale, rotation, visibility, opacity, running actions and children, plus the sprite's frame
// or file, the label's text and the menu item's enabled flag.

#include <string>

namespace engine {
class Node;
}

namespace host {

class SceneDump {
  public:
    static std::string toJson(const engine::Node& root);  // indented, ends with a newline
    // Writes the tree to `path`; false when the file cannot be written.
    static bool write(const engine::Node& root, const std::string& path);
};

}  // namespace host
