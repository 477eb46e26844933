#pragma once
// The runner's script: one command a line, '#' starts a comment.
//   wait SECONDS | tap X Y | down ID X Y | move ID X Y | up ID X Y
//   drag X1 Y1 X2 Y2 SECONDS | key back | shot FILE.png | dump FILE.json | quit
//   monkey SECONDS SEED (random taps, drags, two fingers and back keys for that long)

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct ScriptCommand {
    enum class Kind { Wait, Tap, Down, Move, Up, Drag, KeyBack, Shot, Dump, Quit, Monkey };
    Kind kind = Kind::Wait;
    int line = 0;        // 1-based line in the file
    int id = 0;          // touch id for down/move/up
    float x = 0, y = 0;  // design point (drag: start)
    float x2 = 0, y2 = 0;
    float seconds = 0;  // wait, drag and monkey
    unsigned seed = 0;  // monkey
    std::string file;   // shot and dump
};

class Script {
  public:
    static constexpr float kMaxSeconds = 1'000'000;  // of one wait or drag: no step count overflows
    static constexpr size_t kMaxBytes = 16u << 20;   // of a whole script
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    // Parses script text; on the first bad line returns nullopt with `error` naming the line.
    static std::optional<Script> parse(const std::string& text, std::string& error);
    static std::optional<Script> load(const std::string& path, std::string& error);

    const std::vector<ScriptCommand>& commands() const { return commands_; }

  private:
    static std::optional<Script> read(std::istream& in, const std::string& name,
                                      std::string& error);
    bool addLine(std::string line, int number, std::string& error);

    std::vector<ScriptCommand> commands_;
};

}  // namespace host
